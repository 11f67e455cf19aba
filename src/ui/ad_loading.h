#pragma once
// A waiting indicator beside the watch-an-ad button: shown while no rewarded ad can be shown,
// hidden as soon as one has loaded.
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class AdLoading : public Behaviour {
 public:
  static void DescribeFields(Fields<AdLoading>&) {}
  void OnRewardedVideoReady();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace sp
