/*
 * Turns the visible UI elements into one vertex array and a list of batches, then draws them.
 * Prepare fills both and can also report a signature of the frame and whether textures await
 * upload; Draw uploads new glyphs, issues the batches in order, and calls Prepare itself if that
 * has not been done since the last draw. Vertices are already in screen pixels, so elements with
 * different transforms can share a batch.
 */
#include "platform/ui/ui_renderer.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/frame_signature.h"
#include "platform/ui/canvas.h"
#include "platform/ui/freetype_font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_world.h"

namespace sp {

namespace {
uint32_t Pack(Color c) {
  // Rounds to the nearest byte, with red lowest: 0.5 becomes 128. The clamp keeps out-of-range
  // values from spilling into the neighbouring channel.
  auto b = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return b(c.r) | b(c.g) << 8 | b(c.b) << 16 | b(c.a) << 24;
}

// A draw costs each of its pixels a lookup per texture it can sample, and blending reads every
// pixel it writes: an element this large is worth a draw of its own, opaque ones without blending.
// Smaller ones share draws.
constexpr float kLargeShare = 1.0f / 16.0f;

}  // namespace

UiRenderer::~UiRenderer() {
  // Texture names belong to a device, so the atlas is deleted only while its device is the current
  // one.
  if (GlesDevice::current() == m_device) m_device->DeleteTexture(m_atlas);
}

bool UiRenderer::Prepare(int screenWidth, int screenHeight, std::vector<uint64_t>* signature, bool* uploads) {
  FreeTypeFont& font = FreeTypeFont::instance();
  if (!m_atlas && font.ok()) m_atlas = m_device->CreateAlphaTexture(FreeTypeFont::kAtlasSize, FreeTypeFont::kAtlasSize);
  m_vertices.clear();
  m_batches.clear();
  m_prepared = true;

  // One batch per run of elements that share the clip and need at most kPictures textures: glyphs
  // and plain rectangles join any batch, they sample the glyph atlas or nothing.
  const float largeArea = float(screenWidth) * float(screenHeight) * kLargeShare;
  std::vector<UiElement> elements;
  UiQuads quads;
  const bool hidden = UiWorld::instance().CollectShown(screenWidth, screenHeight, elements);
  for (const UiElement& e : elements) {
    quads.vertices.clear();
    quads.texture = nullptr;
    quads.alphaTexture = false;
    e.graphic->Populate(quads, e.pixelsPerUnit);
    if (quads.vertices.empty()) continue;
    if (quads.alphaTexture && !m_atlas) continue;
    TextureBase* texture = quads.alphaTexture ? nullptr : quads.texture;
    const RectTransform* rt = e.graphic->rectTransform();
    // On a 1080 x 1920 screen the limit is 129600 pixels, the area of a 360 x 360 square.
    const bool large = rt && rt->screenRect().width * rt->screenRect().height >= largeArea;
    const bool opaque = large && e.graphic->opaque();
    // Finds the slot already holding the texture or the first free one; slots fill from the front,
    // so no later slot can hold it.
    auto slot = [&](const Batch& b) {
      for (int i = 0; i < UiVertex::kPictures; ++i)
        if (!b.textures[i] || b.textures[i] == texture) return i;
      return -1;
    };
    Batch* b = m_batches.empty() ? nullptr : &m_batches.back();
    // Only the last batch is considered, as joining an earlier one would change the drawing order.
    // A large element neither joins nor is joined.
    const bool joins = b && !large && !b->large && e.clipped == b->clipped && (!e.clipped || e.clip == b->clip) && (!texture || slot(*b) >= 0);
    if (!joins) {
      Batch next;
      next.first = m_vertices.size();
      next.opaque = opaque;
      next.large = large;
      next.clipped = e.clipped;
      next.clip = e.clip;
      m_batches.push_back(next);
      b = &m_batches.back();
    }
    // Each vertex carries its source: a picture slot, the glyph atlas or plain color. This lets
    // mixed elements share one draw.
    float kind = quads.alphaTexture ? UiVertex::kGlyph : UiVertex::kPlain;
    if (texture) {
      const int i = slot(*b);
      b->textures[i] = texture;
      kind = float(i);
    }
    b->glyphs = b->glyphs || quads.alphaTexture;
    const Matrix4& m = e.graphic->transform().localToWorldMatrix();
    for (const auto& v : quads.vertices) {
      const Vector4 w = m * Vector4(v.position, 0, 1);
      m_vertices.push_back(UiVertex{Vector2(w), v.uv, Pack(v.color), kind});
    }
    b->count = m_vertices.size() - b->first;
  }

  // Checked after the loop because Populate may add glyphs to the atlas. The flag is only ever set
  // to true here, so the caller must clear it beforehand.
  if (uploads && (font.atlasDirty() || m_atlasFresh)) *uploads = true;
  if (signature) {
    std::vector<uint64_t>& sig = *signature;
    sig.push_back(m_batches.size());
    for (const Batch& b : m_batches) {
      AppendToSignature(sig, b.count);
      AppendToSignature(sig, b.opaque);
      AppendToSignature(sig, b.large);
      AppendToSignature(sig, b.clipped);
      AppendToSignature(sig, b.clip);
      for (TextureBase* t : b.textures) {
        AppendToSignature(sig, t);
        // Pending texture uploads are looked for only when a signature is requested as well.
        if (t && uploads && m_device->UploadPending(*t)) *uploads = true;
      }
    }
    for (const UiVertex& v : m_vertices) AppendToSignature(sig, v);
  }
  return hidden;
}

void UiRenderer::Draw(int screenWidth, int screenHeight) {
  if (!m_prepared) Prepare(screenWidth, screenHeight);
  m_prepared = false;
  GlesDevice& d = *m_device;
  FreeTypeFont& font = FreeTypeFont::instance();
  // Glyphs new this frame were rasterised while the texts were populated; they go up first.
  if (m_atlas && m_atlasFresh) {
    // A new texture needs the whole atlas, as the font may hold glyphs whose dirty area was
    // already cleared.
    m_atlasFresh = false;
    d.UploadAlpha(m_atlas, 0, 0, FreeTypeFont::kAtlasSize, FreeTypeFont::kAtlasSize, font.atlas().data(), FreeTypeFont::kAtlasSize);
    font.ClearDirty();
  } else if (m_atlas && font.atlasDirty()) {
    const glm::ivec2 lo = font.dirtyLo(), hi = font.dirtyHi();
    d.UploadAlpha(m_atlas, lo.x, lo.y, hi.x - lo.x, hi.y - lo.y, font.atlas().data(), FreeTypeFont::kAtlasSize);
    font.ClearDirty();
  }
  d.BeginUi(screenWidth, screenHeight);
  for (const Batch& b : m_batches) {
    d.SetScissor(b.clipped, b.clip);
    d.DrawUi(m_vertices.data() + b.first, b.count, b.textures, b.glyphs ? m_atlas : 0, !b.opaque);
  }
  d.SetScissor(false, Rect{});
}

}  // namespace sp
