#pragma once
// Internal to the UI system: draws the enabled screen-overlay canvases in order, each element in
// hierarchy order (later siblings on top).
#include <cstdint>

namespace sp {

class GlesDevice;

class UiRenderer {
 public:
  explicit UiRenderer(GlesDevice& device) : m_device(&device) {}
  ~UiRenderer();
  void Draw(int screenWidth, int screenHeight);

 private:
  GlesDevice* m_device{nullptr};
  uint32_t m_atlas{0};  // the glyph atlas on the GPU
  bool m_atlasFresh{true};  // glyphs rasterised for an earlier context are not on this one yet
};

}  // namespace sp
