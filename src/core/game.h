#pragma once
// The game-state manager: progress (coins and unlocks, straight to the preferences store),
// the character's saved images and the level flow.
#include <string>
#include <vector>

#include "core/msg_manager.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Level;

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

  // Progress
  int coin() const;
  void setCoin(int value);  // stores, then sends "updateInfoText"
  bool GetColorItemUnlock(int type, int index) const;
  void SetColorItemUnlock(int type, int index, bool value);
  bool GetDcorationItemUnlock(int type, int index) const;
  void SetDecorationItemUnlock(int type, int index, bool value);
  bool GetGoodsItemUnlock(int index) const;
  void SetGoodsItemUnlock(int index, bool value);

  // Level flow
  bool IsPause() const { return isPause; }
  void setIsPause(bool value);  // time scale 0 or 1, then "pauseGame"; on every write
  void ToTitle();
  void CreateLevel(bool isSoldAnim);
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
  void InitGame();
  void CreatePath();
  std::string Key(const char* prefix, int type, int index) const;
};

}  // namespace sp
