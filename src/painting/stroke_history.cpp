#include "painting/stroke_history.h"

#include <algorithm>
#include <cstring>

#include "platform/paint/paint_canvas.h"
#include "platform/render/texture.h"

namespace sp {

namespace {
void Snap(PaintCanvas* c, std::shared_ptr<Texture>& texture, std::vector<uint8_t>& pixels, std::vector<uint8_t>& labels) {
  texture = c ? c->paintTexture(0) : nullptr;
  const uint8_t* l = texture ? c->labels(0) : nullptr;
  if (!texture || !l) {
    texture.reset();
    pixels.clear();
    labels.clear();
    return;
  }
  pixels.assign(texture->rawData(), texture->rawData() + texture->rawSize());
  labels.assign(l, l + size_t(texture->width()) * size_t(texture->height()));
}

// Copies a w x h rectangle at (x, y) out of a width-wide image of `bytes` per texel.
std::vector<uint8_t> CopyRect(const uint8_t* image, int width, int bytes, int x, int y, int w, int h) {
  std::vector<uint8_t> out(size_t(w) * size_t(h) * size_t(bytes));
  for (int r = 0; r < h; ++r)
    std::memcpy(out.data() + size_t(r) * size_t(w) * size_t(bytes), image + (size_t(y + r) * size_t(width) + size_t(x)) * size_t(bytes),
                size_t(w) * size_t(bytes));
  return out;
}

void PasteRect(uint8_t* image, int width, int bytes, int x, int y, int w, int h, const std::vector<uint8_t>& from) {
  for (int r = 0; r < h; ++r)
    std::memcpy(image + (size_t(y + r) * size_t(width) + size_t(x)) * size_t(bytes), from.data() + size_t(r) * size_t(w) * size_t(bytes),
                size_t(w) * size_t(bytes));
}
}  // namespace

void StrokeHistory::Watch(const std::vector<PaintCanvas*>& canvases) {
  m_watched.clear();
  for (PaintCanvas* c : canvases) {
    if (!c) continue;
    Watched w;
    w.canvas = c;
    Snap(c, w.texture, w.pixels, w.labels);
    if (w.texture) m_watched.push_back(std::move(w));
  }
}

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
  for (auto& w : m_watched) Snap(w.canvas.get(), w.texture, w.pixels, w.labels);
}

bool StrokeHistory::EndStroke() {
  Stroke stroke;
  for (auto& w : m_watched) {
    PaintCanvas* c = w.canvas.get();
    std::shared_ptr<Texture> t = c ? c->paintTexture(0) : nullptr;
    const uint8_t* labels = t ? c->labels(0) : nullptr;
    if (!t || !labels || t != w.texture || t->rawSize() != w.pixels.size()) continue;
    const int width = t->width(), height = t->height();
    const uint8_t* now = t->rawData();
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
      const size_t row = size_t(y) * size_t(width);
      const bool pixelsSame = std::memcmp(now + row * 4, w.pixels.data() + row * 4, size_t(width) * 4) == 0;
      const bool labelsSame = std::memcmp(labels + row, w.labels.data() + row, size_t(width)) == 0;
      if (pixelsSame && labelsSame) continue;
      y0 = std::min(y0, y), y1 = y;
      for (int x = 0; x < width; ++x) {
        const size_t i = row + size_t(x);
        if (labels[i] != w.labels[i] || std::memcmp(now + i * 4, w.pixels.data() + i * 4, 4) != 0) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
        }
      }
    }
    if (x1 < 0) continue;
    Patch p;
    p.canvas = c;
    p.x = x0, p.y = y0, p.w = x1 - x0 + 1, p.h = y1 - y0 + 1;
    p.before = CopyRect(w.pixels.data(), width, 4, p.x, p.y, p.w, p.h);
    p.labelsBefore = CopyRect(w.labels.data(), width, 1, p.x, p.y, p.w, p.h);
    stroke.bytes += p.before.size() + p.labelsBefore.size();
    stroke.patches.push_back(std::move(p));
  }
  Resnap();
  if (stroke.patches.empty()) return false;
  m_bytes += stroke.bytes;
  m_strokes.push_back(std::move(stroke));
  while (!m_strokes.empty() && (int(m_strokes.size()) > kMaxStrokes || m_bytes > kMaxBytes)) {
    m_bytes -= m_strokes.front().bytes;
    m_strokes.pop_front();
  }
  return true;
}

bool StrokeHistory::OnWatched(const Stroke& stroke) const {
  for (auto& p : stroke.patches)
    for (auto& w : m_watched)
      if (p.canvas.get() == w.canvas.get()) return true;
  return false;
}

bool StrokeHistory::Undo() {
  auto it = std::find_if(m_strokes.rbegin(), m_strokes.rend(), [this](const Stroke& s) { return OnWatched(s); });
  if (it == m_strokes.rend()) return false;
  Stroke s = std::move(*it);
  m_strokes.erase(std::next(it).base());
  m_bytes -= s.bytes;
  for (auto& p : s.patches) {
    PaintCanvas* c = p.canvas.get();
    std::shared_ptr<Texture> t = c ? c->paintTexture(0) : nullptr;
    uint8_t* labels = t ? c->mutableLabels(0) : nullptr;
    if (!t || !labels || p.x + p.w > t->width() || p.y + p.h > t->height()) continue;
    PasteRect(t->rawData(), t->width(), 4, p.x, p.y, p.w, p.h, p.before);
    PasteRect(labels, t->width(), 1, p.x, p.y, p.w, p.h, p.labelsBefore);
    t->ApplyRect(p.x, p.y, p.w, p.h);
  }
  Resnap();
  return true;
}

void StrokeHistory::Clear() {
  std::erase_if(m_strokes, [this](const Stroke& s) {
    if (!OnWatched(s)) return false;
    m_bytes -= s.bytes;
    return true;
  });
  Resnap();
}

}  // namespace sp
