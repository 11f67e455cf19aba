#pragma once
// Pulls a UI panel's edges in to the screen's safe area (notches, rounded corners, gesture bars),
// once, on the panel's first frame, on top of its authored offsets. The mode picks the edges; left
// and right move only in a landscape orientation. The safe area and orientation are captured once
// per process.
#include "platform/core/component.h"
#include "platform/core/geometry.h"
#include "platform/core/screen.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class RectTransform;

class UIAdapter : public Behaviour {
 public:
  enum class AdapterMode { all = 0, leftRight = 1, upDown = 2, left = 3, right = 4, up = 5, down = 6 };

  // Shared by every panel: filled by the first one that starts, never refreshed.
  static inline bool isInit{false};
  static inline Rect safeArea{};  // screen pixels, origin bottom-left
  static inline ScreenOrientation orientation{ScreenOrientation::Portrait};

  static void DescribeFields(Fields<UIAdapter>& f);  // m_mode

  AdapterMode mode() const { return m_mode; }
  void setMode(AdapterMode mode) { m_mode = mode; }

 protected:
  void OnFirstFrame() override;

 private:
  AdapterMode m_mode{AdapterMode::all};
  Ref<RectTransform> rectTransform{};
};

}  // namespace sp
