#pragma once
// The cross-promotion catalogue of this store: fetched from the catalogue server at most once per
// UTC day, cached in the data directory with its icons and videos, and handed to the icon strip
// and the video tile. Lives in the main scene for the whole run; `instance` while it exists.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/more_games_data.h"
#include "services/platforms.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/scene/fields_fwd.h"
#include "platform/web/web_request.h"

namespace sp {

class Texture;

class MoreGamesSever : public Behaviour {
 public:
  static constexpr int IMG_WIDTH = 300;
  static constexpr int IMG_HEIGHT = 300;
  static constexpr std::array<const char*, 6> JSON_URLS{"jsons/ios.json",    "jsons/android.json", "jsons/transsion.json",
                                                        "jsons/amazon.json", "jsons/huawei.json",  "jsons/onestore.json"};
  static constexpr const char* kImgsFolder = "/MoreGamesImgs";
  static constexpr const char* kVideosFolder = "/MoreGamesVideos";
  static constexpr const char* kLoadedJsonTimeKey = "loadedJsonTime";
  static constexpr const char* kUpdatedKey = "updated";
  static constexpr const char* kVideoKeyPrefix = "video_";  // + the video's file name: 1 once it is complete
  static constexpr int kIconMaxSide = 1024;      // a larger icon is refused before it is decoded
  static constexpr int kIconsAtOnce = 4;         // icon downloads side by side
  static constexpr double kCatalogueDeadline = 20;

  using ImgCallback = std::function<void(std::shared_ptr<Texture> texture, int index)>;

  static MoreGamesSever* instance();
  static void DescribeFields(Fields<MoreGamesSever>& f);  // m_platform, m_stallSeconds

  Platforms platform() const { return m_platform; }  // after the start's normalisation
  const std::string& savePath() const { return m_savePath; }
  const MoreGamesData* data() const { return m_data ? &*m_data : nullptr; }  // none until a catalogue is accepted

  Event<> loadAllImgsCompletedEvent;                                   // the catalogue's icons are in the cache
  Event<const std::string&, const std::string&> loadVideoCompletedEvent;  // full path of a complete video, the game's id

  // Icons of `list` from the cache, in order, each handed over with its index in `list` (one a frame,
  // all within the call in fixed-step runs); from the first one missing on, the rest are downloaded
  // up to kIconsAtOnce side by side and handed over as each arrives.
  // The callback owns the textures; an icon that cannot be had arrives as nullptr.
  void LoadMoreGamesImgsFromLocal(const std::vector<GameItem>& list, ImgCallback callback);
  // Makes the current video available (isNew: a newly drawn one): at once when its file is
  // complete, after its download otherwise. Nothing while another video task runs.
  void LoadVideo(bool isNew);

  static std::string ownName();  // this game's entry name: the last segment of its package identifier
  static std::string TransURLName(std::string_view pathName);
  static std::string TransStr(std::string_view str);

  std::string SEVER_URL{};  // base address ending in "/", from the deployment setting catalogueBaseUrl
  std::string JSON_URL{};   // this run's catalogue path under SEVER_URL
  std::vector<GameItem> videoList{};  // entries with a video, this game's own left out
  bool isVideoLoading{false};
  int videoNum{0};
  std::optional<std::string> curLoadVideoPath{};
  Platforms m_platform{Platforms::googlePlay};  // scene-configured; normalised when created
  double m_stallSeconds{15};                    // a download that sends nothing for this long fails

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  void CheckLoadLocalOrNet();
  void LoadMoreGamesInfoFromLocal();
  void LoadMoreGamesInfoFromNet();
  Task LoadAndSaveJSONFromNet(std::string sever, std::string pathName);
  void LoadJsonComplete(std::optional<MoreGamesData> data, const std::string& from);  // from: for the log
  std::vector<GameItem> SafeEntries(std::vector<GameItem> list) const;
  void PrefetchIcons();
  Task LoadAndSaveImgFromNet(std::shared_ptr<std::vector<std::string>> imgNames, int num, ImgCallback callback);
  Task LoadCachedImgs(std::shared_ptr<std::vector<std::string>> imgNames, int num, ImgCallback callback);
  void LoadAllImgsCompleteCallback(std::shared_ptr<Texture> texture, int num);
  Task DownOrLoadVideo(std::string videoURL, std::string id);
  void RecordLoaded(bool withVersion);
  std::string Address(const std::string& path) const;  // absolute http(s) as it is, else under SEVER_URL
  std::string IconPath(const std::string& imgURL) const;

  std::string m_savePath{};
  WebLimits IconLimits() const;

  std::optional<MoreGamesData> m_data{};
  int m_prefetchDelivered{0};  // icons of the prefetch handed over so far, whatever their order
};

}  // namespace sp
