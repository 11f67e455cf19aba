/*
 * Picks a string by the app's language and writes it to the Text found in OnCreated. OnEnabled
 * prefers the single string; when that is empty it replays m_index through GotoFrame, so a
 * language change shows the next time the object is enabled.
 */
#include "ui/text_lange_adapter.h"

#include "core/app.h"
#include "platform/core/log.h"
#include "platform/scene/fields.h"
#include "platform/ui/text.h"

namespace sp {

namespace {
// Without an App this is false, so the English strings are used.
bool IsCN() { return App::instance() && App::instance()->Language() == App::Languages::CN; }
}  // namespace

void TextLangeAdapter::DescribeFields(Fields<TextLangeAdapter>& f) {
  f.Field("m_cnString", &TextLangeAdapter::m_cnString);
  f.Field("m_enString", &TextLangeAdapter::m_enString);
  f.Field("m_cnStrings", &TextLangeAdapter::m_cnStrings);
  f.Field("m_enStrings", &TextLangeAdapter::m_enStrings);
}

std::string TextLangeAdapter::text() const { return tmpText ? tmpText->text() : std::string(); }

void TextLangeAdapter::OnCreated() {
  tmpText = GetComponent<Text>();
  if (!tmpText) Log::Warning("TextLangeAdapter on \"{}\" has no Text on its object; nothing is translated.", sceneObject().path());
}

void TextLangeAdapter::OnEnabled() {
  const std::string& str = IsCN() ? m_cnString : m_enString;
  if (str.empty()) GotoFrame(m_index);
  else if (tmpText) tmpText->setText(str);
}

void TextLangeAdapter::GotoFrame(int i) {
  // Stored before the checks, so an index given before the Text is found can still be applied by
  // OnEnabled.
  m_index = i;
  if (!tmpText || i < 0) return;
  const std::vector<std::string>& strs = IsCN() ? m_cnStrings : m_enStrings;
  if (size_t(i) < strs.size()) tmpText->setText(strs[size_t(i)]);
}

}  // namespace sp
