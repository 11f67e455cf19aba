#pragma once
// Base of the playable levels. The steps, palettes and camera controls come with the levels work;
// the level flow needs only its end hooks.
#include "platform/core/component.h"

namespace sp {

class Game;

class Level : public Behaviour {
 public:
  virtual void LevelCompleted() {}
  virtual void LevelFailed() {}

 protected:
  Level() = default;  // only the playable levels derive from it; no scene places a bare Level
};

}  // namespace sp
