/*
 * Brings in the catalogue of promoted games and keeps it, its icons and its videos on disk.
 * Start-up settles the store and addresses first, then takes the day's cached catalogue or
 * downloads one; both routes meet in LoadJsonComplete, which filters the entries, fills m_data and
 * videoList and compares versions. An unchanged version announces the icons at once, while a new
 * one empties both media folders and prefetches. Preferences carry the state between runs: load
 * time, catalogue version and one completion flag per video. Downloads run as tasks of this
 * object, so disabling it ends them.
 */
#include "catalogue/more_games_sever.h"

#include <algorithm>

#include "catalogue/catalogue_text.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/device/deployment_settings.h"
#include "platform/device/device.h"
#include "platform/render/image_decoder.h"
#include "platform/render/texture.h"
#include "platform/scene/assets.h"
#include "platform/scene/fields.h"
#include "platform/storage/files.h"
#include "platform/storage/preferences.h"
#include "platform/web/web_cache.h"
#include "platform/web/web_request.h"

namespace sp {

namespace {
Ref<MoreGamesSever> g_instance{};

// Yields a base that a relative path can be appended to directly. The first "{assets}" (8
// characters) gives way to the asset root: "{assets}/web" with root "/data" becomes "/data/web/".
// An empty setting stays empty and gets no slash.
std::string ServerBase() {
  std::string base = DeploymentSettings::instance().catalogueBaseUrl;
  if (const size_t at = base.find("{assets}"); at != std::string::npos) base.replace(at, 8, Assets::root());
  if (!base.empty() && base.back() != '/') base += '/';
  return base;
}

// Compares calendar dates and not elapsed time: 23:59 and 00:01 are two minutes apart yet fall on
// different days, so the catalogue is fetched again.
bool SameUtcDay(std::int64_t a, std::int64_t b) {
  const DateTime x = Clock::ToDateTime(a), y = Clock::ToDateTime(b);
  return x.year == y.year && x.month == y.month && x.day == y.day;
}
}  // namespace

MoreGamesSever* MoreGamesSever::instance() { return g_instance.get(); }

void MoreGamesSever::DescribeFields(Fields<MoreGamesSever>& f) {
  f.Field("m_platform", &MoreGamesSever::m_platform);
  f.Field("m_stallSeconds", &MoreGamesSever::m_stallSeconds);
}

std::string MoreGamesSever::TransURLName(std::string_view pathName) { return CatalogueText::TransURLName(pathName); }
std::string MoreGamesSever::TransStr(std::string_view str) { return CatalogueText::TransStr(str); }

// "com.studio.puzzle" gives "puzzle". Without a dot rfind returns npos, and npos + 1 wraps to 0,
// so the whole identifier is returned.
std::string MoreGamesSever::ownName() {
  const std::string& app = Device::applicationIdentifier();
  return app.substr(app.rfind('.') + 1);
}

void MoreGamesSever::OnCreated() {
  g_instance = this;
  // The scene's value indexes JSON_URLS below, so it is checked as a plain number before anything
  // uses it.
  const int p = int(m_platform);
  if (p < 0 || p >= int(JSON_URLS.size())) {
    Log::Warning("MoreGamesSever on \"{}\": m_platform {} is no store (0..5); the Google Play catalogue is used.", sceneObject().path(), p);
    m_platform = Platforms::googlePlay;
  }
  // Half of the starts on the Transsion store promote through Google Play.
  if (m_platform == Platforms::transsion && Random::catalogue().Range(0.0f, 1.0f) < 0.5f) m_platform = Platforms::googlePlay;
  if (m_platform == Platforms::iOS) m_platform = Platforms::googlePlay;
  // Looked up after all the adjustments above, so that m_platform and the catalogue path agree for
  // the rest of the run.
  JSON_URL = JSON_URLS[size_t(m_platform)];
  SEVER_URL = ServerBase();
}

// The folders must exist before the first icon or video is written. Every cache path is built from
// m_savePath, so loading starts after it is set.
void MoreGamesSever::OnFirstFrame() {
  m_savePath = Device::persistentDataPath();
  Files::CreateDirectory(m_savePath + kImgsFolder);
  Files::CreateDirectory(m_savePath + kVideosFolder);
  CheckLoadLocalOrNet();
}

void MoreGamesSever::OnDisabled() {
  // Ending the tasks cancels their requests; the video task's end clears isVideoLoading, so a
  // later LoadVideo can start again.
  StopAllTasks();
  // A stopped DownOrLoadVideo does not reach its own reset of this path, so it is cleared here.
  curLoadVideoPath.reset();
}

void MoreGamesSever::OnDestroyed() {
  // If another instance has already registered itself, its pointer is left alone.
  if (g_instance == this) g_instance = nullptr;
}

void MoreGamesSever::CheckLoadLocalOrNet() {
  const std::string loaded = Preferences::instance().GetString(kLoadedJsonTimeKey, "");
  if (loaded.empty()) {
    LoadMoreGamesInfoFromNet();
    return;
  }
  const std::int64_t now = Clock::now();
  // A stamp that cannot be parsed counts as two days old, which can never be today, so it leads to
  // a download.
  const std::int64_t when = Clock::ParseIso8601(loaded).value_or(now - 2 * 86400);
  if (SameUtcDay(when, now)) LoadMoreGamesInfoFromLocal();
  else LoadMoreGamesInfoFromNet();
}

// Any failure here, whether a missing file or text that does not parse, falls back to the server,
// so a damaged cache costs one download.
void MoreGamesSever::LoadMoreGamesInfoFromLocal() {
  const std::string file = m_savePath + "/" + TransURLName(JSON_URL);
  std::optional<MoreGamesData> data;
  std::string why = "there is no cached file";
  if (Files::Exists(file))
    if (auto text = Files::ReadText(file)) data = MoreGamesData::Parse(*text, &why);
  if (!data) {
    Log::Info("The cached catalogue {} is not usable ({}); it is fetched again.", file, why);
    LoadMoreGamesInfoFromNet();
    return;
  }
  LoadJsonComplete(std::move(data), "the cache " + file);
}

void MoreGamesSever::LoadMoreGamesInfoFromNet() { StartTask(LoadAndSaveJSONFromNet(SEVER_URL, JSON_URL)); }

// The strings are taken by value because the task goes on after its caller has returned. The file
// name is built the same way as in LoadMoreGamesInfoFromLocal, which must find it again.
Task MoreGamesSever::LoadAndSaveJSONFromNet(std::string sever, std::string pathName) {
  const std::string url = CatalogueText::IsAbsoluteAddress(pathName) ? pathName : sever + pathName;
  const std::string file = m_savePath + "/" + TransURLName(pathName);
  WebLimits limits;
  limits.stallSeconds = m_stallSeconds;
  limits.deadlineSeconds = kCatalogueDeadline;
  auto request = WebRequest::Get(url, limits);
  co_await request->Wait();
  // A failed request has said why in the log; the cache stays as it was and the next start retries.
  if (!request->succeeded()) co_return;
  // Receives the decoded text, which is what gets cached: the local route reads it back with plain
  // Parse, not ParseDownload.
  std::string decoded, why;
  auto data = MoreGamesData::ParseDownload(request->text(), &decoded, &why);
  request.reset();
  if (!data) {
    Log::Warning("The catalogue from {} is not usable ({}); the cached copy is kept and the next start tries again.", url, why);
    co_return;
  }
  // Replaced whole (a crash leaves the old file or the new one), and only by a catalogue that parses.
  if (CatalogueText::IsPlainName(TransURLName(pathName))) WebCache::Save(file, std::move(decoded));
  LoadJsonComplete(std::move(data), url);
}

// Entries keep their order. A bad id or icon drops the whole entry, while a bad video path costs
// the entry only its video. Ids, icon names and video names later become store targets, file names
// and addresses, so they are checked here, before anything uses them.
std::vector<GameItem> MoreGamesSever::SafeEntries(std::vector<GameItem> list) const {
  std::vector<GameItem> kept;
  for (size_t i = 0; i < list.size(); ++i) {
    GameItem& g = list[i];
    const std::string icon = TransURLName(g.imgURL);
    if (!CatalogueText::IsPackageIdentifier(g.id)) {
      Log::Warning("Catalogue entry {} is left out: its id \"{}\" is not a package identifier.", i, CatalogueText::ForLog(g.id));
      continue;
    }
    // The parent-segment test applies to relative paths, which are joined to SEVER_URL; the file
    // name must be plain in both cases, because the icon is cached under it.
    if (!CatalogueText::IsPlainName(icon) || (!CatalogueText::IsAbsoluteAddress(g.imgURL) && CatalogueText::HasParentSegment(g.imgURL))) {
      Log::Warning("Catalogue entry {} ({}) is left out: its icon \"{}\" is not a plain file name under the server.", i, g.id,
                   CatalogueText::ForLog(g.imgURL));
      continue;
    }
    if (!g.videoURL.empty() && (!CatalogueText::IsVideoName(TransURLName(g.videoURL)) || CatalogueText::HasParentSegment(g.videoURL))) {
      Log::Warning("Catalogue entry {} ({}) keeps no video: \"{}\" is not a plain video file name under the server.", i, g.id,
                   CatalogueText::ForLog(g.videoURL));
      g.videoURL.clear();
    }
    // Derived from the icon's file name; LoadJsonComplete compares it with ownName() to keep this
    // game's own video out of videoList.
    g.name = CatalogueText::NameOf(icon);
    kept.push_back(std::move(g));
  }
  return kept;
}

void MoreGamesSever::LoadJsonComplete(std::optional<MoreGamesData> data, const std::string& from) {
  if (!data) return;
  // The size is taken before DropBeyondMax shortens the list, so the warning can give the original
  // count.
  if (const size_t listed = data->moreGamesList.size(); data->DropBeyondMax() > 0)
    Log::Warning("The catalogue from {} lists {} games; only the first {} are used.", from, listed, MoreGamesData::kMaxGames);
  data->moreGamesList = SafeEntries(std::move(data->moreGamesList));
  m_data = std::move(data);
  const std::string own = ownName();
  videoList.clear();
  for (const GameItem& g : m_data->moreGamesList)
    if (!g.videoURL.empty() && g.name != own) videoList.push_back(g);
  Log::Info("Catalogue {} accepted from {}: version {}, {} games, {} with a video.", JSON_URL, from, m_data->updated,
            m_data->moreGamesList.size(), videoList.size());

  Preferences& prefs = Preferences::instance();
  // The stored version changes only after the last prefetched icon is handed over. A match
  // therefore means that prefetch ran to its end; one cut short leaves the old number, and the
  // next load starts it afresh.
  if (prefs.GetInt(kUpdatedKey, -1) == m_data->updated) {
    RecordLoaded(false);
    loadAllImgsCompletedEvent.Raise();
  } else {
    // A new version: its icons and videos replace everything cached.
    WebCache::ClearFolder(m_savePath + kImgsFolder);
    WebCache::ClearFolder(m_savePath + kVideosFolder);
    // One write for all of them: a long catalogue must not cost a commit per video.
    std::vector<std::pair<std::string, int>> flags;
    // The flags return to 0 together with the files, since DownOrLoadVideo accepts a file only
    // when its flag is 1.
    for (const GameItem& g : m_data->moreGamesList)
      if (!g.videoURL.empty()) flags.emplace_back(kVideoKeyPrefix + TransURLName(g.videoURL), 0);
    prefs.SetInts(flags);
    PrefetchIcons();
  }
  // Comes after the folders are cleared, otherwise the clearing could remove the video just being
  // downloaded.
  LoadVideo(true);
}

void MoreGamesSever::PrefetchIcons() {
  auto paths = std::make_shared<std::vector<std::string>>();
  for (const GameItem& g : m_data->moreGamesList) paths->push_back(g.imgURL);
  if (paths->empty()) return;
  // Counted up front because the task erases names from the shared list as it goes; the difference
  // between the two gives each icon's index.
  const int num = int(paths->size());
  // Reset before the task starts, as icons may be handed over before StartTask returns.
  m_prefetchDelivered = 0;
  StartTask(LoadAndSaveImgFromNet(paths, num, [this](std::shared_ptr<Texture> t, int i) { LoadAllImgsCompleteCallback(std::move(t), i); }));
}

void MoreGamesSever::RecordLoaded(bool withVersion) {
  Preferences& prefs = Preferences::instance();
  prefs.SetString(kLoadedJsonTimeKey, Clock::FormatIso8601(Clock::now()));
  if (withVersion) prefs.SetInt(kUpdatedKey, m_data->updated);
}

// A failed icon arrives as null and still counts, so one broken picture does not hold up the rest.
// With 12 games the twelfth call completes the prefetch, whichever index it carries. The version
// is recorded before the event is raised.
void MoreGamesSever::LoadAllImgsCompleteCallback(std::shared_ptr<Texture> texture, int) {
  if (texture) texture->Destroy();  // the prefetch only fills the cache
  // Icons arrive in any order; the last one handed over completes the prefetch.
  if (!m_data || ++m_prefetchDelivered != int(m_data->moreGamesList.size())) return;
  Log::Info("Catalogue version {}: its icons are downloaded into {}.", m_data->updated, m_savePath + kImgsFolder);
  RecordLoaded(true);
  loadAllImgsCompletedEvent.Raise();
}

std::string MoreGamesSever::Address(const std::string& path) const {
  return CatalogueText::IsAbsoluteAddress(path) ? path : SEVER_URL + path;
}

// An empty result means the name cannot be used as a file: the download route then makes no
// request, and the cache route treats the icon as missing.
std::string MoreGamesSever::IconPath(const std::string& imgURL) const {
  const std::string name = TransURLName(imgURL);
  return CatalogueText::IsPlainName(name) ? m_savePath + kImgsFolder + "/" + name : std::string();
}

// Shared by downloads and cache reads, so both apply the same size limit.
WebLimits MoreGamesSever::IconLimits() const {
  WebLimits limits;
  limits.stallSeconds = m_stallSeconds;
  limits.maxImageSide = kIconMaxSide;
  return limits;
}

Task MoreGamesSever::LoadAndSaveImgFromNet(std::shared_ptr<std::vector<std::string>> imgNames, int num, ImgCallback callback) {
  // Up to kIconsAtOnce requests side by side, so one slow icon never holds back the others. Each
  // is handed over as it arrives; those done at the same frame go in list order.
  struct InFlight {
    int index;
    std::unique_ptr<WebRequest> request;  // none: the path names no file we may write
  };
  std::vector<InFlight> inFlight;
  while (!imgNames->empty() || !inFlight.empty()) {
    while (!imgNames->empty() && int(inFlight.size()) < kIconsAtOnce) {
      const std::string path = imgNames->front();
      // Erased before the index is computed as num - remaining - 1. With num 10 and a full list, 9
      // remain and the index is 0; if the cache already delivered 4, the first one here leaves 5
      // and gets index 4.
      imgNames->erase(imgNames->begin());
      const std::string file = IconPath(path);
      // Cached as it came, once it decodes; the cache reads back through the same decoder.
      inFlight.push_back({num - int(imgNames->size()) - 1, file.empty() ? nullptr : WebRequest::GetTexture(Address(path), IconLimits(), file)});
    }
    for (size_t i = 0; i < inFlight.size();) {
      // An entry without a request counts as finished and is handed over as null in the same pass.
      if (inFlight[i].request && !inFlight[i].request->isDone()) {
        ++i;
        continue;
      }
      InFlight f = std::move(inFlight[i]);
      // The next entry slides into place i, so i is not advanced after an erase.
      inFlight.erase(inFlight.begin() + std::ptrdiff_t(i));
      std::shared_ptr<Texture> result = f.request && f.request->succeeded() ? f.request->texture() : nullptr;
      if (callback) callback(std::move(result), f.index);
    }
    // Waits only while requests are pending. If all were handed over and names remain, the next
    // ones start in the same frame.
    if (!inFlight.empty()) co_await NextFrame();
  }
}

// The paths are copied, since the task may outlive the caller's list.
void MoreGamesSever::LoadMoreGamesImgsFromLocal(const std::vector<GameItem>& list, ImgCallback callback) {
  auto paths = std::make_shared<std::vector<std::string>>();
  for (const GameItem& g : list) paths->push_back(g.imgURL);
  if (paths->empty()) return;
  StartTask(LoadCachedImgs(paths, int(paths->size()), std::move(callback)));
}

Task MoreGamesSever::LoadCachedImgs(std::shared_ptr<std::vector<std::string>> imgNames, int num, ImgCallback callback) {
  while (!imgNames->empty()) {
    const std::string file = IconPath(imgNames->front());
    const bool cached = !file.empty() && Files::Exists(file);
    std::shared_ptr<Texture> texture;
    if (cached && Time::deterministic()) {
      // Fixed-step runs read the cache within the call, so a replay sees the same frames.
      if (auto bytes = Files::ReadBytes(file)) {
        const auto size = ImageDecoder::ReadSize(*bytes);
        // Texture::Decode does not go through IconLimits, so the size is read from the file and
        // checked here first. An oversized icon leaves the texture null and takes the download
        // route below.
        if (size && (size->width > kIconMaxSide || size->height > kIconMaxSide))
          Log::Warning("The cached catalogue icon {} claims {} x {} pixels, over the {} px a side allowed; it is not decoded.", file,
                       size->width, size->height, kIconMaxSide);
        else
          texture = Texture::Decode(*bytes, file);
      }
    } else if (cached) {
      // Read and decoded off the frame thread; they arrive one a frame.
      auto request = WebRequest::GetTexture(WebRequest::FileAddress(file), IconLimits());
      co_await request->Wait();
      texture = request->texture();
    }
    if (!texture) {
      // Missing or unreadable: this one and the rest come from the server.
      if (cached) Files::DeleteFile(file);
      // The name is still at the front, so the download begins with this very icon. After 3 of 10
      // came from the cache, 7 names remain and its index is 10 - 6 - 1 = 3.
      co_await LoadAndSaveImgFromNet(imgNames, num, std::move(callback));
      co_return;
    }
    imgNames->erase(imgNames->begin());
    if (callback) callback(std::move(texture), num - int(imgNames->size()) - 1);
  }
}

void MoreGamesSever::LoadVideo(bool isNew) {
  if (isVideoLoading || videoList.empty() || !isActiveAndEnabled()) return;
  // Set before StartTask: a cached video can finish the task within that call, and setting the
  // flag afterwards would leave it stuck at true.
  isVideoLoading = true;
  if (isNew) videoNum = Random::catalogue().Range(0, int(videoList.size()));
  // A kept videoNum may come from a longer list: 7 with three videos left becomes 2. The empty
  // list has already returned above, so the upper bound is at least 0.
  videoNum = std::clamp(videoNum, 0, int(videoList.size()) - 1);
  const GameItem& g = videoList[size_t(videoNum)];
  // Both strings are copied into the task, so rebuilding videoList during a download does no harm.
  StartTask(DownOrLoadVideo(g.videoURL, g.id));
}

Task MoreGamesSever::DownOrLoadVideo(std::string videoURL, std::string id) {
  // Whichever way the task ends (done, failed, or stopped with its object), the next LoadVideo may run.
  struct Ending {
    MoreGamesSever* self;
    ~Ending() { self->isVideoLoading = false; }
  } ending{this};
  const std::string name = TransURLName(videoURL);
  const std::string path = m_savePath + kVideosFolder + "/" + name;
  const std::string key = kVideoKeyPrefix + name;
  Preferences& prefs = Preferences::instance();
  // A file alone proves nothing, as an interrupted download can leave a partial one; the flag must
  // also be 1, and a missing flag reads as 0.
  if (Files::Exists(path)) {
    if (prefs.GetInt(key, 0) == 1) {
      Log::Info("Catalogue video {} is played from the cache.", path);
      loadVideoCompletedEvent.Raise(path, id);
      co_return;
    }
    Files::DeleteFile(path);  // left by a download that did not finish
  }
  // Cleared before the first byte is written, so a run that ends mid-download leaves a file that
  // will be discarded.
  prefs.SetInt(key, 0);
  curLoadVideoPath = path;
  WebLimits limits;
  limits.stallSeconds = m_stallSeconds;
  auto request = WebRequest::GetFile(SEVER_URL + videoURL, path, limits);
  co_await request->Wait();
  curLoadVideoPath.reset();
  if (!request->succeeded()) co_return;  // not marked complete: fetched again at the next attempt
  // Marked only after the request has succeeded, and before listeners are told, so the next
  // LoadVideo for this file plays it from disk.
  prefs.SetInt(key, 1);
  Log::Info("Catalogue video {} is downloaded to {}.", request->url(), path);
  loadVideoCompletedEvent.Raise(path, id);
}

}  // namespace sp
