/*
 * Decides whether ads and measurement may run, from the run's region and an answer kept on disk.
 * The constructor restores a stored answer, Update reconciles it with the current region, and the
 * form methods then open a dialog or report back at once. Buttons that settle a choice end in
 * Answer, which stores it, posts the caller's callback and closes the overlay. Callbacks go
 * through ServiceQueue rather than running inside the call, so this object must still exist when
 * the queue runs Update's work.
 */
#include "platform/sdk/desktop_consent_sdk.h"

#include <filesystem>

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

// The order must match Status: Save indexes with the enum's number, and Load turns a matching
// index back into the enum. s must be 0 to 3, as nothing checks it here.
const char* StatusName(int s) {
  static const char* names[] = {"unknown", "notRequired", "required", "obtained"};
  return names[s];
}
}  // namespace

DesktopConsentSdk::DesktopConsentSdk(std::string region, std::string dataDir)
    : m_region(std::move(region)), m_path(dataDir + "/consent.json") {
  // Load needs m_path, which the initializer list has already set.
  Load();
}

namespace {
// The contains test must come first: on a const document, operator[] with a missing key is
// undefined behaviour.
bool IsString(const nlohmann::json& doc, const char* key) { return doc.contains(key) && doc[key].is_string(); }
bool IsBool(const nlohmann::json& doc, const char* key) { return doc.contains(key) && doc[key].is_boolean(); }
}  // namespace

// Restores an earlier answer, or leaves the defaults (Unknown, nothing allowed) when there is none
// to use. A file that cannot be read stays where it is; one that reads but makes no sense goes to
// SetAside.
void DesktopConsentSdk::Load() {
  if (!Files::Exists(m_path)) return;  // a first run: nothing answered yet
  std::string error;
  auto text = Files::ReadText(m_path, &error);
  if (!text) {
    Log::Warning("{} could not be read ({}); consent will be asked again.", m_path, error);
    return;
  }
  // With exceptions off, malformed text gives a discarded value. That is no object, so status
  // stays -1 and the file is set aside.
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  int status = -1;
  if (doc.is_object() && IsString(doc, "status"))
    for (int s = 0; s < 4; ++s)
      if (doc["status"] == StatusName(s)) status = s;
  // All four fields are checked before a member is assigned, so a half-valid file cannot leave a
  // mixture of stored and default values.
  if (status < 0 || !IsString(doc, "region") || !IsBool(doc, "personalisedAds") || !IsBool(doc, "measurement")) {
    SetAside();
    return;
  }
  m_storedRegion = doc["region"];
  m_status = Status(status);
  m_personalised = doc["personalisedAds"];
  m_measurement = doc["measurement"];
}

void DesktopConsentSdk::SetAside() const {
  // Kept for a person to look at, never read again; the newest bad copy replaces an older one.
  const std::string aside = m_path + ".bad";
  std::error_code ec;
  // The error_code overload reports failure instead of throwing, so a failed move costs only a
  // warning and start-up goes on.
  std::filesystem::rename(m_path, aside, ec);
  if (ec) Log::Warning("{} is not a consent answer and could not be moved aside ({}); consent will be asked again.", m_path, ec.message());
  else Log::Warning("{} is not a consent answer; it was moved to {} and consent will be asked again.", m_path, aside);
}

// Writes the region the status was decided for, not m_region; Update makes the two equal before it
// saves. The field names and types must stay those Load checks, or the next run sets the file
// aside.
void DesktopConsentSdk::Save() const {
  nlohmann::json doc = {{"region", m_storedRegion}, {"status", StatusName(int(m_status))}, {"personalisedAds", m_personalised}, {"measurement", m_measurement}};
  if (!Files::WriteText(m_path, doc.dump(2) + "\n")) Log::Error("The consent answer could not be saved in {}; it will be asked again next run.", m_path);
}

// Settles the status for this run's region. In "eea", a stored "obtained" from "eea" survives,
// while "notRequired" stored under "other" becomes Required. The status changes only when the
// posted work runs, so callers should wait for done before reading it.
void DesktopConsentSdk::Update(const ConsentRequestParameters&, Done done) {
  ServiceQueue::instance().Post([this, done = std::move(done)] {
    const bool eea = m_region == "eea";
    // The two stored choices are left alone here; outside "eea" the allowed checks do not look at
    // them.
    if (!eea) m_status = Status::NotRequired;
    else if (m_status != Status::Obtained || m_storedRegion != "eea") m_status = Status::Required;
    // Must follow the comparison above, which needs the region of the previous answer.
    m_storedRegion = m_region;
    Save();
    done(std::nullopt);
  }, 0.2);
}

// Rests on the region, not on the answer: in "eea" it stays Required after the user has chosen, so
// the choice can be reopened and changed.
PrivacyOptionsRequirementStatus DesktopConsentSdk::privacyOptionsRequirementStatus() const {
  if (m_status == Status::Unknown) return PrivacyOptionsRequirementStatus::Unknown;
  return m_storedRegion == "eea" ? PrivacyOptionsRequirementStatus::Required : PrivacyOptionsRequirementStatus::NotRequired;
}

// A refusal counts too: "Do not consent" also ends in Obtained, so ads may be requested while
// personalisedAdsAllowed and measurementAllowed return false.
bool DesktopConsentSdk::canRequestAds() const { return m_status == Status::Obtained || m_status == Status::NotRequired; }

// Outside the EEA nothing needs asking; inside it only a stored answer allows anything.
bool DesktopConsentSdk::personalisedAdsAllowed() const { return m_region != "eea" || (m_status == Status::Obtained && m_personalised); }
bool DesktopConsentSdk::measurementAllowed() const { return m_region != "eea" || (m_status == Status::Obtained && m_measurement); }

// Clears memory and file together, or the next start would load the old answer again. m_region
// stays, so the next Update in "eea" gives Required.
void DesktopConsentSdk::Reset() {
  m_status = Status::Unknown;
  m_storedRegion.clear();
  m_personalised = m_measurement = false;
  Files::DeleteFile(m_path);
}

void DesktopConsentSdk::LoadAndShowConsentFormIfRequired(Done dismissed) {
  // Unknown also lands here, so calling this before Update has finished shows no form and reports
  // no error.
  if (m_status != Status::Required) {
    ServiceQueue::instance().Post([d = std::move(dismissed)] { d(std::nullopt); });
    return;
  }
  ShowConsentDialog(std::move(dismissed));
}

void DesktopConsentSdk::ShowConsentDialog(Done dismissed) {
  // One shared callback, because each button of this dialog, and of the options page it can lead
  // to, needs the same one.
  auto shared = std::make_shared<Done>(std::move(dismissed));
  DesktopOverlay::instance().Show(DesktopOverlay::Kind::Consent, "ConsentDialog", DesktopOverlay::kBackdrop,
                                  [this, shared](SceneObject* root) { BuildConsentDialog(root, shared); });
}

// The answer is stored before the callback is posted, so the caller finds the new state. The
// callback is posted before Close, which may post the game's resume and should come after it.
void DesktopConsentSdk::Answer(bool personalised, bool measurement, const std::shared_ptr<Done>& dismissed) {
  m_status = Status::Obtained;
  m_personalised = personalised;
  m_measurement = measurement;
  Save();
  ServiceQueue::instance().Post([dismissed] { (*dismissed)(std::nullopt); });
  DesktopOverlay::instance().Close();
}

// Sets no back button, so the back key does nothing here and the user has to pick one of the
// three.
void DesktopConsentSdk::BuildConsentDialog(SceneObject* root, std::shared_ptr<Done> dismissed) {
  using O = DesktopOverlay;
  SceneObject* panel = O::Panel(root, {0, 0}, {940, 1120});
  O::Label(panel, O::Tr("We value your privacy", "我们重视您的隐私"), {0, 420}, {820, 110}, 64, DesktopOverlay::kInk);
  O::Label(panel,
           O::Tr("Spray Shop and its partners use your data to show you ads that fit you and to measure how they work. "
                 "You can change your choice at any time in Settings.",
                 "喷漆小店及其合作伙伴会使用您的数据，为您展示更合适的广告并衡量广告效果。您可以随时在设置中更改选择。"),
           {0, 190}, {800, 300}, 40, DesktopOverlay::kDim, TextAnchor::UpperCenter);
  O::LabelButton(panel, "Consent", "button_wide_green.png", O::Tr("Consent", "同意"), {0, -40}, {700, 160}, Color(1, 1, 1, 1),
                 [this, dismissed] { Answer(true, true, dismissed); });
  O::LabelButton(panel, "ManageOptions", "button_wide_blue.png", O::Tr("Manage options", "管理选项"), {0, -210}, {700, 160},
                 Color(1, 1, 1, 1), [this, dismissed] { ShowPrivacyDialog(true, dismissed); });
  O::LabelButton(panel, "DoNotConsent", "button_wide_orange.png", O::Tr("Do not consent", "不同意"), {0, -380}, {700, 160},
                 Color(1, 1, 1, 1), [this, dismissed] { Answer(false, false, dismissed); });
}

// Unlike the first form, this one reports an error when it has nothing to show, which includes the
// time before the status is known.
void DesktopConsentSdk::ShowPrivacyOptionsForm(Done dismissed) {
  if (privacyOptionsRequirementStatus() != PrivacyOptionsRequirementStatus::Required) {
    ServiceQueue::instance().Post([d = std::move(dismissed)] { d(FormError{"Privacy options are not required in this region."}); });
    return;
  }
  ShowPrivacyDialog(false, std::make_shared<Done>(std::move(dismissed)));
}

// fromConsent decides the starting switches, where Back leads, and whether the page replaces the
// consent dialog or asks for a turn of its own.
void DesktopConsentSdk::ShowPrivacyDialog(bool fromConsent, std::shared_ptr<Done> dismissed) {
  using O = DesktopOverlay;
  // A fresh choice starts with nothing allowed; from Settings the switches show the stored answer.
  auto state = std::make_shared<std::pair<bool, bool>>(fromConsent ? std::pair{false, false} : std::pair{m_personalised, m_measurement});
  // Captures copies because the overlay may keep this waiting and run it long after this method
  // has returned.
  auto build = [=, this](SceneObject* root) {
  SceneObject* panel = O::Panel(root, {0, 0}, {940, 1160});
  O::Label(panel, O::Tr("Privacy options", "隐私设置"), {0, 440}, {820, 110}, 64, DesktopOverlay::kInk);
  struct Row {
    const char* en;
    const char* zh;
    const char* name;
    bool std::pair<bool, bool>::*flag;
    float y;
  };
  const Row rows[] = {{"Personalised ads", "个性化广告", "PersonalisedAds", &std::pair<bool, bool>::first, 250},
                      {"Measurement", "效果衡量", "Measurement", &std::pair<bool, bool>::second, 70}};
  for (const Row& row : rows) {
    O::Label(panel, O::Tr(row.en, row.zh), {-130, row.y}, {520, 120}, 46, DesktopOverlay::kInk, TextAnchor::MiddleLeft);
    auto flag = row.flag;
    // The click handler starts empty: the real one needs sw and word, so it is added further down.
    Button* sw = O::LabelButton(panel, row.name, "", "", {290, row.y}, {220, 110}, Color(1, 1, 1, 1), [] {});
    // The state word lies over the switch rather than in it, so that the switch's own label names
    // what it switches; the word takes no taps.
    Text* word = O::Label(panel, "", {290, row.y}, {220, 110}, 40, Color(1, 1, 1, 1));
    word->sceneObject().setName(std::string(row.name) + "State");
    // Copies row and flag, since the rows array is gone once the build ends. The text pointers
    // inside row are literals and stay valid.
    auto paint = [state, flag, sw, word, row] {
      const bool on = (*state).*flag;
      sw->GetComponent<Image>()->setColor(on ? Color(0.36f, 0.78f, 0.55f, 1) : Color(0.72f, 0.7f, 0.78f, 1));
      word->setText(on ? O::Tr("On", "开") : O::Tr("Off", "关"));
      O::SetAccessibleLabel(sw, fmt::format("{}: {}", row.en, on ? "on" : "off"), fmt::format("{}：{}", row.zh, on ? "开" : "关"));
    };
    // Painted once now so that the switch shows its state before the first tap.
    paint();
    // Flips only the shared pair. The members and the file change when "Save choices" passes the
    // pair to Answer.
    sw->onClick.Add(sw, [state, flag, paint] {
      (*state).*flag = !((*state).*flag);
      paint();
    });
  }
  // Named "Close" as before: outside scripts tap it by that name.
  O::LabelButton(panel, "Close", "button_wide_green.png", O::Tr("Save choices", "保存选择"), {0, -200}, {600, 160}, Color(1, 1, 1, 1),
                 [this, state, dismissed] { Answer(state->first, state->second, dismissed); });
  // Back stores nothing: to the first question when it came from there, else the form just closes.
  Button* back = O::LabelButton(panel, "Back", "button_wide_blue.png", O::Tr("Back", "返回"), {0, -380}, {600, 160}, Color(1, 1, 1, 1),
                                [this, fromConsent, dismissed] {
                                  if (fromConsent) {
                                    // Replace, not Close: the game stays paused and no waiting
                                    // overlay slips in between the two pages.
                                    DesktopOverlay::instance().Replace("ConsentDialog", DesktopOverlay::kBackdrop,
                                                                       [this, dismissed](SceneObject* r) { BuildConsentDialog(r, dismissed); });
                                    return;
                                  }
                                  ServiceQueue::instance().Post([dismissed] { (*dismissed)(std::nullopt); });
                                  DesktopOverlay::instance().Close();
                                });
  O::instance().SetBackButton(back);
  };
  // Coming from the consent dialog, Show would only queue this page behind the dialog that is
  // still open.
  if (fromConsent) O::instance().Replace("PrivacyOptions", DesktopOverlay::kBackdrop, build);
  else O::instance().Show(O::Kind::Consent, "PrivacyOptions", DesktopOverlay::kBackdrop, build);
}

}  // namespace sp
