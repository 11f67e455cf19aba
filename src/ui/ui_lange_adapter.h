#pragma once
// A two-frame clip that shows the picture for the interface language each time its object is
// shown: frame 0 English, frame 1 Chinese. Only CN picks Chinese.
#include "motion/clip.h"

namespace sp {

class UILangeAdapter : public Clip {
 public:
  static void DescribeFields(Fields<UILangeAdapter>& f);  // those of Clip

 protected:
  void OnEnabled() override;
};

}  // namespace sp
