#include "platform/sdk/service_system.h"

#include "platform/core/time.h"
#include "platform/sdk/desktop_overlay.h"
#include "platform/sdk/service_queue.h"
#include "platform/ui/event_system.h"

namespace sp {

ServiceSystem::~ServiceSystem() {
  ServiceQueue::instance().Clear();
  DesktopOverlay::instance().Close();
}

void ServiceSystem::OnServiceCompletions() {
  ServiceQueue::instance().Deliver();
  DesktopOverlay::instance().Tick(Time::unscaledDeltaTime());
}

bool ServiceSystem::OnOverlayPointer() {
  if (!DesktopOverlay::instance().showing()) return false;
  // The overlay's canvas is above every other, and its backdrop covers the screen.
  EventSystem::ProcessPointer();
  return true;
}

}  // namespace sp
