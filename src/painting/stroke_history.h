#pragma once
// Undo of whole strokes on a level's canvases. A watched canvas records what each stroke's stamps
// are about to change; when a stroke ends, only what the stroke changed is kept (old pixels and
// labels, tile by tile), so twenty strokes cost little and no canvas is copied whole. Undo and
// reset act only on the canvases watched now: a goods put away keeps its strokes until it is shown
// again. Oldest strokes go first, across every canvas, past the count or the memory cap.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/paint/kept_tiles.h"

namespace sp {

class PaintCanvas;
class Texture;

class StrokeHistory {
 public:
  static constexpr int kMaxStrokes = 20;
  static constexpr size_t kMaxBytes = size_t(32) << 20;

  ~StrokeHistory();
  // Canvases a stroke may land on; they record changes from now on. Call between strokes.
  void Watch(const std::vector<PaintCanvas*>& canvases);
  bool Watching(const std::vector<PaintCanvas*>& canvases) const;
  // A stroke ended: what changed on the watched canvases becomes one entry.
  // False when it changed nothing (a stroke that missed every canvas).
  bool EndStroke();
  // Puts back the last stroke on a watched canvas; false when there is none.
  bool Undo();
  void Clear();  // forgets the strokes on the watched canvases (they were reset)

  int size() const { return int(m_strokes.size()); }  // strokes kept on every canvas
  size_t bytes() const { return m_bytes; }

 private:
  struct Patch {
    Ref<PaintCanvas> canvas{};
    std::vector<TexelBlock> before{};  // the changed rectangles as they were, at most one a tile
  };
  struct Stroke {
    std::vector<Patch> patches{};
    size_t bytes{0};
  };
  struct Watched {
    Ref<PaintCanvas> canvas{};
    std::shared_ptr<Texture> texture{};  // what it painted when watched; another one is not this history's
    int width{0}, height{0};
  };
  bool OnWatched(const Stroke& stroke) const;
  void Resnap();  // the watched canvases start recording afresh
  void Unwatch();

  std::vector<Watched> m_watched{};
  std::deque<Stroke> m_strokes{};
  size_t m_bytes{0};
};

}  // namespace sp
