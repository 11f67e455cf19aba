#pragma once
// Shows the English or Chinese variant of a text each time its object is shown: a single string
// per language, or a variant by index from one array per language. Only CN picks Chinese.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Text;

class TextLangeAdapter : public Behaviour {
 public:
  static void DescribeFields(Fields<TextLangeAdapter>& f);  // m_cnString, m_enString, m_cnStrings, m_enStrings

  std::string text() const;  // the text component's current text; "" without one
  int index() const { return m_index; }
  // Remembers i; shows entry i of the language's array when there is one (the text stays otherwise).
  void GotoFrame(int i);

 protected:
  void OnCreated() override;
  void OnEnabled() override;

 private:
  std::string m_cnString{};
  std::string m_enString{};
  std::vector<std::string> m_cnStrings{};
  std::vector<std::string> m_enStrings{};
  Ref<Text> tmpText{};
  int m_index{0};
};

}  // namespace sp
