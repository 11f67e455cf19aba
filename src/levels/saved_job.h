#pragma once
// A level in progress, kept on disk while the app is in the background so that a start after the
// app was killed can offer to continue it: the level, the character, the step, the named choices
// and each canvas's pixels and labels.
//
// On disk it is one folder: a job file written last (its rename is the commit) and, for each
// canvas, a PNG and a label file whose names carry the job's generation, so a kill during a write
// leaves the previous job whole. A job that does not read back exactly (damaged, cut short, or from
// another version) is discarded with one warning, never offered.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sp {

class PaintCanvas;
class Texture;

struct SavedCanvas {
  std::string name{};
  int width{0};
  int height{0};
  std::vector<uint8_t> png{};     // the pixels, kept encoded: a job waiting to be continued holds no picture
  std::vector<uint8_t> labels{};  // one per texel, as PaintCanvas keeps them
};

struct SavedJob {
  static constexpr int kVersion = 1;

  int level{0};
  int playerIndex{0};
  int step{0};
  std::vector<std::pair<std::string, int>> choices{};  // names without spaces
  std::vector<SavedCanvas> canvases{};

  int Choice(const std::string& name, int otherwise) const;
  void SetChoice(const std::string& name, int value);
  // The canvas's first painted texture (encoded) and its labels; nothing for a canvas not paintable.
  void AddCanvas(const std::string& name, PaintCanvas* canvas);
  // Puts canvas `name` back pixel for pixel; false (and the canvas untouched) when it is missing or
  // its size no longer fits.
  bool RestoreCanvas(const std::string& name, PaintCanvas* canvas) const;

  static std::string Folder();                  // under the data directory
  static bool Write(const SavedJob& job);       // atomic; false (logged) when the disk refuses
  static std::optional<SavedJob> Read();        // nothing when there is none or it was discarded
  static void Discard();
};

}  // namespace sp
