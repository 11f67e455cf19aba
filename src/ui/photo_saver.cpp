#include "ui/photo_saver.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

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
std::string PhotoSaver::WriteInto(const std::vector<uint8_t>& png, const std::string& folder, std::int64_t unixSeconds, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) {
    error = fmt::format("the folder {} cannot be made", folder);
    return "";
  }
  const std::string path = folder + "/" + FreeName(folder, unixSeconds);
  const std::string part = path + ".part";
  {
    std::ofstream f(part, std::ios::binary);
    f.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    if (!f.flush()) {
      f.close();
      fs::remove(part, ec);
      error = fmt::format("{} cannot be written (is the disk full or read-only?)", path);
      return "";
    }
  }
  fs::rename(part, path, ec);
  if (ec) {
    error = fmt::format("{} cannot be written: {}", path, ec.message());
    fs::remove(part, ec);
    return "";
  }
  return path;
}

PhotoSaver::Result PhotoSaver::Write(std::vector<uint8_t> rgba, int width, int height, std::vector<std::string> folders, std::int64_t unixSeconds) {
  const std::vector<uint8_t> png = PngEncoder::Encode(rgba.data(), width, height, true);
  if (png.empty()) return {{}, "the photo could not be encoded"};
  Result r;
  for (const std::string& folder : folders) {
    std::string error;
    if (std::string path = WriteInto(png, folder, unixSeconds, error); !path.empty()) r.paths.push_back(path);
    else if (r.error.empty()) r.error = error;
  }
  return r;
}

void PhotoSaver::SavePhoto() {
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
  std::vector<std::string> folders{Device::persistentDataPath() + "/" + PHOTO_FOLDER};
  // On a desktop the player looks for pictures in their own folder; that copy counts as much as ours.
  if (std::string pictures = Device::picturesDirectory(); !pictures.empty()) folders.push_back(pictures);
  m_pending = std::async(std::launch::async, &PhotoSaver::Write, std::move(rgba), photo->width(), photo->height(), std::move(folders), Clock::now());
}

void PhotoSaver::OnFrame() {
  if (!m_pending.valid()) return;
  // Fixed-step runs take the result on this frame, so they repeat exactly.
  if (!Time::deterministic() && m_pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  const Result r = m_pending.get();
  m_lastSaved = r.error.empty() && !r.paths.empty() ? r.paths.front() : "";
  if (r.error.empty()) Log::Info("Photo saved to {}", fmt::join(r.paths, " and "));
  else if (r.paths.empty()) Log::Error("Save photo: {}; the photo was not saved.", r.error);
  else Log::Error("Save photo: {}; the photo was saved only to {}.", r.error, fmt::join(r.paths, " and "));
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
