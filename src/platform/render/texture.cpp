/*
 * Keeps a texture's RGBA pixels on the CPU only as long as they are needed. m_pixelState drives
 * it: a background decode starts as Pending and becomes Releasable, an upload turns Releasable
 * into Released (only the encoded bytes stay), and CPU access through Pixels() ends in Kept, where
 * the bytes are dropped and nothing frees the pixels behind the caller's back. State changes on
 * shared textures happen under one mutex common to all textures, with an atomic read first so the
 * usual case takes no lock. Pixel writes touch the CPU side only; Apply and ApplyRect record what
 * has to be uploaded.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "platform/core/check.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/gles_device.h"
#include "platform/render/image_decoder.h"
#include "platform/render/image_worker.h"
#include "platform/render/png_encoder.h"
#include "platform/render/render_texture.h"
#include "platform/storage/files.h"

namespace sp {

namespace {
// Clamps first so that 1.2 gives 255 instead of wrapping around in the byte. Rounds to nearest:
// 0.5 * 255 = 127.5 becomes 128.
uint8_t ToByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
Color ToColor(const uint8_t* p) { return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f); }
bool SizeAllowed(int w, int h, const char* what) {
  if (w <= 0 || h <= 0 || w > Texture::kMaxSize || h > Texture::kMaxSize) {
    Log::Error("{} of {} x {} refused: each side must be 1 to {} pixels.", what, w, h, Texture::kMaxSize);
    return false;
  }
  return true;
}
// Decodes only what the header says fits `maxSide` (and a texture), with the reason otherwise.
bool DecodeSized(std::span<const uint8_t> bytes, DecodedImage& img, std::string* why, int maxSide) {
  // The caller's limit can only tighten the texture limit: 4096 stays 4096, while 10000 is cut to
  // 8192.
  return ImageDecoder::Decode(bytes, img, why, std::min(maxSide, Texture::kMaxSize));
}
// Guards freeing and restoring pixels: the frame thread frees them, any thread may read them back.
std::mutex g_pixelMutex;
}  // namespace

std::shared_ptr<Texture> Texture::Create(int width, int height) {
  if (!SizeAllowed(width, height, "A texture")) return nullptr;
  auto t = std::make_shared<Texture>();
  t->m_width = width;
  t->m_height = height;
  t->m_pixels.assign(size_t(width) * size_t(height) * 4, 0);
  t->Apply();
  return t;
}

std::shared_ptr<Texture> Texture::Placeholder() {
  auto t = Create(8, 8);
  // Create has already marked the whole texture for upload, and nothing has been uploaded yet, so
  // the fill needs no Apply of its own.
  t->Fill(Color(1, 0, 1, 1));
  t->setFilterMode(FilterMode::Point);
  return t;
}

void Texture::PrepareForDraw() {
  if (GlesDevice* device = GlesDevice::current()) device->Prepare(*this);
}

std::shared_ptr<Texture> Texture::LoadAsset(const std::string& fullPath, std::string* error) {
  std::string why;
  auto bytes = Files::ReadBytes(fullPath, &why);
  DecodedImage img;
  // The order matters: bytes is dereferenced only once the read has succeeded, and either failing
  // step leaves its reason in why.
  if (!bytes || !DecodeSized(*bytes, img, &why, kAssetMaxSide)) {
    if (error) *error = why;
    return nullptr;
  }
  auto t = std::make_shared<Texture>();
  t->Adopt(img, std::make_shared<const std::vector<uint8_t>>(std::move(*bytes)));
  return t;
}

std::shared_ptr<Texture> Texture::Decode(std::span<const uint8_t> bytes, const std::string& what, int maxSide) {
  std::string why;
  DecodedImage img;
  if (!DecodeSized(bytes, img, &why, maxSide)) {
    Log::Error("The image \"{}\" could not be decoded: {}.", what, why);
    return nullptr;
  }
  auto t = std::make_shared<Texture>();
  // The span does not own its memory, so the bytes are copied; the texture may need them for
  // another decode long after the caller's buffer is gone.
  t->Adopt(img, std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end()));
  return t;
}

// Handover point between a texture and the worker decoding for it. Both hold it by shared_ptr, so
// either may let go first: a texture that is destroyed or overwritten just drops its reference and
// the worker finishes into an object nobody reads.
struct Texture::PendingDecode {
  std::mutex mutex;
  std::condition_variable finished;
  bool done{false};
  DecodedImage image{};
  std::shared_ptr<const std::vector<uint8_t>> encoded{};
  std::string error{};  // empty when the image is ready
  std::string what{};
};

std::shared_ptr<Texture> Texture::DecodeInBackground(int width, int height, ReadBytes read, std::string what) {
  if (!SizeAllowed(width, height, "A texture")) return nullptr;
  auto t = std::make_shared<Texture>();
  t->m_width = width;
  t->m_height = height;
  auto pending = std::make_shared<PendingDecode>();
  pending->what = std::move(what);
  t->m_pending = pending;
  t->m_pixelState.store(PixelState::Pending, std::memory_order_release);
  t->Apply();
  // The job captures the pending object and never the texture, so it does not keep the texture
  // alive or touch its fields. Reading and decoding run before the lock is taken, which keeps
  // ReadyToDraw's check of done short.
  ImageWorker::Post([pending, read = std::move(read), width, height] {
    std::string why;
    DecodedImage img;
    std::optional<std::vector<uint8_t>> bytes = read(&why);
    // The limit is the longer side, so the header check alone is not enough: for an expected 300 x
    // 200, a 300 x 300 image passes here and is refused by the exact comparison below.
    bool ok = bytes && ImageDecoder::Decode(*bytes, img, &why, std::max(width, height));
    if (ok && (img.width != width || img.height != height)) {
      why = fmt::format("it is {} x {} pixels, not the {} x {} expected", img.width, img.height, width, height);
      ok = false;
    }
    std::lock_guard lock(pending->mutex);
    if (ok) {
      pending->image = std::move(img);
      pending->encoded = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
    } else {
      // TakeDecoded treats an empty error as success, so a failure without a reason must still be
      // given some text.
      pending->error = why.empty() ? "it could not be read" : why;
    }
    pending->done = true;
    pending->finished.notify_all();
  });
  return t;
}

// The caller holds g_pixelMutex and the state is Pending. Moving m_pending into a local clears the
// member and keeps the mutex alive until the lock declared after it is released. Ends in
// Releasable on success, or Kept with transparent pixels on failure, as there are no bytes to
// decode again.
void Texture::TakeDecoded() const {
  std::shared_ptr<PendingDecode> pending = std::move(m_pending);
  std::unique_lock lock(pending->mutex);
  pending->finished.wait(lock, [&] { return pending->done; });
  if (pending->error.empty()) {
    m_pixels = std::move(pending->image.rgba);
    m_encoded = std::move(pending->encoded);
    m_pixelState.store(PixelState::Releasable, std::memory_order_release);
    return;
  }
  Log::Error("The image {} could not be loaded: {}; it shows transparent.", pending->what, pending->error);
  m_pixels.assign(size_t(m_width) * size_t(m_height) * 4, 0);
  m_pixelState.store(PixelState::Kept, std::memory_order_release);
}

bool Texture::ReadyToDraw() {
  if (m_pixelState.load(std::memory_order_acquire) != PixelState::Pending) return true;
  std::lock_guard lock(g_pixelMutex);
  // Checked again under the lock, since a CPU read on another thread may have taken the pixels in
  // between and left m_pending null.
  if (m_pixelState.load(std::memory_order_relaxed) != PixelState::Pending) return true;
  if (!Time::deterministic()) {
    // This lock must end with its block: TakeDecoded locks the same non-recursive mutex and would
    // otherwise deadlock.
    std::lock_guard pendingLock(m_pending->mutex);
    if (!m_pending->done) return false;
  }
  TakeDecoded();
  return true;
}

std::shared_ptr<Texture> Texture::FromImage(DecodedImage& img, std::shared_ptr<const std::vector<uint8_t>> encoded) {
  if (!SizeAllowed(img.width, img.height, "A decoded image")) return nullptr;
  auto t = std::make_shared<Texture>();
  t->Adopt(img, std::move(encoded));
  return t;
}

bool Texture::LoadImage(std::span<const uint8_t> bytes, int maxSide) {
  std::string why;
  DecodedImage img;
  if (!DecodeSized(bytes, img, &why, maxSide)) {
    Log::Error("An image could not be decoded into a texture: {}.", why);
    return false;
  }
  // The decode went into a local image, so a failure above leaves the texture as it was.
  Adopt(img, std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end()));
  return true;
}

// Also drops a background decode still under way, so its result cannot replace these pixels later,
// and makes a destroyed texture usable again. Without encoded bytes the state is Kept, because
// freed pixels could not be restored.
void Texture::Adopt(DecodedImage& img, std::shared_ptr<const std::vector<uint8_t>> encoded) {
  std::lock_guard lock(g_pixelMutex);
  m_width = img.width;
  m_height = img.height;
  m_pixels = std::move(img.rgba);
  m_encoded = std::move(encoded);
  m_pending.reset();
  m_pixelState.store(m_encoded ? PixelState::Releasable : PixelState::Kept, std::memory_order_release);
  m_destroyed = false;
  Apply();
}

void Texture::DecodeAgain(std::vector<uint8_t>& into) const {
  DecodedImage img;
  std::string why;
  // The size is compared too, since the rest of the class indexes the buffer by m_width and
  // m_height.
  if (ImageDecoder::Decode(*m_encoded, img, &why) && img.width == m_width && img.height == m_height) {
    into = std::move(img.rgba);
    return;
  }
  // The bytes decoded once already; failing now means memory ran out. Transparent, not a crash.
  Log::Error("A texture's pixels could not be decoded again ({}); it shows transparent.", why);
  into.assign(size_t(m_width) * size_t(m_height) * 4, 0);
}

// Passing true promises that the caller replaces the whole content: a pending decode is then
// abandoned rather than waited for, and released pixels are not decoded. Pixels still in memory
// are returned as they are, not cleared.
std::vector<uint8_t>& Texture::Pixels(bool overwritten) const {
  if (m_pixelState.load(std::memory_order_acquire) == PixelState::Kept) return m_pixels;
  std::lock_guard lock(g_pixelMutex);
  if (m_pixelState.load(std::memory_order_relaxed) == PixelState::Pending) {
    if (overwritten) {
      m_pending.reset();
      m_pixels.assign(size_t(m_width) * size_t(m_height) * 4, 0);
    } else {
      TakeDecoded();
    }
  }
  if (m_pixelState.load(std::memory_order_relaxed) == PixelState::Released) {
    if (overwritten) m_pixels.assign(size_t(m_width) * size_t(m_height) * 4, 0);
    else DecodeAgain(m_pixels);
  }
  // The caller may now write to the pixels, so the encoded bytes can no longer stand in for them.
  m_encoded.reset();
  m_pixelState.store(PixelState::Kept, std::memory_order_release);
  return m_pixels;
}

// Decodes into the caller's scratch buffer so the state stays Released and the memory goes away
// with that buffer. The returned pointer is valid only while its buffer is unchanged. A Pending
// texture has no pixels yet, so ReadyToDraw must have returned true first.
const uint8_t* Texture::PixelsForUpload(std::vector<uint8_t>& scratch) const {
  if (m_pixelState.load(std::memory_order_acquire) != PixelState::Released) return m_pixels.data();
  // A new GL context wants the texture again: decode for this upload only.
  std::lock_guard lock(g_pixelMutex);
  if (m_pixelState.load(std::memory_order_relaxed) != PixelState::Released) return m_pixels.data();
  DecodeAgain(scratch);
  return scratch.data();
}

void Texture::Uploaded() {
  if (m_pixelState.load(std::memory_order_acquire) != PixelState::Releasable) return;
  std::lock_guard lock(g_pixelMutex);
  // A CPU access may have turned the state to Kept since the first check; freeing then would pull
  // the buffer from under its user.
  if (m_pixelState.load(std::memory_order_relaxed) != PixelState::Releasable) return;
  std::vector<uint8_t>().swap(m_pixels);  // frees; assigning {} would keep the capacity
  m_pixelState.store(PixelState::Released, std::memory_order_release);
}

std::vector<uint8_t> Texture::EncodeToPNG() const {
  const auto& pixels = Pixels();
  if (pixels.empty()) return {};
  // Rows are stored bottom to top and PNG wants the top row first, hence the true for bottomUp.
  return PngEncoder::Encode(pixels.data(), m_width, m_height, true);
}

bool Texture::Reinitialize(int width, int height) {
  if (!SizeAllowed(width, height, "A texture")) return false;
  // Must come before the size changes: it drops the encoded bytes and any pending decode, both of
  // which belong to the old size.
  Pixels(true);  // the image bytes no longer describe it
  m_width = width;
  m_height = height;
  m_pixels.assign(size_t(width) * size_t(height) * 4, 0);
  m_fullUpload = true;
  Apply();
  return true;
}

std::shared_ptr<Texture> Texture::Copy() const {
  auto t = std::make_shared<Texture>();
  t->m_width = m_width;
  t->m_height = m_height;
  {
    // A copy of untouched image pixels shares their bytes and stays releasable.
    std::lock_guard lock(g_pixelMutex);
    // Works on the state directly instead of calling Pixels(), which would turn the source to Kept
    // and decode released pixels. A pending decode is waited for, so the copy never shares it.
    if (m_pixelState.load(std::memory_order_relaxed) == PixelState::Pending) TakeDecoded();
    const PixelState state = m_pixelState.load(std::memory_order_relaxed);
    if (state != PixelState::Released) t->m_pixels = m_pixels;
    t->m_encoded = m_encoded;
    t->m_pixelState.store(state, std::memory_order_relaxed);
  }
  t->m_filter = m_filter;
  t->m_wrap = m_wrap;
  t->Apply();
  return t;
}

Color Texture::GetPixel(int x, int y) const {
  const auto& pixels = Pixels();
  if (pixels.empty()) return Color(0, 0, 0, 0);
  x = std::clamp(x, 0, m_width - 1);
  y = std::clamp(y, 0, m_height - 1);
  return ToColor(pixels.data() + (size_t(y) * size_t(m_width) + size_t(x)) * 4);
}

void Texture::SetPixel(int x, int y, Color c) {
  // The bounds are tested first, so a write outside does not decode or pin the pixels. Pixels() is
  // empty after Destroy.
  if (x < 0 || y < 0 || x >= m_width || y >= m_height || Pixels().empty()) return;
  uint8_t* p = rawPixel(x, y);
  p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b), p[3] = ToByte(c.a);
}

Color Texture::GetPixelBilinear(float u, float v) const {
  if (Pixels().empty()) return Color(0, 0, 0, 0);
  // Pixel centres lie at half coordinates, hence the -0.5. With width 4 and u = 0.5, fx is 1.5, so
  // pixels 1 and 2 are mixed equally.
  const float fx = u * float(m_width) - 0.5f, fy = v * float(m_height) - 0.5f;
  const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
  const float tx = fx - float(x0), ty = fy - float(y0);
  auto at = [&](int x, int y) {
    if (m_wrap == WrapMode::Repeat) {
      // In C++ the remainder of a negative number is negative, so the width is added: x = -1 with
      // width 4 gives 3. In Clamp mode GetPixel does the limiting.
      x = ((x % m_width) + m_width) % m_width;
      y = ((y % m_height) + m_height) % m_height;
    }
    return GetPixel(x, y);
  };
  const Color a = glm::mix(at(x0, y0), at(x0 + 1, y0), tx);
  const Color b = glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
  return glm::mix(a, b, ty);
}

std::vector<Color> Texture::GetPixels() const { return GetPixels(0, 0, m_width, m_height); }

// Positions outside repeat the edge pixel, since GetPixel clamps: a 2 x 1 block at (-1, 0) returns
// pixel (0, 0) twice.
std::vector<Color> Texture::GetPixels(int x, int y, int w, int h) const {
  std::vector<Color> out;
  if (w <= 0 || h <= 0) return out;
  out.reserve(size_t(w) * size_t(h));
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.push_back(GetPixel(x + i, y + j));
  return out;
}

void Texture::SetPixels(const std::vector<Color>& pixels) { SetPixels(0, 0, m_width, m_height, pixels); }

void Texture::SetPixels(int x, int y, int w, int h, const std::vector<Color>& pixels) {
  // Surplus colours are ignored. Parts of the block outside the texture are skipped by SetPixel,
  // but still use up their place in the list.
  SP_CHECK(w > 0 && h > 0 && pixels.size() >= size_t(w) * size_t(h), , "SetPixels: {} colors given for a {} x {} block.", pixels.size(), w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) SetPixel(x + i, y + j, pixels[size_t(j) * size_t(w) + size_t(i)]);
}

std::vector<Color32> Texture::GetPixels32() const {
  std::vector<Color32> out(size_t(m_width) * size_t(m_height));
  const auto& pixels = Pixels();
  if (!out.empty()) std::memcpy(out.data(), pixels.data(), pixels.size());
  return out;
}

void Texture::SetPixels32(const std::vector<Color32>& pixels) {
  SP_CHECK(pixels.size() == size_t(m_width) * size_t(m_height), , "SetPixels32: {} colors given for a {} x {} texture.", pixels.size(), m_width,
           m_height);
  // The exact count was checked above, so the old content is fully replaced and need not be
  // decoded.
  auto& mine = Pixels(true);
  std::memcpy(mine.data(), pixels.data(), mine.size());
}

void Texture::Fill(Color c) {
  const uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  auto& pixels = Pixels(true);
  for (size_t i = 0; i < pixels.size(); i += 4) std::memcpy(&pixels[i], px, 4);
}

void Texture::Apply() {
  m_dirty = true;
  m_fullUpload = true;
}

// Grows one rectangle around all the changes: x 2 to 6, y 2 to 6 joined with x 10 to 12, y 0 to 2
// gives x 2 to 12, y 0 to 6. The far edges are exclusive. m_fullUpload is left alone, so an
// earlier Apply still holds.
void Texture::ApplyRect(int x, int y, int w, int h) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, m_width), y1 = std::min(y + h, m_height);
  if (x1 <= x0 || y1 <= y0) return;
  if (!m_dirty) {
    m_dirtyX0 = x0, m_dirtyY0 = y0, m_dirtyX1 = x1, m_dirtyY1 = y1;
  } else {
    m_dirtyX0 = std::min(m_dirtyX0, x0), m_dirtyY0 = std::min(m_dirtyY0, y0);
    m_dirtyX1 = std::max(m_dirtyX1, x1), m_dirtyY1 = std::max(m_dirtyY1, y1);
  }
  m_dirty = true;
}

bool Texture::ReadPixels(Rect source, int destX, int destY) {
  GlesDevice* device = GlesDevice::current();
  if (!device) {
    Log::Error("ReadPixels needs the renderer, and none is running.");
    return false;
  }
  return device->ReadPixels(RenderTexture::active().get(), source, *this, destX, destY);
}

void Texture::Destroy() {
  TextureBase::Destroy();
  std::lock_guard lock(g_pixelMutex);
  std::vector<uint8_t>().swap(m_pixels);  // frees; assigning {} would keep the capacity
  m_encoded.reset();
  m_pending.reset();
  // Kept with an empty buffer is the destroyed form: Pixels() returns at once without trying to
  // decode, and the pixel readers test for empty.
  m_pixelState.store(PixelState::Kept, std::memory_order_release);
}

}  // namespace sp
