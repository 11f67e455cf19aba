#pragma once
// A vertical bar with a draggable block that reports where the block sits, 0 at the bottom to 1
// at the top. The bar's pivot is at its bottom edge.
#include <functional>

#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Image;
class RectTransform;

class LineBar : public Behaviour {
 public:
  static void DescribeFields(Fields<LineBar>& f);  // m_block; OnDown, OnUp

  void OnDown();
  void OnUp();
  float ratio() const;
  void SetBlockAlpha(float a);

  Ref<SceneObject> m_block{};
  float height{0};
  float minY{0};
  float maxY{0};
  bool isDown{false};
  Ref<RectTransform> rectTransform{};
  Ref<Image> blockImage{};
  std::function<void(float)> scrollCallback{};

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;
};

}  // namespace sp
