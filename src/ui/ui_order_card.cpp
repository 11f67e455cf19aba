/*
 * Shows each requested part with its picture, name and done state. The lists and arrays are
 * indexed by Part, so the scene's lists must follow the enum order. SetPart and SetDone store what
 * they are given and then call Relabel, which rebuilds the accessible label from the stored names
 * and state, so the two may be called in either order.
 */
#include "ui/ui_order_card.h"

#include "items/palette_names.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/scene/fields.h"
#include "platform/ui/accessible_label.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace sp {

namespace {
// Null both for an index past the end and for an empty reference, so a card with no crosses simply
// skips them.
template <class T> T* At(const std::vector<Ref<T>>& list, int i) { return i >= 0 && size_t(i) < list.size() ? list[size_t(i)].get() : nullptr; }
constexpr const char* kPartNames[UIOrderCard::kParts] = {"goods", "color", "decal"};
}  // namespace

void UIOrderCard::DescribeFields(Fields<UIOrderCard>& f) {
  f.Field("m_parts", &UIOrderCard::m_parts);
  f.Field("m_pictures", &UIOrderCard::m_pictures);
  f.Field("m_ticks", &UIOrderCard::m_ticks);
  f.Field("m_crosses", &UIOrderCard::m_crosses);
  f.Field("m_colorName", &UIOrderCard::m_colorName);
}

std::string UIOrderCard::PartLabel(const std::string& name, bool done, bool chinese) {
  if (chinese) return name + (done ? "：完成" : "：还没有");
  return name + (done ? ": done" : ": not yet");
}

void UIOrderCard::SetPart(Part part, bool wanted, std::string enName, std::string cnName) {
  // m_done is left alone, so a part set again keeps its tick until SetDone changes it.
  m_wanted[part] = wanted;
  m_enNames[part] = std::move(enName);
  m_cnNames[part] = std::move(cnName);
  if (SceneObject* o = At(m_parts, part)) o->SetActive(wanted);
  // The language is read at this call; after a switch, the visible name changes only with another
  // SetPart.
  if (part == COLOR && m_colorName) m_colorName->setText(PaletteNames::Chinese() ? m_cnNames[part] : m_enNames[part]);
  Relabel(part);
}

void UIOrderCard::SetPicture(Part part, std::shared_ptr<Sprite> picture) {
  Image* image = At(m_pictures, part);
  if (!picture) {
    Log::Warning("Order card {} has no picture for the requested {}; it shows a placeholder", sceneObject().path(), kPartNames[part]);
    return;
  }
  if (image) image->setSprite(std::move(picture));
}

void UIOrderCard::SetTint(Part part, Color color) {
  if (Image* image = At(m_pictures, part)) image->setColor(color);
}

void UIOrderCard::SetDone(Part part, bool done) {
  m_done[part] = done;
  if (SceneObject* tick = At(m_ticks, part)) tick->SetActive(done);
  if (SceneObject* cross = At(m_crosses, part)) cross->SetActive(!done);
  Relabel(part);
}

void UIOrderCard::Relabel(Part part) {
  SceneObject* o = At(m_parts, part);
  AccessibleLabel* label = o ? o->GetComponent<AccessibleLabel>() : nullptr;
  // Both languages are handed over each time, so the label has the pair whichever one is current.
  if (label) label->setLabels(PartLabel(m_enNames[part], m_done[part], false), PartLabel(m_cnNames[part], m_done[part], true));
}

}  // namespace sp
