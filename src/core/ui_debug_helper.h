#pragma once
// An optional on-screen line of performance figures for a text element placed in a scene:
// frames per second, frame time and memory, smoothed over the last frames.
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Text;

class UIDebugHelper : public Behaviour {
 public:
  static void DescribeFields(Fields<UIDebugHelper>& f);  // m_text

  float smoothedFrameTime() const { return time; }  // seconds
  // "{fps} FPS ({ms}ms) {allocated}/{reserved}MB" for a smoothed frame time in seconds and memory in bytes.
  static std::string FormatLine(float frameTime, uint64_t allocatedBytes, uint64_t reservedBytes);

 protected:
  void OnFrame() override { UpdateInfoText(); }

 private:
  void UpdateInfoText();

  Ref<Text> m_text{};
  float time{0};
};

}  // namespace sp
