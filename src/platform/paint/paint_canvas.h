#pragma once
// Paint on a model: sits beside its mesh or skinned mesh renderer and, for each of the renderer's
// materials, paints on a copy of the material's main texture, which the renderer's own material
// then draws. The copy is made when a material is first painted (or asked for); what the texture
// held then is the "loaded" state that erasing and ResetPaint bring back. If game code later puts
// another texture on the material, that one is copied and becomes the loaded state.
//
// Each painted texture has an island map, built when the canvas is created: a stamp changes only
// the island it hit, and where it reaches over a seam that is continuous on the model, the island
// on the far side at the matching place; other parts of the atlas stay untouched.
//
// Beside each painted texture lies a label map of the same size, one byte per texel: a stamp with a
// label writes it where it covers a texel at least half, an eraser writes 0 there, and what it
// counts is what the player painted with which brush.
//
// Every paint call returns whether it changed pixels; bad input paints nothing and warns once.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/paint/island_map.h"
#include "platform/paint/kept_tiles.h"
#include "platform/paint/paint_brush.h"
#include "platform/physics/mesh_surface.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace sp {

class Mesh;
class Renderer;

class PaintCanvas : public Component {
 public:
  // Where the ray hit: the hit's texture coordinate on a mesh collider of this object, or else the
  // surface point nearest to the hit point.
  bool Paint(const PaintBrush& brush, const RaycastHit& hit);
  // A point on the model's surface (within 1% of the model's size); false for points off it.
  bool PaintWorldPoint(const PaintBrush& brush, Vector3 worldPoint);
  bool PaintNearestSurfacePoint(const PaintBrush& brush, Vector3 worldPoint);
  // A texture coordinate in 0..1 of the first paintable material.
  bool PaintDirectUV(const PaintBrush& brush, Vector2 uv);

  bool erase() const { return m_erase; }
  void setErase(bool on) { m_erase = on; }  // the next paint call erases (restores the loaded pixels), then it drops
  void ResetPaint();                         // every painted texture back to its loaded pixels

  // The texture painted for material `index` (the one that material draws); nullptr when not paintable.
  std::shared_ptr<Texture> paintTexture(int index = 0);
  // The island map of material `index`; nullptr when not paintable.
  const IslandMap* islands(int index = 0);
  // The label map of material `index`, rows from the bottom, paintTexture(index)'s size; 0 is
  // unpainted. nullptr when not paintable. Labels go back to 0 with ResetPaint and with a new texture.
  const uint8_t* labels(int index = 0);
  // Writes a w x h block of pixels (RGBA8) and labels, row by row, at area into material `index` and
  // uploads it; false (nothing written) when the area is not inside the texture.
  bool PutPixels(PixelRect area, const uint8_t* pixels, const uint8_t* labels, int index = 0);
  std::array<uint32_t, 256> LabelCounts(int index = 0);  // texels per label; all 0 when not paintable
  // For undo: while on, every change to material `index` keeps what its texels held before it, and
  // TakeChanges hands back, tile by tile, the smallest rectangles changed since it was last called
  // (or recording began) with the pixels and labels they held then; none when nothing changed.
  // Off keeps nothing.
  void RecordChanges(bool on, int index = 0);  // on also starts over
  std::vector<TexelBlock> TakeChanges(int index = 0);
  // World width of a stamp of `brush` laid at this hit (on this object's mesh); 0 when unknown.
  float StampWorldSize(const PaintBrush& brush, const RaycastHit& hit);

 protected:
  void OnCreated() override;  // the island maps, so the first stroke does not pay for them

 private:
  struct Layer {
    std::shared_ptr<Material> material{};
    std::shared_ptr<Texture> texture{};
    int width{0}, height{0};        // the texture's size when the loaded state was taken
    KeptTiles loaded{};             // the loaded pixels of the tiles painted since, for erasing and reset
    KeptTiles changes{};            // while recording: what tiles held before the changes since TakeChanges
    bool recording{false};
    std::vector<uint8_t> labels{};  // one per texel, 0 at load
    IslandMap islands{};
    std::shared_ptr<Object::Life> islandsMesh{};  // what the map was built from
    uint64_t islandsVersion{0};
  };
  enum Warning : uint32_t {
    kNoRenderer = 1u << 0,
    kNoTexture = 1u << 1,
    kNoStamp = 1u << 2,
    kBadUv = 1u << 3,  // also texture coordinates of the mesh outside 0..1
    kNoSurface = 1u << 4,
    kNoUv = 1u << 5,
    kNoIslands = 1u << 6,
  };

  Renderer* renderer() const;
  const Mesh* restMesh(Renderer& r) const;  // the mesh as loaded (a skinned one unposed): what the islands are made of
  Layer* Prepare(int index);  // makes or remakes the paintable copy for that material
  static void Restart(Layer& layer);              // what the texture holds now is the loaded state
  static void BeforeChange(Layer& layer, PixelRect area);  // keeps what area holds, before it is written
  void RefreshIslands(Renderer& r, Layer& layer, int index, int width, int height);
  // triangle: the mesh triangle hit, or -1 to take the island under uv.
  bool Stamp(const PaintBrush& brush, int material, Vector2 uv, bool erase, int triangle);
  bool PaintSurfacePoint(const PaintBrush& brush, const RaycastHit& surface, bool erase);
  bool NearestSurface(Vector3 worldPoint, RaycastHit& hit, float& tolerance);
  int MaterialOfTriangle(const Mesh& mesh, int triangle) const;
  bool TakeErase();
  void WarnOnce(Warning w, const std::string& text);

  std::vector<Layer> m_layers{};
  std::vector<uint8_t> m_original{};  // an erased stamp's loaded pixels, reused
  MeshSurface m_surface{};  // for models without a mesh collider
  bool m_erase{false};
  uint32_t m_warned{0};
};

}  // namespace sp
