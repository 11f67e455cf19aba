#include "ui/photo_saver.h"

#include <fmt/format.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/device/device.h"
#include "platform/render/png_encoder.h"
#include "platform/render/texture.h"
#include "platform/scene/fields.h"
#include "ui/screen_sound.h"
#include "ui/text_lange_adapter.h"
#include "ui/ui_level_end.h"

namespace sp {

void PhotoSaver::DescribeFields(Fields<PhotoSaver>& f) {
  f.Field("m_levelEnd", &PhotoSaver::m_levelEnd);
  f.Field("m_toast", &PhotoSaver::m_toast);
  f.Field("m_toastText", &PhotoSaver::m_toastText);
  f.Method("SavePhoto", &PhotoSaver::SavePhoto);
}

std::string PhotoSaver::FreeName(const std::string& folder, std::int64_t unixSeconds) {
  const DateTime t = Clock::ToDateTime(unixSeconds);
  const std::string stem = fmt::format("photo_{:04}-{:02}-{:02}_{:02}-{:02}-{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
  std::string name = stem + ".png";
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(folder + "/" + name, ec); ++n) name = fmt::format("{}-{}.png", stem, n);
  return name;
}

// On a worker thread: it logs nothing (the frame thread reports the result) and writes through a
// temporary file, so a full disk never leaves half a photo under the real name.
PhotoSaver::Result PhotoSaver::Write(std::vector<uint8_t> rgba, int width, int height, std::string folder, std::int64_t unixSeconds) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) return {"", fmt::format("the folder {} cannot be made", folder)};
  const std::vector<uint8_t> png = PngEncoder::Encode(rgba.data(), width, height, true);
  if (png.empty()) return {"", "the photo could not be encoded"};
  const std::string path = folder + "/" + FreeName(folder, unixSeconds);
  const std::string part = path + ".part";
  {
    std::ofstream f(part, std::ios::binary);
    f.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    if (!f.flush()) {
      f.close();
      fs::remove(part, ec);
      return {"", fmt::format("{} cannot be written (is the disk full or read-only?)", path)};
    }
  }
  fs::rename(part, path, ec);
  if (ec) {
    fs::remove(part, ec);
    return {"", fmt::format("{} cannot be written: {}", path, ec.message())};
  }
  return {path, ""};
}

void PhotoSaver::SavePhoto() {
  PlayScreenSound(&AudioClipList::mouseDownSound);
  if (m_pending.valid()) return;  // one save at a time; a second tap while writing adds nothing
  const Texture* photo = m_levelEnd ? m_levelEnd->screenShot.get() : nullptr;
  if (!photo || photo->width() <= 0 || photo->height() <= 0) {
    Log::Error("Save photo: there is no photo on the completed screen; nothing was written.");
    ShowToast(false);
    return;
  }
  // Copied now: the texture goes with the screen, the worker keeps only these bytes.
  const std::vector<Color32> pixels = photo->GetPixels32();
  std::vector<uint8_t> rgba(pixels.size() * 4);
  std::memcpy(rgba.data(), pixels.data(), rgba.size());
  const std::string folder = Device::persistentDataPath() + "/" + PHOTO_FOLDER;
  m_pending = std::async(std::launch::async, &PhotoSaver::Write, std::move(rgba), photo->width(), photo->height(), folder, Clock::now());
}

void PhotoSaver::OnFrame() {
  if (!m_pending.valid()) return;
  // Fixed-step runs take the result on this frame, so they repeat exactly.
  if (!Time::deterministic() && m_pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  const Result r = m_pending.get();
  m_lastSaved = r.path;
  if (r.error.empty()) Log::Info("Photo saved to {}", r.path);
  else Log::Error("Save photo: {}; the photo was not saved.", r.error);
  ShowToast(r.error.empty());
}

void PhotoSaver::OnDisabled() {
  // Leaving the screen does not lose a photo being written: the write finishes on its own.
  if (m_pending.valid()) {
    const Result r = m_pending.get();
    if (!r.error.empty()) Log::Error("Save photo: {}; the photo was not saved.", r.error);
  }
}

void PhotoSaver::ShowToast(bool saved) {
  if (!m_toast) return;
  m_toast->SetActive(true);
  if (m_toastText) m_toastText->GotoFrame(saved ? 0 : 1);
  StopTask(m_toastTask);
  m_toastTask = StartTask(HideToast());
}

Task PhotoSaver::HideToast() {
  co_await RealSeconds(TOAST_SECONDS);
  if (m_toast) m_toast->SetActive(false);
}

}  // namespace sp
