#include "platform/sdk/service_system.h"

#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/sdk/desktop_overlay.h"
#include "platform/sdk/service_queue.h"
#include "platform/ui/event_system.h"

namespace sp {

ServiceSystem::~ServiceSystem() {
  DesktopOverlay::instance().CloseAll();
  ServiceQueue::instance().Clear();
}

void ServiceSystem::OnServiceCompletions() {
  ServiceQueue::instance().Deliver();
  // A house ad's countdown stands still while the app is in the background.
  if (!Input::appPaused()) DesktopOverlay::instance().Tick(Time::unscaledDeltaTime());
}

bool ServiceSystem::OnOverlayPointer() {
  DesktopOverlay& overlay = DesktopOverlay::instance();
  // A finger down when an overlay opens or closes was pressed for what is gone: its press ends, and
  // what it does next is nothing until it lifts.
  if (overlay.showing() != m_overlayShown) Input::CancelPointer();
  m_overlayShown = overlay.showing();
  if (!m_overlayShown) return false;
  // The back key is the overlay's alone, as a phone's system activity takes it: never the screen's below.
  if (Input::GetKeyDown(Key::Back)) overlay.Back();
  // The overlay's canvas is above every other, and its backdrop covers the screen.
  if (overlay.showing()) EventSystem::ProcessPointer();
  return true;
}

}  // namespace sp
