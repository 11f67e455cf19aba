#pragma once
// Drives the platform services in the frame: their answers reach the game at one step, and the
// overlay (a full-screen ad or system dialog) takes the pointer before the game's UI does.
#include "platform/core/engine.h"

namespace sp {

class ServiceSystem : public EngineSystem {
 public:
  ~ServiceSystem() override;
  void OnServiceCompletions() override;  // every SDK answer that is due, then the overlay's countdown
  // True while an overlay is up: it took the pointer, and the game's UI must not see it.
  bool OnOverlayPointer() override;

 private:
  bool m_overlayShown{false};  // at the last overlay pointer step
};

}  // namespace sp
