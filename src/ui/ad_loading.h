#pragma once
// The ad indicator beside a watch-an-ad button, and the wait behind the button. It says
// "Loading ad..." while no rewarded ad can show and hides once one can; its owner judges it
// afresh each time it opens. A watch asked for while none can show waits for one (then the ad
// shows) at most the deployment's load timeout; then the indicator says there is no video and
// the owner hears that it gave up.
#include <functional>

#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class TextLangeAdapter;

class AdLoading : public Behaviour {
 public:
  static constexpr int LOADING = 0;   // the text variant while waiting
  static constexpr int NO_VIDEO = 1;  // the text variant once the wait gave up

  static void DescribeFields(Fields<AdLoading>&) {}

  void Refresh();  // the owner opened: shown unless an ad can show, waiting afresh
  // Shows an ad through `watch` now, or once one loads within the timeout; otherwise `gaveUp`.
  void Request(std::function<void()> watch, std::function<void()> gaveUp);
  void OnRewardedVideoReady();

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  void Wait();
  void ShowVariant(int variant);

  Ref<TextLangeAdapter> m_text{};  // on this object, with the variants LOADING and NO_VIDEO
  std::function<void()> m_watch{};
  std::function<void()> m_gaveUp{};
  double m_since{0};  // real seconds: the wait began
  bool m_noVideo{false};
};

}  // namespace sp
