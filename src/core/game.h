#pragma once
// The game-state manager: progress (coins and unlocks, straight to the preferences store),
// the character's saved images and the level flow.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/msg_manager.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Level;
class SceneLoader;
class Texture;
struct SavedJob;

// What a purchase came to: a failed write is not a short balance, so it must not offer coins.
enum class BuyResult { Bought, NotEnoughCoins, WriteFailed };

class Game : public Behaviour {
 public:
  Game() = default;  // the bus below exists before any behaviour is created or enabled
  static void DescribeFields(Fields<Game>& f);

  int gameLevel{0};
  int playerIndex{0};
  Ref<Level> level;
  bool isPause{false};
  bool isLeveEnd{false};
  MsgManager msgManager;
  bool isShowNativeView{false};
  std::string savePath;
  std::vector<Color> colors;
  int goodsRan{0};
  int colorRan{0};
  int decalRan{0};
  std::shared_ptr<SavedJob> continueJob;  // the saved job the level being opened puts back, then drops

  // Progress
  int coin() const;       // the balance, a credit still being saved included
  int shownCoin() const;  // what a counter may show: saved for good, so a kill cannot take it back
  void setCoin(int value);  // stores, then sends "updateInfoText" (again once saved, when the store was busy)
  bool GetColorItemUnlock(int type, int index) const;
  void SetColorItemUnlock(int type, int index, bool value);
  bool GetDcorationItemUnlock(int type, int index) const;
  void SetDecorationItemUnlock(int type, int index, bool value);
  bool GetGoodsItemUnlock(int index) const;
  void SetGoodsItemUnlock(int index, bool value);
  // Purchases: the balance drops by `price` and the unlock flag is set in one transaction, so a
  // crash can neither take the coins without the item nor give it for free. Nothing changes unless
  // the result is Bought; WriteFailed has logged the store's error.
  BuyResult BuyColorItem(int type, int index, int price);
  BuyResult BuyDecorationItem(int type, int index, int price);
  BuyResult BuyGoodsItem(int index, int price);
  // Every character starts with the same items: the first seven colors of both palettes, the first
  // two neck, head and decal decorations and the first two goods. They are granted, with the marker
  // "starterItems{player}", in one write the first time the character is shown; starter unlocks
  // found missing later are granted again. Only ever unlocks.
  void GrantStarterItems(int player);

  // The character's saved look: new textures on read (the caller's), saved at the end of the frame.
  std::shared_ptr<Texture> curSkinTexture() const;
  void setCurSkinTexture(std::shared_ptr<Texture> texture);
  int curNeckDecorationIndex() const;
  void setCurNeckDecorationIndex(int index);
  int curHeadDecorationIndex() const;
  void setCurHeadDecorationIndex(int index);
  std::shared_ptr<Texture> curNeckDecorationTexture() const;  // none while no neck decoration is worn
  void setCurNeckDecorationTexture(std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> curHeadDecorationTexture() const;
  void setCurHeadDecorationTexture(std::shared_ptr<Texture> texture);
  void SaveNeckDecoration(int index, std::shared_ptr<Texture> texture);
  void SaveHeadDecoration(int index, std::shared_ptr<Texture> texture);

  // Level flow
  bool IsPause() const { return isPause; }
  void setIsPause(bool value);  // time scale 0 or 1, then "pauseGame"; on every write
  void ToTitle();
  void CreateLevel(bool isSoldAnim);
  void ContinueJob(std::shared_ptr<SavedJob> job);  // opens the job's level as it was saved
  void NextLevel();
  void ResetLevel();
  void GameWin();
  void GameFailed();
  void ShowReview();
  void InitNative(bool isAuthorized);

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnAppPause(bool pause) override;

 private:
  static SceneLoader* Loader();  // nullptr (and an error) without an App and its loader
  bool CoveredByOwnForm();       // the consent, privacy or update form is up

  std::uint64_t m_coinTicket{0};  // the last coin write
  bool m_coinSaving{false};       // it waits for a busy store
  int m_savedCoin{0};             // the balance saved before it
  void InitGame();
  BuyResult Buy(int price, const std::string& unlockKey);
  void CreatePath();
  std::shared_ptr<Texture> ReadTexture(const std::string& path, const std::string& dataName) const;
  Task SaveTexture(std::string path, std::string dataName, std::shared_ptr<Texture> texture2D);
  void StartSave(const std::string& path, const std::string& dataName, std::shared_ptr<Texture> texture);
};

}  // namespace sp
