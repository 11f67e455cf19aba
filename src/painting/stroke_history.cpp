/*
 * Keeps undo steps as the rectangles each stroke changed, not as whole textures. Watch copies the
 * pixels of every canvas's texture 0; EndStroke compares the live pixels with that copy, stores
 * the old contents of the changed box and takes a new copy. Undo writes the newest stroke's boxes
 * back. Pixels changed by other means count towards the next stroke unless Resnap runs first.
 */
#include "painting/stroke_history.h"

#include <algorithm>
#include <cstring>

#include "platform/paint/paint_canvas.h"
#include "platform/render/texture.h"

namespace sp {

void StrokeHistory::Watch(const std::vector<PaintCanvas*>& canvases) {
  m_watched.clear();
  for (PaintCanvas* c : canvases) {
    if (!c) continue;
    Watched w;
    w.canvas = c;
    w.texture = c->paintTexture(0);
    if (!w.texture) continue;
    w.pixels.assign(w.texture->rawData(), w.texture->rawData() + w.texture->rawSize());
    m_watched.push_back(std::move(w));
  }
}

// Order matters and nulls are skipped, as in Watch: after watching A and B, the list A, null, B
// matches but B, A does not.
bool StrokeHistory::Watching(const std::vector<PaintCanvas*>& canvases) const {
  size_t n = 0;
  for (PaintCanvas* c : canvases) {
    if (!c) continue;
    if (n >= m_watched.size() || m_watched[n].canvas.get() != c) return false;
    ++n;
  }
  return n == m_watched.size();
}

void StrokeHistory::Resnap() {
  for (auto& w : m_watched) {
    PaintCanvas* c = w.canvas.get();
    w.texture = c ? c->paintTexture(0) : nullptr;
    if (w.texture) w.pixels.assign(w.texture->rawData(), w.texture->rawData() + w.texture->rawSize());
    else w.pixels.clear();
  }
}

bool StrokeHistory::EndStroke(int tag) {
  Stroke stroke;
  stroke.tag = tag;
  for (auto& w : m_watched) {
    PaintCanvas* c = w.canvas.get();
    std::shared_ptr<Texture> t = c ? c->paintTexture(0) : nullptr;
    // Pixels of a replaced or resized texture cannot be compared with the copy, so this canvas
    // adds no patch; Resnap below adopts the new texture.
    if (!t || t != w.texture || t->rawSize() != w.pixels.size()) continue;
    const int width = t->width(), height = t->height();
    const uint8_t* now = t->rawData();
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
      const size_t row = size_t(y) * size_t(width) * 4;
      // Comparing whole rows first limits the per-pixel scan to rows that changed.
      if (std::memcmp(now + row, w.pixels.data() + row, size_t(width) * 4) == 0) continue;
      y0 = std::min(y0, y), y1 = y;
      for (int x = 0; x < width; ++x)
        if (std::memcmp(now + row + size_t(x) * 4, w.pixels.data() + row + size_t(x) * 4, 4) != 0) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
        }
    }
    if (x1 < 0) continue;
    Patch p;
    p.canvas = c;
    // Both ends are inclusive, hence the + 1: changes at x = 10 and x = 14 give a width of 5.
    p.x = x0, p.y = y0, p.w = x1 - x0 + 1, p.h = y1 - y0 + 1;
    p.before.resize(size_t(p.w) * size_t(p.h) * 4);
    for (int y = 0; y < p.h; ++y)
      std::memcpy(p.before.data() + size_t(y) * size_t(p.w) * 4, w.pixels.data() + (size_t(y0 + y) * size_t(width) + size_t(x0)) * 4, size_t(p.w) * 4);
    stroke.bytes += p.before.size();
    stroke.patches.push_back(std::move(p));
  }
  Resnap();
  if (stroke.patches.empty()) return false;
  m_bytes += stroke.bytes;
  m_strokes.push_back(std::move(stroke));
  while (!m_strokes.empty() && (int(m_strokes.size()) > kMaxStrokes || m_bytes > kMaxBytes)) Drop();
  return true;
}

// The paint of a dropped stroke stays on the canvas though it can no longer be undone, so its tag
// is kept for AnyTagged.
void StrokeHistory::Drop() {
  Stroke& s = m_strokes.front();
  if (s.tag)
    for (auto& p : s.patches) m_droppedTags.emplace_back(p.canvas, s.tag);
  m_bytes -= s.bytes;
  m_strokes.pop_front();
}

bool StrokeHistory::Undo() {
  if (m_strokes.empty()) return false;
  Stroke s = std::move(m_strokes.back());
  m_strokes.pop_back();
  m_bytes -= s.bytes;
  for (auto& p : s.patches) {
    PaintCanvas* c = p.canvas.get();
    std::shared_ptr<Texture> t = c ? c->paintTexture(0) : nullptr;
    // A patch that no longer fits would write outside the texture. It is skipped, but the stroke
    // is still used up.
    if (!t || p.x + p.w > t->width() || p.y + p.h > t->height()) continue;
    for (int y = 0; y < p.h; ++y)
      std::memcpy(t->rawPixel(p.x, p.y + y), p.before.data() + size_t(y) * size_t(p.w) * 4, size_t(p.w) * 4);
    t->ApplyRect(p.x, p.y, p.w, p.h);
  }
  // Otherwise the next EndStroke would see the restored pixels as new paint.
  Resnap();
  return true;
}

void StrokeHistory::Clear() {
  m_strokes.clear();
  m_bytes = 0;
  m_droppedTags.clear();
  Resnap();
}

// Tags are bit masks: a stroke tagged 3 matches a query for 1 or for 2. Undone strokes no longer
// count.
bool StrokeHistory::AnyTagged(const PaintCanvas* canvas, int tag) const {
  for (auto& s : m_strokes)
    if (s.tag & tag)
      for (auto& p : s.patches)
        if (p.canvas.get() == canvas) return true;
  for (auto& [c, t] : m_droppedTags)
    if (c.get() == canvas && (t & tag)) return true;
  return false;
}

}  // namespace sp
