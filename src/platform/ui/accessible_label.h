#pragma once
// What a screen reader says for an element that shows no text (an icon-only button), in English
// and Chinese. The UI map reports it as the element's text.
#include <string>

#include "platform/core/component.h"
#include "platform/scene/fields.h"

namespace sp {

class AccessibleLabel : public Component {
 public:
  const std::string& label(bool chinese) const { return chinese && !m_cnLabel.empty() ? m_cnLabel : m_enLabel; }
  void setLabels(std::string en, std::string cn) { m_enLabel = std::move(en), m_cnLabel = std::move(cn); }

  static void DescribeFields(Fields<AccessibleLabel>& f);  // m_enLabel, m_cnLabel

 private:
  std::string m_enLabel{};
  std::string m_cnLabel{};
};

}  // namespace sp
