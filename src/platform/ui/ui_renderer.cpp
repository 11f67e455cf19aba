/*
 * Draws the UI in as few batches as the drawing order allows. Draw takes each canvas's elements
 * from UiWorld, has every graphic fill a list of quads, moves the vertices to world space and
 * appends them to the current batch. The batch is flushed when texture, kind or clip changes, and
 * once more at the end.
 */
#include "platform/ui/ui_renderer.h"

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/gles_device.h"
#include "platform/ui/canvas.h"
#include "platform/ui/freetype_font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_world.h"

namespace sp {

namespace {
// Rounds each channel to 0..255 and puts red in the lowest byte, alpha in the highest. A channel
// of 0.5 gives 127.5 + 0.5 = 128.
uint32_t Pack(Color c) {
  auto b = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return b(c.r) | b(c.g) << 8 | b(c.b) << 16 | b(c.a) << 24;
}
}  // namespace

UiRenderer::~UiRenderer() {
  // A GL texture name means something only in its own context, so it is deleted only while this
  // device is the current one.
  if (GlesDevice::current() == m_device) m_device->DeleteTexture(m_atlas);
}

void UiRenderer::Draw(int screenWidth, int screenHeight) {
  GlesDevice& d = *m_device;
  FreeTypeFont& font = FreeTypeFont::instance();
  // Created once the font is ready; until then the loop below skips alpha-textured elements.
  if (!m_atlas && font.ok()) m_atlas = d.CreateAlphaTexture(FreeTypeFont::kAtlasSize, FreeTypeFont::kAtlasSize);
  d.BeginUi(screenWidth, screenHeight);

  std::vector<UiVertex> batch;
  TextureBase* batchTexture = nullptr;
  bool batchAlpha = false;
  bool batchClipped = false;
  Rect batchClip{};
  auto flush = [&] {
    if (batch.empty()) return;
    // New glyphs are rasterised while texts are populated; they go up before the texts are drawn.
    if (batchAlpha && (font.atlasDirty() || m_atlasFresh)) {
      m_atlasFresh = false;
      d.UploadAlpha(m_atlas, 0, 0, FreeTypeFont::kAtlasSize, FreeTypeFont::kAtlasSize, font.atlas().data(), FreeTypeFont::kAtlasSize);
      font.ClearDirty();
    }
    d.SetScissor(batchClipped, batchClip);
    if (batchAlpha) d.DrawUiAlpha(batch, m_atlas);
    else d.DrawUi(batch, batchTexture, false);
    batch.clear();
  };

  std::vector<UiElement> elements;
  UiQuads quads;
  for (Canvas* canvas : UiWorld::instance().SortedCanvases()) {
    elements.clear();
    UiWorld::Collect(*canvas, elements);
    const float ppu = canvas->scaleFactor();
    for (const UiElement& e : elements) {
      quads.vertices.clear();
      quads.texture = nullptr;
      quads.alphaTexture = false;
      e.graphic->Populate(quads, ppu);
      if (quads.vertices.empty()) continue;
      if (quads.alphaTexture && !m_atlas) continue;
      // Only neighbours can share a batch, since reordering would change what lies on top. Alpha
      // quads all use the one atlas, so their texture pointer isn't compared.
      const bool same = quads.alphaTexture == batchAlpha && (quads.alphaTexture || quads.texture == batchTexture) && e.clipped == batchClipped &&
                        (!e.clipped || e.clip == batchClip);
      if (!same) {
        flush();
        batchTexture = quads.texture;
        batchAlpha = quads.alphaTexture;
        batchClipped = e.clipped;
        batchClip = e.clip;
      }
      const Matrix4& m = e.graphic->transform().localToWorldMatrix();
      for (const auto& v : quads.vertices) {
        const Vector4 w = m * Vector4(v.position, 0, 1);
        batch.push_back(UiVertex{Vector2(w), v.uv, Pack(v.color)});
      }
    }
  }
  flush();
  // Turns clipping off again, so the last batch's scissor doesn't carry over to later drawing.
  d.SetScissor(false, Rect{});
}

}  // namespace sp
