#pragma once
// Shared conversions: clock and weekday texts, and texture copies that go through the GPU so they
// work for render textures too. Every texture returned is new and belongs to the caller, except
// TextureToRenderTexture's shared one. "none" in and out is nullptr.
#include <memory>
#include <string>

#include "platform/core/geometry.h"

namespace sp {

class Camera;
class RenderTexture;
class Texture;
class TextureBase;

class FuncUtils {
 public:
  // The shared target of TextureToRenderTexture: made on first use, sized by it, never released.
  static inline std::shared_ptr<RenderTexture> pauseRenderTexture{};

  static std::string TimeToStr(double seconds);     // "00:MM:SS"; minutes are not wrapped into hours
  static std::string DayToStr(int day, bool isCN);  // day 0 (holiday) to 6 (Saturday); "" and an error outside

  static std::shared_ptr<Texture> CopyTexture2D(const std::shared_ptr<Texture>& sourceTexture);
  // Leaves the source as the active render target, as a read of it would.
  static std::shared_ptr<Texture> CopyRenderTexture(const std::shared_ptr<RenderTexture>& sourceTexture);
  // Same size, RGBA8, read back through a temporary render texture; the active render target is kept.
  static std::shared_ptr<Texture> TextureToTexture2D(const std::shared_ptr<TextureBase>& texture);
  // Blits into pauseRenderTexture and returns it; its size is the first call's.
  static std::shared_ptr<RenderTexture> TextureToRenderTexture(const std::shared_ptr<TextureBase>& texture);
  // One render of the whole camera view at rect.width x rect.height (rect.x and rect.y are unused);
  // the active render target and the camera's own target are kept.
  static std::shared_ptr<Texture> CaptureCamera(Camera* camera, Rect rect);
};

}  // namespace sp
