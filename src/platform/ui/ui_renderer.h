#pragma once
// Internal to the renderer: draws the enabled screen-overlay canvases in order, each element in
// hierarchy order (later siblings on top).
namespace sp {

class GlesDevice;

class UiRenderer {
 public:
  explicit UiRenderer(GlesDevice& device) : m_device(&device) {}
  ~UiRenderer();
  void Draw(int screenWidth, int screenHeight);

 private:
  GlesDevice* m_device{nullptr};
};

}  // namespace sp
