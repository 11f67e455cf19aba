#pragma once
// "Save photo" on the completed screen: the photo's pixels are copied at once (the screen releases
// its texture on the way to the title), then encoded and written off the frame thread into the
// data directory's photos folder and, on a desktop, the user's pictures folder, named by the game
// clock's date and time. A short toast says how it went.
#include <future>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class TextLangeAdapter;
class UILevelEnd;

class PhotoSaver : public Behaviour {
 public:
  static constexpr const char* PHOTO_FOLDER = "photos";
  static constexpr float TOAST_SECONDS = 1.6f;  // real time

  static void DescribeFields(Fields<PhotoSaver>& f);  // m_levelEnd, m_toast, m_toastText; operation SavePhoto
  void SavePhoto();
  bool saving() const { return m_pending.valid(); }
  const std::string& lastSaved() const { return m_lastSaved; }  // the data directory's file of the last photo; "" when a write failed

  // "photo_2026-12-23_10-00-00.png", or with "-2", "-3" ... when the name is taken in `folder`.
  static std::string FreeName(const std::string& folder, std::int64_t unixSeconds);

 protected:
  void OnFrame() override;
  void OnDisabled() override;

 private:
  struct Result {
    std::vector<std::string> paths{};  // every file written
    std::string error{};               // the first folder that failed, or ""
  };
  static Result Write(std::vector<uint8_t> rgba, int width, int height, std::vector<std::string> folders, std::int64_t unixSeconds);
  static std::string WriteInto(const std::vector<uint8_t>& png, const std::string& folder, std::int64_t unixSeconds, std::string& error);
  void ShowToast(bool saved);
  Task HideToast();

  Ref<UILevelEnd> m_levelEnd{};
  Ref<SceneObject> m_toast{};
  Ref<TextLangeAdapter> m_toastText{};  // variant 0: saved, 1: could not save
  std::future<Result> m_pending{};
  std::string m_lastSaved{};
  TaskHandle m_toastTask{};
};

}  // namespace sp
