#pragma once
// A message on the bus: a type string and an optional payload.
#include <any>
#include <string>

namespace sp {

class GameMsg {
 public:
  static inline const std::string CHANGE_LANGUAGE{"changeLanguage"};
  static inline const std::string LEVEL_INIT{"levelInit"};
  static inline const std::string LEVEL_START{"levelStart"};
  static inline const std::string LEVEL_COMPLETED{"levelCompleted"};
  static inline const std::string LEVEL_FAILED{"levelFailed"};
  static inline const std::string PAUSE_GAME{"pauseGame"};
  static inline const std::string UPDATE_INFO_TEXT{"updateInfoText"};
  static inline const std::string UPDATE_LEVEL_TIME{"updateLevelTime"};
  static inline const std::string BACK_TITLE_UI{"backTitleUI"};
  static inline const std::string SET_BUTTONS_ACTIVE{"setButtonsActive"};  // payload: bool, true shows the buttons

  GameMsg(std::string type, std::any info) : type(std::move(type)), info(std::move(info)) {}

  std::string type;
  std::any info;
};

}  // namespace sp
