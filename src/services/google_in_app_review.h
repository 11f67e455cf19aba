#pragma once
// The store's in-app review flow, started by Game.ShowReview.
#include "platform/core/component.h"

namespace sp {

class GoogleInAppReview : public Behaviour {
 public:
  void StartReview();

 private:
  Task RequestReview();
};

}  // namespace sp
