#pragma once
// The buyer's request kept in sight: the goods picture, the color swatch with the color's name and
// the decal picture, each ticked once it is met (and, where the card has crosses, crossed while it
// is not). A part the request leaves out is hidden. Each part tells screen readers its state.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Image;
class Sprite;
class Text;

class UIOrderCard : public Behaviour {
 public:
  enum Part { GOODS = 0, COLOR = 1, DECAL = 2 };
  static constexpr int kParts = 3;

  // m_parts, m_pictures, m_ticks, m_crosses (each one per part, in part order; crosses may be
  // absent), m_colorName
  static void DescribeFields(Fields<UIOrderCard>& f);

  static std::string PartLabel(const std::string& name, bool done, bool chinese);  // "T-shirt: done", "黄色：还没有"

  void SetPart(Part part, bool wanted, std::string enName, std::string cnName);  // not wanted: hidden
  void SetPicture(Part part, std::shared_ptr<Sprite> picture);  // none: a warning, and the placeholder stays
  void SetTint(Part part, Color color);
  void SetDone(Part part, bool done);
  bool wanted(Part part) const { return m_wanted[part]; }
  bool done(Part part) const { return m_done[part]; }

 private:
  void Relabel(Part part);

  std::vector<Ref<SceneObject>> m_parts{};  // each carries the part's AccessibleLabel
  std::vector<Ref<Image>> m_pictures{};
  std::vector<Ref<SceneObject>> m_ticks{};
  std::vector<Ref<SceneObject>> m_crosses{};
  Ref<Text> m_colorName{};
  std::array<bool, kParts> m_wanted{false, false, false};
  std::array<bool, kParts> m_done{false, false, false};
  std::array<std::string, kParts> m_enNames{};
  std::array<std::string, kParts> m_cnNames{};
};

}  // namespace sp
