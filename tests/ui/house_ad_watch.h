#pragma once
// The desktop overlay as a player meets it: which one shows, and the back key that closes it.
#include <string>

#include "common/harness.h"
#include "platform/core/input.h"
#include "platform/core/scene_object.h"
#include "platform/sdk/desktop_overlay.h"

namespace sp::test {

inline std::string OverlayShowing() {
  DesktopOverlay& o = DesktopOverlay::instance();
  return o.showing() ? o.root()->name() : "";
}

inline void PressBack(Harness& h) {
  Input::Feed(InputEvent{InputEvent::Kind::Key, {0, 0}, Key::Back});
  h.RunFrames(1);
}

}  // namespace sp::test
