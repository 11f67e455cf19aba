#pragma once
// Internal to the UI system: draws the enabled screen-overlay canvases in order, each element in
// hierarchy order (later siblings on top). A frame is prepared (laid out, populated, batched)
// before the game is drawn, so the renderer can ask whether the UI hides the screen and whether
// anything changed since the last frame.
#include <cstdint>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/render/gles_device.h"

namespace sp {

class UiRenderer {
 public:
  explicit UiRenderer(GlesDevice& device) : m_device(&device) {}
  ~UiRenderer();
  // This frame's batches; true when they hide the whole screen. `signature` gets what they draw;
  // `uploads` is set when drawing them would upload a texture or glyphs.
  bool Prepare(int screenWidth, int screenHeight, std::vector<uint64_t>* signature = nullptr, bool* uploads = nullptr);
  void Draw(int screenWidth, int screenHeight);  // the prepared batches (prepared now if they were not)
  void Discard() { m_prepared = false; }  // the frame was not drawn

 private:
  struct Batch {
    size_t first{0}, count{0};  // in m_vertices
    TextureBase* textures[UiVertex::kPictures] = {};
    bool glyphs{false};
    bool opaque{false};  // drawn without blending
    bool large{false};   // one element, drawn alone
    bool clipped{false};
    Rect clip{};
  };
  GlesDevice* m_device{nullptr};
  uint32_t m_atlas{0};  // the glyph atlas on the GPU
  bool m_atlasFresh{true};  // glyphs rasterised for an earlier context are not on this one yet
  bool m_prepared{false};
  std::vector<UiVertex> m_vertices{};
  std::vector<Batch> m_batches{};
};

}  // namespace sp
