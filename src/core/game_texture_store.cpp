// Game's texture store: the character's painted skin and decoration images as PNG files.
#include <fmt/format.h>

#include <algorithm>

#include "core/game.h"
#include "platform/core/log.h"
#include "platform/render/image_decoder.h"
#include "platform/render/png_encoder.h"
#include "platform/render/texture.h"
#include "platform/storage/background_writes.h"
#include "platform/storage/files.h"
#include "platform/storage/preferences.h"

namespace sp {

namespace {
// One file per character, so a new save replaces the earlier one: character 2 has "Skin2.png" in
// SkinTextures.
std::string SkinPath(const std::string& savePath, int p) { return fmt::format("{}/SkinTextures/Skin{}.png", savePath, p); }
std::string DecorationPath(const std::string& savePath, const char* kind, int p) {
  return fmt::format("{}/DecorationTextures/{}{}.png", savePath, kind, p);
}
}  // namespace

// The size keys say what was saved, so a file in the image's place that claims anything else (a
// huge header, someone else's picture), is no regular file or is far too big to be that image is
// refused before it is decoded or even read in full. The decode itself runs off the frame thread.
// A save that changes the size also keeps the size before it ("Was" keys): the file is written
// after the keys, so until it lands the old image is still the player's look.
std::shared_ptr<Texture> Game::ReadTexture(const std::string& path, const std::string& dataName) const {
  BackgroundWrites::Wait(path);  // a look just saved reads as saved
  auto& prefs = Preferences::instance();
  const int width = prefs.GetInt(dataName + "Width", 0);
  const int height = prefs.GetInt(dataName + "Height", 0);
  if (height == 0 || width == 0 || !Files::Exists(path)) return nullptr;
  const int wasWidth = prefs.GetInt(dataName + "WasWidth", 0);
  const int wasHeight = prefs.GetInt(dataName + "WasHeight", 0);
  auto possible = [](int w, int h) { return w > 0 && h > 0 && w <= Texture::kMaxSize && h <= Texture::kMaxSize; };
  if (!possible(width, height)) {
    Log::Error("The saved image {} has a stored size of {} x {}, which no texture can have; the character keeps its default look.", path,
               width, height);
    return nullptr;
  }
  const bool hasWas = possible(wasWidth, wasHeight);
  const size_t maxBytes = std::max(PngEncoder::MaxBytes(width, height), hasWas ? PngEncoder::MaxBytes(wasWidth, wasHeight) : 0);
  constexpr size_t kHeaderBytes = 64;
  std::string why;
  const auto header = Files::ReadRegularFile(path, maxBytes, &why, kHeaderBytes);
  if (!header) {
    Log::Error("The saved image {} is not read: {}; the character keeps its default look.", path, why);
    return nullptr;
  }
  const auto claimed = ImageDecoder::ReadSize(*header);
  if (!claimed) {
    Log::Error("The saved image {} cannot be decoded: it is no PNG image; the character keeps its default look.", path);
    return nullptr;
  }
  const bool asSaved = claimed->width == width && claimed->height == height;
  const bool asBefore = hasWas && claimed->width == wasWidth && claimed->height == wasHeight;
  if (!asSaved && !asBefore) {
    Log::Error("The saved image {} claims {} x {} pixels, not the {} x {} saved; the character keeps its default look.", path, claimed->width,
               claimed->height, width, height);
    return nullptr;
  }
  return Texture::DecodeInBackground(
      claimed->width, claimed->height, [path, maxBytes](std::string* error) { return Files::ReadRegularFile(path, maxBytes, error); }, path);
}

// The pixels are taken at the end of the frame, as the player left them; the encode and the
// fsync'd write then run on a worker, so the save costs the frame only that copy.
Task Game::SaveTexture(std::string path, std::string dataName, std::shared_ptr<Texture> texture2D) {
  co_await EndOfFrame();
  if (!texture2D || texture2D->isDestroyed()) co_return;
  auto& prefs = Preferences::instance();
  const int width = texture2D->width();
  const int height = texture2D->height();
  std::vector<std::pair<std::string, int>> sizes{{dataName + "Width", width}, {dataName + "Height", height}};
  const int oldWidth = prefs.GetInt(dataName + "Width", 0), oldHeight = prefs.GetInt(dataName + "Height", 0);
  if (oldWidth > 0 && oldHeight > 0 && (oldWidth != width || oldHeight != height)) {
    sizes.emplace_back(dataName + "WasWidth", oldWidth);
    sizes.emplace_back(dataName + "WasHeight", oldHeight);
  }
  prefs.SetInts(sizes);  // one commit: a kill leaves both sizes or neither
  std::vector<uint8_t> pixels(texture2D->rawData(), texture2D->rawData() + texture2D->rawSize());
  texture2D->Destroy();
  texture2D.reset();
  BackgroundWrites::Post(path, [path, width, height, pixels = std::move(pixels)] {
    std::vector<uint8_t> png = PngEncoder::Encode(pixels.data(), width, height, true);
    if (png.empty()) Log::Error("The image for {} could not be encoded; the earlier save stays.", path);
    return png;
  });
}

// Path and data name are fixed when a save starts, so a change of character before the end of
// the frame does not redirect it.
void Game::StartSave(const std::string& path, const std::string& dataName, std::shared_ptr<Texture> texture) {
  // A null texture starts no task, so it leaves the earlier image in place and does not clear it.
  if (texture) StartTask(SaveTexture(path, dataName, std::move(texture)));
}

std::shared_ptr<Texture> Game::curSkinTexture() const {
  return ReadTexture(SkinPath(savePath, playerIndex), fmt::format("skinTexture{}", playerIndex));
}
void Game::setCurSkinTexture(std::shared_ptr<Texture> texture) {
  StartSave(SkinPath(savePath, playerIndex), fmt::format("skinTexture{}", playerIndex), std::move(texture));
}

// -1, also the default for a missing key, means nothing is worn; 0 is already a valid decoration.
int Game::curNeckDecorationIndex() const { return Preferences::instance().GetInt(fmt::format("neckDecorationIndex{}", playerIndex), -1); }
void Game::setCurNeckDecorationIndex(int index) { Preferences::instance().SetInt(fmt::format("neckDecorationIndex{}", playerIndex), index); }
int Game::curHeadDecorationIndex() const { return Preferences::instance().GetInt(fmt::format("headDecorationIndex{}", playerIndex), -1); }
void Game::setCurHeadDecorationIndex(int index) { Preferences::instance().SetInt(fmt::format("headDecorationIndex{}", playerIndex), index); }

std::shared_ptr<Texture> Game::curNeckDecorationTexture() const {
  // The index decides, not the file: an image from an earlier decoration may still be on disk
  // after it was taken off.
  if (curNeckDecorationIndex() < 0) return nullptr;
  return ReadTexture(DecorationPath(savePath, "Neck", playerIndex), fmt::format("neckDecorationTexture{}", playerIndex));
}
void Game::setCurNeckDecorationTexture(std::shared_ptr<Texture> texture) {
  StartSave(DecorationPath(savePath, "Neck", playerIndex), fmt::format("neckDecorationTexture{}", playerIndex), std::move(texture));
}

std::shared_ptr<Texture> Game::curHeadDecorationTexture() const {
  if (curHeadDecorationIndex() < 0) return nullptr;
  return ReadTexture(DecorationPath(savePath, "Head", playerIndex), fmt::format("headDecorationTexture{}", playerIndex));
}
void Game::setCurHeadDecorationTexture(std::shared_ptr<Texture> texture) {
  StartSave(DecorationPath(savePath, "Head", playerIndex), fmt::format("headDecorationTexture{}", playerIndex), std::move(texture));
}

// The index is stored during the call, the image at the end of the frame; until then a read
// returns the earlier image. With index -1 and a null texture the decoration comes off and its
// file stays.
void Game::SaveNeckDecoration(int index, std::shared_ptr<Texture> texture) {
  setCurNeckDecorationIndex(index);
  setCurNeckDecorationTexture(std::move(texture));
}

void Game::SaveHeadDecoration(int index, std::shared_ptr<Texture> texture) {
  setCurHeadDecorationIndex(index);
  setCurHeadDecorationTexture(std::move(texture));
}

}  // namespace sp
