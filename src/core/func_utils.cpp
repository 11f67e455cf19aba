#include "core/func_utils.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "platform/core/run_reset.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"

namespace sp {

namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation.
// The reset drops the shared target, so the next TextureToRenderTexture call obtains a new one.
[[maybe_unused]] const bool kReset = RunReset::Add([] { FuncUtils::pauseRenderTexture = nullptr; });
}

namespace {

// Truncation toward zero that cannot overflow: NaN reads as 0, huge values stop at the int range.
int TruncToInt(double v) {
  // NaN has to be caught first: its comparisons below are false, so it would reach the cast, which
  // is undefined for a value int cannot hold. In range, 3.9 gives 3 and -3.9 gives -3.
  if (std::isnan(v)) return 0;
  if (v >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return int(v);
}

std::string TwoDigits(int v) { return v <= 9 ? fmt::format("0{}", v) : fmt::format("{}", v); }

constexpr std::array<const char*, 7> kDaysEn{"holiday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 7> kDaysCn{"休息日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};

// A texture read back from a blank target would be saved over the player's work, so no renderer means no texture.
bool RendererRunning(const char* what) {
  if (Graphics::available()) return true;
  Log::Error("FuncUtils::{} needs the renderer, and none is running; no texture was made.", what);
  return false;
}

}  // namespace

std::string FuncUtils::TimeToStr(double seconds) {
  // Fractions are dropped, not rounded: 75.9 seconds leaves 15.9 after fmod and 1.265 minutes,
  // which gives "00:01:15".
  const int ss = TruncToInt(std::fmod(seconds, 60.0));
  const int mm = TruncToInt(seconds / 60.0);
  return "00:" + TwoDigits(mm) + ":" + TwoDigits(ss);
}

// Day 0 is the rest day and 1 to 6 run from Monday to Saturday; a number outside the tables is
// logged and gives an empty string.
std::string FuncUtils::DayToStr(int day, bool isCN) {
  if (day < 0 || day >= int(kDaysEn.size())) {
    Log::Error("FuncUtils::DayToStr: day {} is outside 0 to 6.", day);
    return "";
  }
  return isCN ? kDaysCn[size_t(day)] : kDaysEn[size_t(day)];
}

std::shared_ptr<Texture> FuncUtils::CopyTexture2D(const std::shared_ptr<Texture>& sourceTexture) {
  if (!sourceTexture || sourceTexture->isDestroyed()) return nullptr;
  return sourceTexture->Copy();
}

std::shared_ptr<Texture> FuncUtils::CopyRenderTexture(const std::shared_ptr<RenderTexture>& sourceTexture) {
  if (!sourceTexture || sourceTexture->isDestroyed()) return nullptr;
  if (!RendererRunning("CopyRenderTexture")) return nullptr;
  const int w = sourceTexture->width(), h = sourceTexture->height();
  auto texture = Texture::Create(w, h);
  if (!texture) return nullptr;
  RenderTexture::setActive(sourceTexture);
  texture->ReadPixels(Rect{0, 0, float(w), float(h)}, 0, 0);
  texture->Apply();
  return texture;
}

std::shared_ptr<Texture> FuncUtils::TextureToTexture2D(const std::shared_ptr<TextureBase>& texture) {
  if (!texture || texture->isDestroyed()) return nullptr;
  if (!RendererRunning("TextureToTexture2D")) return nullptr;
  // Pixels already on the CPU are copied there: the same pixels through the GPU (upload, draw,
  // read back) cost a level's first frame tens of milliseconds per character skin.
  if (auto* source = dynamic_cast<const Texture*>(texture.get())) return source->Copy();
  const int w = texture->width(), h = texture->height();
  auto texture2D = Texture::Create(w, h);
  if (!texture2D) return nullptr;
  // Remembered so that the caller's active target can be put back. The return on a failed
  // GetTemporary needs no restore, because the active target has not been changed by then.
  auto previous = RenderTexture::active();
  auto temporary = RenderTexture::GetTemporary(w, h, 32);
  if (!temporary) return nullptr;
  Graphics::Blit(texture, temporary);
  RenderTexture::setActive(temporary);
  texture2D->ReadPixels(Rect{0, 0, float(w), float(h)}, 0, 0);
  texture2D->Apply();
  // Restored before the release, so the temporary target is not still active when it is given
  // back.
  RenderTexture::setActive(previous);
  RenderTexture::ReleaseTemporary(temporary);
  return texture2D;
}

// The result is the shared target itself, so a second call draws over what the first caller
// received. A caller that needs the picture for longer can take its own copy with
// CopyRenderTexture.
std::shared_ptr<RenderTexture> FuncUtils::TextureToRenderTexture(const std::shared_ptr<TextureBase>& texture) {
  if (!texture || texture->isDestroyed()) return nullptr;
  // Destroyed by someone else: a fresh one rather than blitting into nothing.
  if (!pauseRenderTexture || pauseRenderTexture->isDestroyed())
    pauseRenderTexture = RenderTexture::GetTemporary(texture->width(), texture->height());
  if (!pauseRenderTexture) return nullptr;
  Graphics::Blit(texture, pauseRenderTexture);
  return pauseRenderTexture;
}

std::shared_ptr<Texture> FuncUtils::CaptureCamera(Camera* camera, Rect rect) {
  if (!camera) {
    Log::Error("FuncUtils::CaptureCamera: there is no camera to capture; no texture was made.");
    return nullptr;
  }
  if (!RendererRunning("CaptureCamera")) return nullptr;
  auto previous = RenderTexture::active();
  // The camera is redirected only for this one render, and its own target, which may be null, is
  // put back below.
  auto cameraTarget = camera->targetTexture();
  auto rt = RenderTexture::GetTemporary(TruncToInt(rect.width), TruncToInt(rect.height), 32);
  if (!rt) return nullptr;
  RenderTexture::setActive(rt);
  camera->setTargetTexture(rt);
  camera->Render();
  auto screenShot = Texture::Create(rt->width(), rt->height());
  // A failed Create must not return here: the active target and the camera still have to be
  // restored and rt released, so null is passed on at the end.
  if (screenShot) {
    screenShot->ReadPixels(Rect{0, 0, float(rt->width()), float(rt->height())}, 0, 0);
    screenShot->Apply();
  }
  RenderTexture::setActive(previous);
  // A camera that already drew into a texture of its own keeps it.
  camera->setTargetTexture(cameraTarget);
  RenderTexture::ReleaseTemporary(rt);
  return screenShot;
}

}  // namespace sp
