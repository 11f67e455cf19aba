/*
 * Keeps undo data for strokes as rectangles of old pixels and labels, taken from the canvases
 * being watched. Watch starts the recording, EndStroke turns what was recorded into one entry, and
 * Undo writes the newest matching entry back. Each of these, like Clear, leaves the canvases
 * recording for the next stroke. The byte total equals the sum over the kept strokes, so every
 * path that adds or drops one must adjust it.
 */
#include "painting/stroke_history.h"

#include <algorithm>

#include "platform/paint/paint_canvas.h"
#include "platform/render/texture.h"

namespace sp {

namespace {
// Recording is switched on only when both a texture and labels exist; otherwise the texture ends
// up null and the size 0 by 0, which Watch takes as nothing to watch.
void Snap(PaintCanvas* c, std::shared_ptr<Texture>& texture, int& width, int& height) {
  texture = c ? c->paintTexture(0) : nullptr;
  if (texture && !c->labels(0)) texture.reset();
  width = texture ? texture->width() : 0;
  height = texture ? texture->height() : 0;
  if (texture) c->RecordChanges(true);
}
}  // namespace

StrokeHistory::~StrokeHistory() { Unwatch(); }

void StrokeHistory::Unwatch() {
  for (auto& w : m_watched)
    if (PaintCanvas* c = w.canvas.get()) c->RecordChanges(false);
  m_watched.clear();
}

void StrokeHistory::Watch(const std::vector<PaintCanvas*>& canvases) {
  Unwatch();
  for (PaintCanvas* c : canvases) {
    if (!c) continue;
    Watched w;
    w.canvas = c;
    Snap(c, w.texture, w.width, w.height);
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
  for (auto& w : m_watched) Snap(w.canvas.get(), w.texture, w.width, w.height);
}

bool StrokeHistory::EndStroke() {
  Stroke stroke;
  for (auto& w : m_watched) {
    PaintCanvas* c = w.canvas.get();
    std::shared_ptr<Texture> t = c ? c->paintTexture(0) : nullptr;
    const uint8_t* labels = t ? c->labels(0) : nullptr;
    // A canvas whose texture was replaced or resized since the last snap adds nothing to this
    // stroke; the Resnap below adopts its present texture for the next one.
    if (!t || !labels || t != w.texture || t->width() != w.width || t->height() != w.height) continue;
    Patch p;
    p.canvas = c;
    p.before = c->TakeChanges(0);
    if (p.before.empty()) continue;
    for (const TexelBlock& b : p.before) stroke.bytes += b.pixels.size() + b.labels.size();
    stroke.patches.push_back(std::move(p));
  }
  // Runs before the empty check, so a stroke that missed also starts the next one from a fresh
  // snap.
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
  // A reverse iterator's base() points one element further on. With strokes A, B, C and it at B,
  // it.base() is C, while std::next(it).base() is B, the one to erase.
  m_strokes.erase(std::next(it).base());
  m_bytes -= s.bytes;
  for (auto& p : s.patches)
    if (PaintCanvas* c = p.canvas.get())
      for (const TexelBlock& b : p.before) c->PutPixels(b.area, b.pixels.data(), b.labels.data(), 0);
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
