#pragma once
// The level-completed screen. The level writes its three inputs, then shows the screen's object.
#include <memory>

#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Texture;

class UILevelEnd : public Behaviour {
 public:
  static void DescribeFields(Fields<UILevelEnd>& f);

  int leveMoney{0};                     // coins the level pays: 30 + 25 × rate
  int rate{0};                          // 0 to 2; rate + 1 stars are lit
  std::shared_ptr<Texture> screenShot;  // the photo; the screen owns it from here on
};

}  // namespace sp
