#pragma once
// Undo of whole strokes across a level's canvases. Between strokes it keeps a copy of each watched
// canvas; when a stroke ends, only the rectangle the stroke changed is kept (its old pixels), so
// twenty small strokes cost little. Oldest strokes go first past the count or the memory cap.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/core/object.h"

namespace sp {

class PaintCanvas;
class Texture;

class StrokeHistory {
 public:
  static constexpr int kMaxStrokes = 20;
  static constexpr size_t kMaxBytes = size_t(32) << 20;

  // Canvases a stroke may land on; copies them now. Call between strokes.
  void Watch(const std::vector<PaintCanvas*>& canvases);
  bool Watching(const std::vector<PaintCanvas*>& canvases) const;
  // A stroke ended: what changed on the watched canvases becomes one entry carrying `tag`.
  // False when it changed nothing (a stroke that missed every canvas).
  bool EndStroke(int tag = 0);
  // Puts back the pixels of the last stroke; false when there is none.
  bool Undo();
  void Clear();  // forgets every stroke and the copies (the canvases were reset)

  int size() const { return int(m_strokes.size()); }
  size_t bytes() const { return m_bytes; }
  // Whether a kept stroke on `canvas`, or one dropped for room, carries `tag`.
  bool AnyTagged(const PaintCanvas* canvas, int tag) const;

 private:
  struct Patch {
    Ref<PaintCanvas> canvas{};
    int x{0}, y{0}, w{0}, h{0};
    std::vector<uint8_t> before{};  // RGBA8, row by row
  };
  struct Stroke {
    std::vector<Patch> patches{};
    int tag{0};
    size_t bytes{0};
  };
  struct Watched {
    Ref<PaintCanvas> canvas{};
    std::shared_ptr<Texture> texture{};
    std::vector<uint8_t> pixels{};
  };
  void Drop();
  void Resnap();

  std::vector<Watched> m_watched{};
  std::deque<Stroke> m_strokes{};
  size_t m_bytes{0};
  std::vector<std::pair<Ref<PaintCanvas>, int>> m_droppedTags{};
};

}  // namespace sp
