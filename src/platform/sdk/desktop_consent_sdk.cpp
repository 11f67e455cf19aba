#include "platform/sdk/desktop_consent_sdk.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/sdk/desktop_overlay.h"
#include "platform/sdk/service_queue.h"
#include "platform/storage/files.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace sp {

namespace {

const char* StatusName(int s) {
  static const char* names[] = {"unknown", "notRequired", "required", "obtained"};
  return names[s];
}
}  // namespace

DesktopConsentSdk::DesktopConsentSdk(std::string region, std::string dataDir)
    : m_region(std::move(region)), m_path(dataDir + "/consent.json") {
  Load();
}

void DesktopConsentSdk::Load() {
  if (!Files::Exists(m_path)) return;  // a first run: nothing answered yet
  auto text = Files::ReadText(m_path);
  if (!text) return;
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object()) {
    Log::Warning("{} is not valid; consent will be asked again.", m_path);
    return;
  }
  m_storedRegion = doc.value("region", std::string());
  const std::string status = doc.value("status", std::string());
  for (int s = 0; s < 4; ++s)
    if (status == StatusName(s)) m_status = Status(s);
  m_personalised = doc.value("personalisedAds", false);
  m_measurement = doc.value("measurement", false);
}

void DesktopConsentSdk::Save() const {
  nlohmann::json doc = {{"region", m_storedRegion}, {"status", StatusName(int(m_status))}, {"personalisedAds", m_personalised}, {"measurement", m_measurement}};
  if (!Files::WriteText(m_path, doc.dump(2) + "\n")) Log::Error("The consent answer could not be saved in {}; it will be asked again next run.", m_path);
}

void DesktopConsentSdk::Update(const ConsentRequestParameters&, Done done) {
  ServiceQueue::instance().Post([this, done = std::move(done)] {
    const bool eea = m_region == "eea";
    if (!eea) m_status = Status::NotRequired;
    else if (m_status != Status::Obtained || m_storedRegion != "eea") m_status = Status::Required;
    m_storedRegion = m_region;
    Save();
    done(std::nullopt);
  }, 0.2);
}

PrivacyOptionsRequirementStatus DesktopConsentSdk::privacyOptionsRequirementStatus() const {
  if (m_status == Status::Unknown) return PrivacyOptionsRequirementStatus::Unknown;
  return m_storedRegion == "eea" ? PrivacyOptionsRequirementStatus::Required : PrivacyOptionsRequirementStatus::NotRequired;
}

bool DesktopConsentSdk::canRequestAds() const { return m_status == Status::Obtained || m_status == Status::NotRequired; }

void DesktopConsentSdk::Reset() {
  m_status = Status::Unknown;
  m_storedRegion.clear();
  m_personalised = m_measurement = false;
  Files::DeleteFile(m_path);
}

void DesktopConsentSdk::LoadAndShowConsentFormIfRequired(Done dismissed) {
  if (m_status != Status::Required) {
    ServiceQueue::instance().Post([d = std::move(dismissed)] { d(std::nullopt); });
    return;
  }
  ShowConsentDialog(std::move(dismissed));
}

void DesktopConsentSdk::ShowConsentDialog(Done dismissed) {
  using O = DesktopOverlay;
  auto shared = std::make_shared<Done>(std::move(dismissed));
  auto answer = [this, shared](bool personalised) {
    m_status = Status::Obtained;
    m_personalised = m_measurement = personalised;
    Save();
    ServiceQueue::instance().Post([shared] { (*shared)(std::nullopt); });
    DesktopOverlay::instance().Close();
  };
  O::instance().Show(O::Kind::Consent, "ConsentDialog", DesktopOverlay::kBackdrop, [=, this](SceneObject* root) {
  SceneObject* panel = O::Panel(root, {0, 0}, {940, 1120});
  O::Label(panel, O::Tr("We value your privacy", "我们重视您的隐私"), {0, 420}, {820, 110}, 64, DesktopOverlay::kInk);
  O::Label(panel,
           O::Tr("Spray Shop and its partners use your data to show you ads that fit you and to measure how they work. "
                 "You can change your choice at any time in Settings.",
                 "喷漆小店及其合作伙伴会使用您的数据，为您展示更合适的广告并衡量广告效果。您可以随时在设置中更改选择。"),
           {0, 190}, {800, 300}, 40, DesktopOverlay::kDim, TextAnchor::UpperCenter);
  O::LabelButton(panel, "Consent", "button_wide_green.png", O::Tr("Consent", "同意"), {0, -40}, {700, 160}, Color(1, 1, 1, 1),
                 [answer] { answer(true); });
  O::LabelButton(panel, "ManageOptions", "button_wide_blue.png", O::Tr("Manage options", "管理选项"), {0, -210}, {700, 160},
                 Color(1, 1, 1, 1), [this, shared] { ShowPrivacyDialog(true, *shared); });
  O::LabelButton(panel, "DoNotConsent", "button_wide_orange.png", O::Tr("Do not consent", "不同意"), {0, -380}, {700, 160},
                 Color(1, 1, 1, 1), [answer] { answer(false); });
  });
}

void DesktopConsentSdk::ShowPrivacyOptionsForm(Done dismissed) {
  if (privacyOptionsRequirementStatus() != PrivacyOptionsRequirementStatus::Required) {
    ServiceQueue::instance().Post([d = std::move(dismissed)] { d(FormError{"Privacy options are not required in this region."}); });
    return;
  }
  ShowPrivacyDialog(false, std::move(dismissed));
}

void DesktopConsentSdk::ShowPrivacyDialog(bool fromConsent, Done dismissed) {
  using O = DesktopOverlay;
  // Switches start from the stored answer; from the consent dialog, from "on" as a fresh choice.
  auto state = std::make_shared<std::pair<bool, bool>>(fromConsent ? std::pair{true, true} : std::pair{m_personalised, m_measurement});
  auto shared = std::make_shared<Done>(std::move(dismissed));
  auto build = [=, this](SceneObject* root) {
  SceneObject* panel = O::Panel(root, {0, 0}, {940, 1000});
  O::Label(panel, O::Tr("Privacy options", "隐私设置"), {0, 360}, {820, 110}, 64, DesktopOverlay::kInk);
  struct Row {
    const char* en;
    const char* zh;
    const char* name;
    bool std::pair<bool, bool>::*flag;
    float y;
  };
  const Row rows[] = {{"Personalised ads", "个性化广告", "PersonalisedAds", &std::pair<bool, bool>::first, 170},
                      {"Measurement", "效果衡量", "Measurement", &std::pair<bool, bool>::second, -10}};
  for (const Row& row : rows) {
    O::Label(panel, O::Tr(row.en, row.zh), {-130, row.y}, {520, 120}, 46, DesktopOverlay::kInk, TextAnchor::MiddleLeft);
    auto flag = row.flag;
    Button* sw = O::LabelButton(panel, row.name, "", "", {290, row.y}, {220, 110}, Color(1, 1, 1, 1), [] {});
    // The state word lies over the switch rather than in it, so that the switch's own label names
    // what it switches; the word takes no taps.
    Text* word = O::Label(panel, "", {290, row.y}, {220, 110}, 40, Color(1, 1, 1, 1));
    word->sceneObject().setName(std::string(row.name) + "State");
    auto paint = [state, flag, sw, word, row] {
      const bool on = (*state).*flag;
      sw->GetComponent<Image>()->setColor(on ? Color(0.36f, 0.78f, 0.55f, 1) : Color(0.72f, 0.7f, 0.78f, 1));
      word->setText(on ? O::Tr("On", "开") : O::Tr("Off", "关"));
      O::SetAccessibleLabel(sw, fmt::format("{}: {}", row.en, on ? "on" : "off"), fmt::format("{}：{}", row.zh, on ? "开" : "关"));
    };
    paint();
    sw->onClick.Add(sw, [state, flag, paint] {
      (*state).*flag = !((*state).*flag);
      paint();
    });
  }
  Button* close = O::LabelButton(panel, "Close", "button_wide_green.png", O::Tr("Close", "关闭"), {0, -300}, {600, 160}, Color(1, 1, 1, 1),
                 [this, state, shared] {
                   m_status = Status::Obtained;
                   m_personalised = state->first;
                   m_measurement = state->second;
                   Save();
                   ServiceQueue::instance().Post([shared] { (*shared)(std::nullopt); });
                   DesktopOverlay::instance().Close();
                 });
  O::instance().SetBackButton(close);
  };
  if (fromConsent) O::instance().Replace("PrivacyOptions", DesktopOverlay::kBackdrop, build);
  else O::instance().Show(O::Kind::Consent, "PrivacyOptions", DesktopOverlay::kBackdrop, build);
}

}  // namespace sp
