#include "platform/ui/ui_renderer.h"

#include <algorithm>
#include <iterator>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/gles_device.h"
#include "platform/ui/canvas.h"
#include "platform/ui/freetype_font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_world.h"

namespace sp {

namespace {
uint32_t Pack(Color c) {
  auto b = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return b(c.r) | b(c.g) << 8 | b(c.b) << 16 | b(c.a) << 24;
}

// Blending reads every pixel it writes; an opaque picture this large is worth a draw of its own
// without it. Smaller ones stay in whatever batch they join.
constexpr float kUnblendedShare = 1.0f / 16.0f;
}  // namespace

UiRenderer::~UiRenderer() {
  if (GlesDevice::current() == m_device) m_device->DeleteTexture(m_atlas);
}

void UiRenderer::Draw(int screenWidth, int screenHeight) {
  GlesDevice& d = *m_device;
  FreeTypeFont& font = FreeTypeFont::instance();
  if (!m_atlas && font.ok()) m_atlas = d.CreateAlphaTexture(FreeTypeFont::kAtlasSize, FreeTypeFont::kAtlasSize);
  d.BeginUi(screenWidth, screenHeight);

  // One batch per run of elements that share the clip and need at most kPictures textures: glyphs
  // and plain rectangles join any batch, they sample the glyph atlas or nothing.
  std::vector<UiVertex> batch;
  TextureBase* batchTextures[UiVertex::kPictures] = {};
  bool batchGlyphs = false;
  bool batchOpaque = false;
  bool batchClipped = false;
  Rect batchClip{};
  auto flush = [&] {
    if (batch.empty()) return;
    // New glyphs are rasterised while texts are populated; they go up before the texts are drawn.
    if (batchGlyphs && m_atlasFresh) {
      m_atlasFresh = false;
      d.UploadAlpha(m_atlas, 0, 0, FreeTypeFont::kAtlasSize, FreeTypeFont::kAtlasSize, font.atlas().data(), FreeTypeFont::kAtlasSize);
      font.ClearDirty();
    } else if (batchGlyphs && font.atlasDirty()) {
      const glm::ivec2 lo = font.dirtyLo(), hi = font.dirtyHi();
      d.UploadAlpha(m_atlas, lo.x, lo.y, hi.x - lo.x, hi.y - lo.y, font.atlas().data(), FreeTypeFont::kAtlasSize);
      font.ClearDirty();
    }
    d.SetScissor(batchClipped, batchClip);
    d.DrawUi(batch, batchTextures, m_atlas, !batchOpaque);
    batch.clear();
    std::fill(std::begin(batchTextures), std::end(batchTextures), nullptr);
    batchGlyphs = false;
  };

  const float unblendedArea = float(screenWidth) * float(screenHeight) * kUnblendedShare;
  std::vector<UiElement> elements;
  UiQuads quads;
  UiWorld::instance().CollectShown(screenWidth, screenHeight, elements);
  for (const UiElement& e : elements) {
    quads.vertices.clear();
    quads.texture = nullptr;
    quads.alphaTexture = false;
    e.graphic->Populate(quads, e.pixelsPerUnit);
    if (quads.vertices.empty()) continue;
    if (quads.alphaTexture && !m_atlas) continue;
    TextureBase* texture = quads.alphaTexture ? nullptr : quads.texture;
    bool opaque = false;
    if (e.graphic->opaque()) {
      const RectTransform* rt = e.graphic->rectTransform();
      opaque = rt && rt->screenRect().width * rt->screenRect().height >= unblendedArea;
    }
    const bool sameClip = e.clipped == batchClipped && (!e.clipped || e.clip == batchClip);
    auto slot = [&] {
      for (int i = 0; i < UiVertex::kPictures; ++i)
        if (!batchTextures[i] || batchTextures[i] == texture) return i;
      return -1;
    };
    if (!sameClip || (texture && slot() < 0) || opaque != batchOpaque) {
      flush();
      batchOpaque = opaque;
      batchClipped = e.clipped;
      batchClip = e.clip;
    }
    float kind = quads.alphaTexture ? UiVertex::kGlyph : UiVertex::kPlain;
    if (texture) {
      const int i = slot();
      batchTextures[i] = texture;
      kind = float(i);
    }
    batchGlyphs = batchGlyphs || quads.alphaTexture;
    const Matrix4& m = e.graphic->transform().localToWorldMatrix();
    for (const auto& v : quads.vertices) {
      const Vector4 w = m * Vector4(v.position, 0, 1);
      batch.push_back(UiVertex{Vector2(w), v.uv, Pack(v.color), kind});
    }
  }
  flush();
  d.SetScissor(false, Rect{});
}

}  // namespace sp
