#pragma once
// The store's in-app review flow, started by Game.ShowReview or by a scene control.
#include "platform/core/component.h"

namespace sp {

class GoogleInAppReview : public Behaviour {
 public:
  void OpenReview();  // starts IEReview

 private:
  Task IEReview();
};

}  // namespace sp
