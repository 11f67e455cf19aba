#pragma once
// "Save photo" on the completed screen: the photo's pixels are copied at once (the screen releases
// its texture on the way to the title), then encoded and written off the frame thread into the
// data directory's photos folder, named by the game clock's date and time. A short toast says how
// it went.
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
  const std::string& lastSaved() const { return m_lastSaved; }  // the file of the last photo written; "" when it failed

  // "photo_2026-12-23_10-00-00.png", or with "-2", "-3" ... when the name is taken in `folder`.
  static std::string FreeName(const std::string& folder, std::int64_t unixSeconds);

 protected:
  void OnFrame() override;
  void OnDisabled() override;

 private:
  struct Result {
    std::string path{};
    std::string error{};
  };
  static Result Write(std::vector<uint8_t> rgba, int width, int height, std::string folder, std::int64_t unixSeconds);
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
