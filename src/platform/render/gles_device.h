#pragma once
// Internal to the renderer: the OpenGL ES 3.0 resources (textures, render targets, mesh buffers,
// shaders) and the few draw operations the scene and UI passes are made of. Every GL call of the
// engine lives in gles_device.cpp. Nothing outside src/platform/render and src/platform/ui uses it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/core/math.h"

namespace sp {

class Mesh;
class RenderTexture;
class Texture;
class TextureBase;

struct SceneLighting {
  Vector3 lightDirection{0, -1, 0};  // world direction the light travels
  Color lightColor{1, 1, 1, 1};      // already times intensity
  Color sky{0.6f, 0.6f, 0.6f, 1};
  Color ground{0.3f, 0.3f, 0.3f, 1};
};

struct MeshDraw {
  const Mesh* mesh{nullptr};
  int subMesh{0};
  Matrix4 model{1.0f};
  TextureBase* texture{nullptr};  // nullptr: white
  Color color{1, 1, 1, 1};
  bool lit{true};
  bool blend{false};
  bool doubleSided{false};
};

struct DecalDraw {
  const Mesh* mesh{nullptr};
  Matrix4 model{1.0f};
  Matrix4 worldToDecal{1.0f};
  Vector3 projectorForward{0, 0, 1};
  TextureBase* texture{nullptr};
  Color color{1, 1, 1, 1};
};

struct UiVertex {
  static constexpr int kPictures = 2;  // textures one UI draw can sample
  static constexpr float kGlyph = kPictures, kPlain = kPictures + 1;
  Vector2 position{0, 0};  // screen pixels
  Vector2 uv{0, 0};
  uint32_t color{0xffffffff};  // RGBA8, r in the low byte
  float kind{0};  // 0 .. kPictures - 1: that texture of the draw; kGlyph: the glyph atlas's alpha; kPlain: white
};

class GlesDevice {
 public:
  GlesDevice();
  ~GlesDevice();
  static GlesDevice* current();  // nullptr when no GL context is running

  bool Init(int screenWidth, int screenHeight);  // shaders and the screen target; false on a GL failure

  // The screen target: an offscreen colour + depth buffer of the window's size, shown by Present.
  void ResizeScreen(int width, int height);
  int screenWidth() const { return m_screenWidth; }
  int screenHeight() const { return m_screenHeight; }
  void Present(int drawableWidth, int drawableHeight);
  bool ReadScreen(std::vector<uint8_t>& rgba);  // bottom row first

  // Render targets. nullptr is the screen target.
  void BindTarget(RenderTexture* target);
  void Clear(bool color, bool depth, Color c);
  bool ReadPixels(RenderTexture* from, Rect source, Texture& into, int destX, int destY);
  void Blit(TextureBase* source, RenderTexture* dest, Color tint);

  // Scene drawing into the bound target.
  void BeginScene(const Matrix4& viewProjection, const SceneLighting& lighting, int viewportWidth, int viewportHeight);
  void DrawMesh(const MeshDraw& draw);
  void DrawDecal(const DecalDraw& draw);
  // Some drivers (llvmpipe among them) compile a program's final form at its first draw in a given
  // state. One decal draw of nothing, in the state decals are drawn in, moves that stall (over 100 ms
  // on a machine's first run) from the first decal a player places to the first frame. Once per device.
  void WarmDecal();

  // UI drawing into the bound target: triangles in screen pixels, each vertex sampling by its kind
  // one of `textures` (nullptr: white) or the 8-bit `glyphs` texture (0: none); without blending
  // when every triangle is opaque.
  void BeginUi(int width, int height);
  void DrawUi(const UiVertex* vertices, size_t count, TextureBase* const (&textures)[UiVertex::kPictures], uint32_t glyphs, bool blend);
  // An 8-bit alpha texture for glyphs; uploads a rectangle of it.
  uint32_t CreateAlphaTexture(int width, int height);
  void UploadAlpha(uint32_t texture, int x, int y, int w, int h, const uint8_t* pixels, int width);
  void SetScissor(bool enabled, Rect screenRect);
  void DeleteTexture(uint32_t name);

  // Uploads what the first draw with this texture would, ahead of it: a scene's load spreads its
  // uploads over the loading frames instead of its first frame.
  void Prepare(TextureBase& texture);
  void Finish();  // waits until the GPU has done everything asked of it (for timing)
  // For telling an unchanged frame: counts every upload, blit and bind of a render target (all that
  // changes a texture's picture), and says whether drawing would upload anything of this texture.
  uint64_t changes() const { return m_changes; }
  bool UploadPending(TextureBase& texture) const;
  static uint64_t Version(const Mesh& mesh);  // changes whenever its vertices or triangles do
  int drawCalls() const { return m_drawCalls; }
  int uiDrawCalls() const { return m_uiDrawCalls; }  // of them, the UI's
  void ResetDrawCalls() { m_drawCalls = m_uiDrawCalls = 0; }
  // The most bytes of texture storage (level 0) held in GL at once so far.
  size_t peakTextureBytes() const;

  // Freeing GPU copies when their owner goes away (no-op once the context is gone).
  static void Release(TextureBase& texture);
  static void Release(RenderTexture& texture);
  static void Release(Mesh& mesh);

 private:
  struct Impl;
  uint32_t TextureName(TextureBase& texture);
  void CountTexture(uint32_t name, size_t bytes);
  void UncountTexture(uint32_t name);
  void PrepareMesh(const Mesh& mesh);
  uint32_t UiProgram(int pictures, bool glyphs);  // 0 when it did not build
  std::unique_ptr<Impl> m_impl;
  uint64_t m_generation{0};
  int m_screenWidth{0};
  int m_screenHeight{0};
  int m_drawCalls{0};
  int m_uiDrawCalls{0};
  uint64_t m_changes{0};
  bool m_decalWarmed{false};
};

}  // namespace sp
