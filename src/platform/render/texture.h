#pragma once
// A 2D texture: 8-bit RGBA pixels on the CPU and a copy on the GPU. Rows run bottom to top, so
// pixel (0, 0) is the bottom-left corner and texture coordinate (u, v) is pixel (u * width, v * height).
// Pixel changes reach the GPU at Apply / ApplyRect (only the changed rectangle is uploaded).
// A texture decoded from image bytes that nothing reads on the CPU keeps only those bytes once it is
// on the GPU; the first CPU access decodes the pixels again and keeps them from then on.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/core/math.h"
#include "platform/render/texture_base.h"

namespace sp {

struct DecodedImage;

struct Color32 {
  uint8_t r{0};
  uint8_t g{0};
  uint8_t b{0};
  uint8_t a{0};
  bool operator==(const Color32&) const = default;
};

class Texture : public TextureBase {
 public:
  static constexpr int kMaxSize = 8192;
  static constexpr int kAssetMaxSide = 4096;  // scene and model images over this a side are refused by their header

  // Transparent black pixels. nullptr (and an error in the log) for a size of 0 or above kMaxSize.
  static std::shared_ptr<Texture> Create(int width, int height);
  // A PNG or JPEG file; nullptr and the reason when it is missing, does not decode or claims over
  // kAssetMaxSide pixels a side.
  static std::shared_ptr<Texture> LoadAsset(const std::string& fullPath, std::string* error);
  // PNG or JPEG bytes; nullptr (and an error naming `what`) when they do not decode or their header
  // claims over `maxSide` pixels a side.
  static std::shared_ptr<Texture> Decode(std::span<const uint8_t> bytes, const std::string& what, int maxSide = kAssetMaxSide);
  // A texture of width x height at once, whose bytes `read` fetches and a background thread decodes,
  // one large image at a time. It draws white until they are ready (a deterministic run waits for them
  // at its first draw) and a CPU read waits for them. Bytes that fail to read, decode or match the size
  // leave it transparent, with an error naming `what`.
  using ReadBytes = std::function<std::optional<std::vector<uint8_t>>(std::string* error)>;
  static std::shared_ptr<Texture> DecodeInBackground(int width, int height, ReadBytes read, std::string what);
  static std::shared_ptr<Texture> Placeholder();  // 8 x 8 magenta, a fresh one per call
  // Takes an image decoded elsewhere (a worker thread), pixels moved, not copied. Given the bytes it
  // was decoded from, the pixels are freed once uploaded and decoded again when read.
  static std::shared_ptr<Texture> FromImage(DecodedImage& img, std::shared_ptr<const std::vector<uint8_t>> encoded = nullptr);
  // Uploads the pixels now instead of at the first draw (frame thread; nothing without a renderer).
  void PrepareForDraw();

  // Replaces size and pixels; false (unchanged) when it does not decode or its header claims over `maxSide`.
  bool LoadImage(std::span<const uint8_t> bytes, int maxSide = kMaxSize);
  std::vector<uint8_t> EncodeToPNG() const;        // standard PNG; empty on failure
  bool Reinitialize(int width, int height);        // new size, transparent pixels; refuses like Create
  std::shared_ptr<Texture> Copy() const;           // same size and pixels, a new GPU copy

  Color GetPixel(int x, int y) const;  // clamped to the edges
  void SetPixel(int x, int y, Color c);  // ignored outside
  Color GetPixelBilinear(float u, float v) const;
  std::vector<Color> GetPixels() const;  // row by row from the bottom
  std::vector<Color> GetPixels(int x, int y, int w, int h) const;
  void SetPixels(const std::vector<Color>& pixels);  // width * height of them
  void SetPixels(int x, int y, int w, int h, const std::vector<Color>& pixels);
  std::vector<Color32> GetPixels32() const;
  void SetPixels32(const std::vector<Color32>& pixels);
  void Fill(Color c);

  // Raw RGBA8 access for tight loops (painting); call ApplyRect for what was changed.
  uint8_t* rawData() { return Pixels().data(); }
  const uint8_t* rawData() const { return Pixels().data(); }
  size_t rawSize() const { return Pixels().size(); }
  uint8_t* rawPixel(int x, int y) { return Pixels().data() + (size_t(y) * size_t(m_width) + size_t(x)) * 4; }
  // True while the pixels live only on the GPU (and as image bytes).
  bool pixelsReleased() const { return m_pixelState.load(std::memory_order_acquire) == PixelState::Released; }

  void Apply();                               // the whole texture goes to the GPU before it is next drawn
  void ApplyRect(int x, int y, int w, int h);  // only this rectangle (clipped) goes
  // Copies `source` of the active render target (RenderTexture::active(), or the screen) into the
  // pixels at (destX, destY). Needs the renderer; call Apply afterwards to see it on the GPU.
  bool ReadPixels(Rect source, int destX, int destY);

  void Destroy() override;

 private:
  friend class GlesDevice;
  struct PendingDecode;
  // Pending: a background decode is making the pixels; Releasable once they came from it.
  enum class PixelState : uint8_t { Kept, Releasable, Released, Pending };
  bool ReadyToDraw();        // false while the background decode runs (deterministic runs wait for it)
  void TakeDecoded() const;  // under the pixel lock: waits for the background decode and takes its pixels
  void Adopt(DecodedImage& img, std::shared_ptr<const std::vector<uint8_t>> encoded);  // takes its size and pixels
  // The pixels for a CPU access: decoded again if they were released (sized but not decoded when the
  // caller overwrites them all), and kept from then on.
  std::vector<uint8_t>& Pixels(bool overwritten = false) const;
  void DecodeAgain(std::vector<uint8_t>& into) const;  // from the image bytes; transparent if that fails
  // The GPU's full upload: the pixels to send, and afterwards whether they may be freed.
  const uint8_t* PixelsForUpload(std::vector<uint8_t>& scratch) const;
  void Uploaded();
  mutable std::vector<uint8_t> m_pixels{};
  // The image bytes the pixels came from, while nothing has touched the pixels on the CPU.
  mutable std::shared_ptr<const std::vector<uint8_t>> m_encoded{};
  mutable std::atomic<PixelState> m_pixelState{PixelState::Kept};
  mutable std::shared_ptr<PendingDecode> m_pending{};
  // Pending upload: a rectangle grown by each ApplyRect, cleared once uploaded.
  bool m_dirty{false};
  int m_dirtyX0{0};
  int m_dirtyY0{0};
  int m_dirtyX1{0};
  int m_dirtyY1{0};
  bool m_fullUpload{true};
};

}  // namespace sp
