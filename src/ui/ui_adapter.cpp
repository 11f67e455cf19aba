/*
 * Turns the safe area's insets from screen pixels into canvas units and adds them to the panel's
 * offsets. The first panel to start reads the screen into statics that later panels share; a run
 * reset clears them, so the next run reads the screen again.
 */
#include "ui/ui_adapter.h"

#include "platform/core/log.h"
#include "platform/core/run_reset.h"
#include "platform/scene/fields.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace sp {

namespace {
[[maybe_unused]] const bool kReset = RunReset::Add([] {
  UIAdapter::isInit = false;
  UIAdapter::safeArea = Rect{};
  UIAdapter::orientation = ScreenOrientation::Portrait;
});
}

void UIAdapter::DescribeFields(Fields<UIAdapter>& f) { f.Field("m_mode", &UIAdapter::m_mode); }

void UIAdapter::OnFirstFrame() {
  rectTransform = GetComponent<RectTransform>();
  if (!isInit) {
    isInit = true;
    safeArea = Screen::safeArea();
    orientation = Screen::orientation();
  }
  const Canvas* canvas = sceneObject().GetComponentInParent<Canvas>();
  if (!rectTransform || !canvas) {
    Log::Warning("UIAdapter on \"{}\" needs a RectTransform inside a Canvas; the panel stays as laid out.", sceneObject().path());
    return;
  }
  const Vector2 canvasSize = canvas->size();
  const float sw = float(Screen::width()), sh = float(Screen::height());
  // The sizes are divisors below; without a real screen the panel keeps its layout.
  if (sw <= 0 || sh <= 0) return;

  const AdapterMode m = m_mode;
  const bool any = m == AdapterMode::all;
  float left = 0, right = 0, bottom = 0, top = 0;
  if (orientation == ScreenOrientation::LandscapeLeft || orientation == ScreenOrientation::LandscapeRight) {
    if (any || m == AdapterMode::leftRight || m == AdapterMode::left) left = safeArea.x;
    // Measured from the far edge, so an inset is negative: with sw 1000, x 50 and width 900 it is
    // -50, which moves the right edge inward.
    if (any || m == AdapterMode::leftRight || m == AdapterMode::right) right = safeArea.x + safeArea.width - sw;
  }
  if (any || m == AdapterMode::upDown || m == AdapterMode::down) bottom = safeArea.y;
  if (any || m == AdapterMode::upDown || m == AdapterMode::up) top = safeArea.y + safeArea.height - sh;

  // Added to the authored offsets, so a panel with margins or a fixed size keeps them.
  rectTransform->setOffsetMin(rectTransform->offsetMin() + Vector2(canvasSize.x * left / sw, canvasSize.y * bottom / sh));
  // With sh 2000 and a canvas 1000 units high, a top of -100 pixels becomes -50 units.
  rectTransform->setOffsetMax(rectTransform->offsetMax() + Vector2(canvasSize.x * right / sw, canvasSize.y * top / sh));
}

}  // namespace sp
