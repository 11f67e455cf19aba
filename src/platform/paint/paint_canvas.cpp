/*
 * Paints brush stamps into a model's own copy of its texture, and can erase, record and reset
 * them. The paint calls find a surface point and its triangle; Stamp turns these into texels on
 * one island of the atlas and on those across nearby seams. Prepare makes a layer ready and starts
 * it over when its texture is replaced or resized. Stamp and PutPixels call BeforeChange ahead of
 * their writes, which saves the old texels twice: `loaded` serves erasing and resetting, `changes`
 * serves recording.
 */
#include "platform/paint/paint_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/paint/stamp_blend.h"
#include "platform/paint/stamp_mask.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace sp {

namespace {
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

// Each kind of warning is one bit in m_warned, so a kind is logged once per canvas. Different
// texts that share a kind, as with kBadUv, silence each other after the first.
void PaintCanvas::WarnOnce(Warning w, const std::string& text) {
  if (m_warned & w) return;
  m_warned |= w;
  Log::Warning("PaintCanvas on \"{}\": {}", sceneObject().path(), text);
}

// The erase request holds for one paint call. The public paint calls take it before any early
// return, so a call that paints nothing still uses it up.
bool PaintCanvas::TakeErase() {
  const bool e = m_erase;
  m_erase = false;
  return e;
}

Renderer* PaintCanvas::renderer() const { return GetComponent<Renderer>(); }

// Islands are built from and compared against this mesh; for a skinned renderer that is the shared
// mesh, not what drawnMesh() gives.
const Mesh* PaintCanvas::restMesh(Renderer& r) const {
  if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&r)) return skinned->sharedMesh().get();
  return r.drawnMesh();
}

// Starts the island maps early, so the first paint has less to wait for. No texture is copied yet;
// Prepare does that when a layer is first needed.
void PaintCanvas::OnCreated() {
  Renderer* r = renderer();
  if (!r) return;
  const auto& shared = r->sharedMaterials();
  if (m_layers.size() < shared.size()) m_layers.resize(shared.size());
  for (size_t i = 0; i < shared.size(); ++i) {
    auto texture = shared[i] ? std::dynamic_pointer_cast<Texture>(shared[i]->mainTexture()) : nullptr;
    if (texture && texture->width() > 0 && texture->height() > 0) RefreshIslands(*r, m_layers[i], int(i), texture->width(), texture->height());
  }
}

void PaintCanvas::RefreshIslands(Renderer& r, Layer& layer, int index, int width, int height) {
  const Mesh* mesh = restMesh(r);
  if (!mesh) return;
  // The map depends on the mesh and the texture size alone, so it is kept while these match.
  // Asking for the size does not wait for a build still running.
  if (layer.islandsMesh == mesh->life() && layer.islandsVersion == mesh->version() && layer.islands.width() == width &&
      layer.islands.height() == height)
    return;
  // The triangles drawn with this material: its submesh, or all of them without submeshes.
  std::vector<int> triangles;
  const int count = mesh->triangleCount();
  for (int t = 0; t < count; ++t)
    if (MaterialOfTriangle(*mesh, t) == index) triangles.push_back(t);
  // Off the frame that creates the canvas (a skin's map takes a few milliseconds); the first paint waits for it.
  layer.islands.BuildInBackground(mesh->vertices(), mesh->uv(), mesh->triangles(), triangles, width, height);
  layer.islandsMesh = mesh->life();
  layer.islandsVersion = mesh->version();
  // Without one coordinate per vertex this text would mislead; PaintSurfacePoint reports that case
  // as kNoUv.
  if (layer.islands.trianglesOutside() > 0 && mesh->uv().size() == mesh->vertices().size())
    WarnOnce(kBadUv, fmt::format("{} triangles of the mesh \"{}\" have texture coordinates outside 0..1; paint does not reach them.",
                                     layer.islands.trianglesOutside(), mesh->name()));
}

const IslandMap* PaintCanvas::islands(int index) {
  Layer* layer = Prepare(index);
  return layer ? &layer->islands : nullptr;
}

// Returns the layer with its texture, labels and islands matching what the renderer has now, or
// nullptr after a warning. May replace the material's texture and drop earlier paint, so pointers
// into the layer from before the call may no longer hold.
PaintCanvas::Layer* PaintCanvas::Prepare(int index) {
  Renderer* r = renderer();
  if (!r) {
    WarnOnce(kNoRenderer, "there is no mesh renderer to paint on; nothing is painted.");
    return nullptr;
  }
  const auto& shared = r->sharedMaterials();
  if (index < 0 || size_t(index) >= shared.size()) {
    WarnOnce(kNoTexture, fmt::format("the model has no material {} to paint on; nothing is painted.", index));
    return nullptr;
  }
  if (m_layers.size() < shared.size()) m_layers.resize(shared.size());
  Layer& layer = m_layers[size_t(index)];
  // The usual case: same material, still showing our texture at the size we know. Only the mesh
  // may have changed, which RefreshIslands checks.
  if (layer.texture && layer.material == shared[size_t(index)] && layer.material->mainTexture() == layer.texture &&
      !layer.texture->isDestroyed() && layer.width == layer.texture->width() && layer.height == layer.texture->height()) {
    RefreshIslands(*r, layer, index, layer.texture->width(), layer.texture->height());
    return &layer;
  }

  // This renderer's own material, so the paint shows on this model only.
  const std::shared_ptr<Material> material = r->materials()[size_t(index)];
  auto source = std::dynamic_pointer_cast<Texture>(material->mainTexture());
  // A new source is copied before it is checked: reading a model's shared texture would keep its pixels.
  const bool newSource = source != layer.texture;
  // A texture that is already ours is used as it is; copying it again would part the layer from
  // its kept tiles.
  auto paintable = source && !source->isDestroyed() && newSource ? source->Copy() : source;
  // The painting code addresses four bytes per texel, so the raw data must be exactly that long:
  // 64 x 64 needs 16384 bytes.
  if (!paintable || paintable->isDestroyed() || paintable->width() < 1 || paintable->height() < 1 ||
      paintable->rawSize() != size_t(paintable->width()) * size_t(paintable->height()) * 4) {
    WarnOnce(kNoTexture, fmt::format("material {} has no main texture with pixels to paint on; nothing is painted.", index));
    return nullptr;
  }
  // When only the material changed and the texture and its size did not, neither branch runs and
  // the paint, labels and kept tiles live on.
  if (newSource) {
    layer.texture = paintable;
    material->setMainTexture(layer.texture);
    Restart(layer);
  } else if (layer.width != source->width() || layer.height != source->height()) {
    // Our texture was given a new size by someone else: what it holds now is the new start.
    Restart(layer);
  }
  layer.material = material;
  RefreshIslands(*r, layer, index, layer.texture->width(), layer.texture->height());
  return &layer;
}

// Makes the texture's present content the state that erasing and ResetPaint go back to.
// `recording` is left as it was, so a recording goes on, but without the changes kept so far.
void PaintCanvas::Restart(Layer& layer) {
  layer.width = layer.texture->width();
  layer.height = layer.texture->height();
  layer.loaded.Reset(layer.width, layer.height);
  layer.changes.Reset(layer.width, layer.height);
  layer.labels.assign(size_t(layer.width) * size_t(layer.height), 0);
}

// Must run before the texels in `area` are written, or the changed ones would be kept as the old
// state. `loaded` takes no labels because the loaded state has none: Restart sets them all to 0.
void PaintCanvas::BeforeChange(Layer& layer, PixelRect area) {
  const uint8_t* pixels = layer.texture->rawData();
  layer.loaded.Keep(area, pixels, nullptr);
  if (layer.recording) layer.changes.Keep(area, pixels, layer.labels.data());
}

const uint8_t* PaintCanvas::labels(int index) {
  Layer* layer = Prepare(index);
  return layer ? layer->labels.data() : nullptr;
}

bool PaintCanvas::PutPixels(PixelRect area, const uint8_t* pixels, const uint8_t* labels, int index) {
  Layer* layer = Prepare(index);
  // An area reaching past the image is refused whole, not clipped, since the input rows are packed
  // to the width of `area`.
  if (!layer || !pixels || !labels || area.empty() || area.x < 0 || area.y < 0 || area.x + area.width > layer->width ||
      area.y + area.height > layer->height)
    return false;
  Texture& tex = *layer->texture;
  uint8_t* image = tex.rawData();
  const int w = layer->width;
  // Tile by tile, only where something differs: a restored picture keeps few loaded tiles.
  for (int ty = area.y / KeptTiles::kTile * KeptTiles::kTile; ty < area.y + area.height; ty += KeptTiles::kTile)
    for (int tx = area.x / KeptTiles::kTile * KeptTiles::kTile; tx < area.x + area.width; tx += KeptTiles::kTile) {
      // The loops start on the tile grid, so the first tile may begin before the area: with area.y
      // = 40, ty starts at 32 and the rows are cut to 40..64.
      const int x0 = std::max(tx, area.x), y0 = std::max(ty, area.y);
      const int x1 = std::min(tx + KeptTiles::kTile, area.x + area.width), y1 = std::min(ty + KeptTiles::kTile, area.y + area.height);
      const size_t n = size_t(x1 - x0);
      // `from` gives a row's offset in the packed input and `at` its offset in the image, both in
      // texels; pixels need them times 4, labels as they are.
      const auto from = [&](int y) { return size_t(y - area.y) * size_t(area.width) + size_t(x0 - area.x); };
      const auto at = [&](int y) { return size_t(y) * size_t(w) + size_t(x0); };
      bool same = true;
      for (int y = y0; y < y1 && same; ++y)
        same = std::memcmp(image + at(y) * 4, pixels + from(y) * 4, n * 4) == 0 &&
               std::memcmp(layer->labels.data() + at(y), labels + from(y), n) == 0;
      if (same) continue;
      BeforeChange(*layer, {x0, y0, x1 - x0, y1 - y0});
      for (int y = y0; y < y1; ++y) {
        std::memcpy(image + at(y) * 4, pixels + from(y) * 4, n * 4);
        std::memcpy(layer->labels.data() + at(y), labels + from(y), n);
      }
    }
  tex.ApplyRect(area.x, area.y, area.width, area.height);
  return true;
}

void PaintCanvas::RecordChanges(bool on, int index) {
  // Not through Prepare: switching off while a level closes must not copy a texture.
  if (on && !Prepare(index)) return;
  // Switching off a layer that was never made has nothing to do.
  if (index < 0 || size_t(index) >= m_layers.size()) return;
  Layer& layer = m_layers[size_t(index)];
  layer.recording = on;
  // Both switching on and switching off drop what was kept, so changes not yet fetched with
  // TakeChanges are lost.
  layer.changes.Reset(layer.width, layer.height);
}

// The blocks hold the old texels, with labels, in the layout PutPixels takes, so handing each one
// back undoes the change. Later calls report only what changed after this one.
std::vector<TexelBlock> PaintCanvas::TakeChanges(int index) {
  Layer* layer = Prepare(index);
  if (!layer || !layer->recording || layer->changes.empty()) return {};
  // Compared before the Reset below, which frees the kept tiles.
  std::vector<TexelBlock> blocks = layer->changes.Differences(layer->texture->rawData(), layer->labels.data());
  layer->changes.Reset(layer->width, layer->height);
  return blocks;
}

// Entry 0 counts the texels without a label, and the entries add up to width x height. All are 0
// when the layer cannot be prepared.
std::array<uint32_t, 256> PaintCanvas::LabelCounts(int index) {
  std::array<uint32_t, 256> counts{};
  if (Layer* layer = Prepare(index))
    for (const uint8_t label : layer->labels) ++counts[label];
  return counts;
}

std::shared_ptr<Texture> PaintCanvas::paintTexture(int index) {
  Layer* layer = Prepare(index);
  return layer ? layer->texture : nullptr;
}

// The first submesh whose index range holds the triangle's first index. Triangle 5 starts at index
// 15, so a submesh with start 12 and count 6 has it. -1 when none does, which Prepare turns down
// as a material.
int PaintCanvas::MaterialOfTriangle(const Mesh& mesh, int triangle) const {
  const auto& subs = mesh.subMeshes();
  if (subs.empty()) return 0;
  const uint64_t first = uint64_t(triangle) * 3;
  for (size_t k = 0; k < subs.size(); ++k)
    if (first >= subs[k].indexStart && first < uint64_t(subs[k].indexStart) + subs[k].indexCount) return int(k);
  return -1;
}

bool PaintCanvas::Stamp(const PaintBrush& brush, int material, Vector2 uv, bool erase, int triangle) {
  const Texture* stamp = brush.brushTexture.get();
  if (!stamp || stamp->isDestroyed() || stamp->width() < 1 || stamp->height() < 1) {
    WarnOnce(kNoStamp, "the brush has no stamp texture; nothing is painted.");
    return false;
  }
  // Finite comes first because a NaN would pass all four comparisons.
  if (!Finite(uv) || uv.x < 0 || uv.x > 1 || uv.y < 0 || uv.y > 1) {
    WarnOnce(kBadUv, fmt::format("texture coordinate ({}, {}) is outside 0..1; nothing is painted.", uv.x, uv.y));
    return false;
  }
  const float scale = std::min(brush.scale, 1.0f);
  // Written this way round so that a NaN scale is refused along with zero and negative ones.
  if (!(scale > 0)) return false;
  Layer* layer = Prepare(material);
  if (!layer) return false;

  Texture& tex = *layer->texture;
  const int w = tex.width(), h = tex.height();
  const IslandMap& map = layer->islands;
  // The first read of the map that waits for a background build to finish.
  if (map.empty()) {
    WarnOnce(kNoIslands, fmt::format("no part of the mesh is laid out in the texture of material {}; nothing is painted.", material));
    return false;
  }
  const Vector2 at(uv.x * float(w), uv.y * float(h));
  // A coordinate of exactly 1 lands on texel w, one past the last, hence the limit to w - 1. A
  // caller that knows the triangle gets that triangle's island instead of the one at the texel.
  const int island = triangle >= 0 ? map.IslandOfTriangle(triangle)
                                   : map.IslandAt(std::min(int(at.x), w - 1), std::min(int(at.y), h - 1));
  if (island < 0) {
    WarnOnce(kBadUv, "that part of the mesh has no place in the texture (texture coordinates outside 0..1); nothing is painted.");
    return false;
  }
  // The height is scaled by the texture's height, so a stamp keeps its proportions in texture
  // coordinates, not in texels. With scale 0.1 on a 1024 x 512 texture, a square stamp becomes 102
  // x 51. Tiny stamps still get one texel.
  const int sw = std::max(1, int(std::lround(scale * float(w))));
  const int sh = std::max(1, int(std::lround(scale * float(h) * float(stamp->height()) / float(stamp->width()))));

  // One stamp centred on `centre` (texels), of the given size, on the texels of one island.
  const TexelLabels labels{layer->labels.data(), erase ? uint8_t(0) : brush.label};
  bool painted = false;
  // The filter holds each stamp to one island, so paint does not spill onto a neighbour that is
  // close in the atlas but elsewhere on the model.
  const auto put = [&](Vector2 centre, int width, int height, int onIsland) {
    const auto mask = StampMask::Get(*stamp, width, height);
    if (!mask) return;
    // Rounds the left edge to a whole texel: centre 100 and width 7 give floor(97) = 97, width 8
    // gives floor(96.5) = 96.
    const int x = int(std::floor(centre.x - float(width) * 0.5f + 0.5f));
    const int y = int(std::floor(centre.y - float(height) * 0.5f + 0.5f));
    const TexelFilter only{&map, onIsland};
    const PixelRect covered = StampArea(*mask, x, y, w, h);
    if (covered.empty()) return;
    // Before both branches, as each writes the image. It also means the tiles under the stamp are
    // in `loaded` when erasing reads them.
    BeforeChange(*layer, covered);
    PixelRect area;
    if (erase) {
      // Erasing needs the loaded pixels under the stamp as one packed block the size of `covered`.
      // m_original is a member so its memory can be reused from stamp to stamp.
      m_original.resize(size_t(covered.width) * size_t(covered.height) * 4);
      layer->loaded.Read(covered, tex.rawData(), nullptr, m_original.data(), nullptr);
      area = RestoreStamp(tex.rawData(), m_original.data(), covered, w, h, *mask, x, y, brush.color.a, &only, &labels);
    } else {
      // Label 0 passes no label map, so the labels already there stay. Erasing does pass the map,
      // with 0 as the label to write.
      area = BlendStamp(tex.rawData(), w, h, *mask, x, y, brush.color, &only, brush.label ? &labels : nullptr);
    }
    if (area.empty()) return;
    tex.ApplyRect(area.x, area.y, area.width, area.height);
    painted = true;
  };
  put(at, sw, sh, island);

  // Across each seam within reach, the part of the stamp beyond the edge lands where the model
  // continues; one stamp per island on the far side, through its nearest seam.
  const float reach = 0.5f * float(std::max(sw, sh));
  struct Across {
    const IslandMap::Seam* seam{nullptr};
    float distance{0};
  };
  std::vector<Across> across;
  for (const IslandMap::Seam& seam : map.SeamsOf(island)) {
    const float d = seam.Distance(at);
    if (d > reach) continue;
    auto same = std::find_if(across.begin(), across.end(), [&](const Across& a) { return a.seam->other == seam.other; });
    // One entry per far island, or the same paint would land there several times. With seams to it
    // at distances 10 and 4, the one at 4 wins.
    if (same == across.end()) across.push_back({&seam, d});
    else if (d < same->distance) *same = {&seam, d};
  }
  for (const Across& a : across) {
    // Keeps the stamp on the far side between a quarter and four times this one's size. A seam
    // scale of 6 counts as 4, so 102 texels become 408.
    const float k = std::clamp(a.seam->scale, 0.25f, 4.0f);
    put(a.seam->Map(at), std::max(1, int(std::lround(float(sw) * k))), std::max(1, int(std::lround(float(sh) * k))), a.seam->other);
  }
  return painted;
}

// Estimates the stamp's width in world units at the hit, or gives 0 when it cannot tell: a hit on
// something other than this object's mesh collider, no triangle, or unusable texture coordinates.
float PaintCanvas::StampWorldSize(const PaintBrush& brush, const RaycastHit& hit) {
  const auto* collider = dynamic_cast<const MeshCollider*>(hit.collider);
  const Mesh* mesh = collider && &collider->sceneObject() == &sceneObject() ? collider->mesh() : nullptr;
  if (!mesh || hit.triangleIndex < 0 || mesh->uv().size() != mesh->vertices().size()) return 0;
  const auto& tris = mesh->triangles();
  if (size_t(hit.triangleIndex) * 3 + 2 >= tris.size()) return 0;
  const uint32_t* c = &tris[size_t(hit.triangleIndex) * 3];
  const auto& v = mesh->vertices();
  const auto& uv = mesh->uv();
  // The texture coordinates need no check of their own, as there are as many of them as vertices.
  if (c[0] >= v.size() || c[1] >= v.size() || c[2] >= v.size()) return 0;
  // World length per unit of texture coordinate on this triangle, from the ratio of its areas.
  const Matrix4& m = transform().localToWorldMatrix();
  const Vector3 p0(m * Vector4(v[c[0]], 1)), p1(m * Vector4(v[c[1]], 1)), p2(m * Vector4(v[c[2]], 1));
  // Both cross products give twice the triangle's area, so the factor cancels in the ratio. World
  // legs of 2 and texture legs of 0.1 give 4 / 0.01 = 400, whose root 20 is the world length per
  // unit; scale 0.1 then means a width of 2.
  const float worldArea = glm::length(glm::cross(p1 - p0, p2 - p0));
  const Vector2 e1 = uv[c[1]] - uv[c[0]], e2 = uv[c[2]] - uv[c[0]];
  const float uvArea = std::abs(e1.x * e2.y - e1.y * e2.x);
  if (!(uvArea > 0) || !std::isfinite(worldArea)) return 0;
  return std::clamp(brush.scale, 0.0f, 1.0f) * std::sqrt(worldArea / uvArea);
}

// The triangle number belongs to the collider's mesh, or to the drawn mesh without one, but Stamp
// looks it up in islands built from restMesh(). These meshes must therefore number their triangles
// alike.
bool PaintCanvas::PaintSurfacePoint(const PaintBrush& brush, const RaycastHit& surface, bool erase) {
  const MeshCollider* collider = dynamic_cast<const MeshCollider*>(surface.collider);
  const Mesh* mesh = collider ? collider->mesh() : nullptr;
  if (!mesh) {
    Renderer* r = renderer();
    mesh = r ? r->drawnMesh() : nullptr;
  }
  if (!mesh || surface.triangleIndex < 0) return false;
  if (mesh->uv().size() != mesh->vertices().size()) {
    WarnOnce(kNoUv, fmt::format("the mesh \"{}\" has no texture coordinates; nothing is painted.", mesh->name()));
    return false;
  }
  return Stamp(brush, MaterialOfTriangle(*mesh, surface.triangleIndex), surface.textureCoord, erase, surface.triangleIndex);
}

// Fills `hit` with the closest point of the model, from its mesh collider if it has one and
// otherwise from the drawn mesh. The distance is not judged here; `tolerance` is for callers that
// want a limit.
bool PaintCanvas::NearestSurface(Vector3 worldPoint, RaycastHit& hit, float& tolerance) {
  const Mesh* mesh = nullptr;
  bool found = false;
  if (const auto* collider = GetComponent<MeshCollider>()) {
    // Also while switched off: that only keeps rays from hitting it.
    mesh = collider->mesh();
    found = collider->ClosestPointOnSurface(worldPoint, hit);
  } else if (Renderer* r = renderer()) {
    mesh = r->drawnMesh();
    if (mesh) {
      m_surface.Update(*mesh, dynamic_cast<SkinnedMeshRenderer*>(r) != nullptr);
      found = m_surface.ClosestPoint(*mesh, transform().localToWorldMatrix(), worldPoint, hit);
    }
  }
  if (!found) {
    WarnOnce(kNoSurface, "the model has no mesh with usable triangles; nothing is painted.");
    return false;
  }
  const Vector3 size = mesh->bounds().Transformed(transform().localToWorldMatrix()).size();
  // One hundredth of the diagonal of the model's world bounds, and at least 0.001. A 1 x 2 x 2 box
  // has a diagonal of 3 and so a tolerance of 0.03.
  tolerance = std::max(0.001f, 0.01f * glm::length(size));
  return true;
}

bool PaintCanvas::Paint(const PaintBrush& brush, const RaycastHit& hit) {
  const bool erase = TakeErase();
  if (!hit.collider) return false;
  const auto* collider = dynamic_cast<const MeshCollider*>(hit.collider);
  // A hit on our own mesh collider already names the triangle, so no search is needed.
  if (collider && &collider->sceneObject() == &sceneObject() && hit.triangleIndex >= 0) return PaintSurfacePoint(brush, hit, erase);
  // A box, sphere or capsule (or a collider elsewhere): where the hit point meets this model.
  RaycastHit surface;
  float tolerance = 0;
  // The tolerance goes unused: a box can stand well off the mesh it encloses, and the paint should
  // still land.
  return NearestSurface(hit.point, surface, tolerance) && PaintSurfacePoint(brush, surface, erase);
}

bool PaintCanvas::PaintWorldPoint(const PaintBrush& brush, Vector3 worldPoint) {
  const bool erase = TakeErase();
  RaycastHit surface;
  float tolerance = 0;
  // Unlike PaintNearestSurfacePoint, a point too far from the surface paints nothing.
  if (!NearestSurface(worldPoint, surface, tolerance) || surface.distance > tolerance) return false;
  return PaintSurfacePoint(brush, surface, erase);
}

bool PaintCanvas::PaintNearestSurfacePoint(const PaintBrush& brush, Vector3 worldPoint) {
  const bool erase = TakeErase();
  RaycastHit surface;
  float tolerance = 0;
  return NearestSurface(worldPoint, surface, tolerance) && PaintSurfacePoint(brush, surface, erase);
}

bool PaintCanvas::PaintDirectUV(const PaintBrush& brush, Vector2 uv) {
  const bool erase = TakeErase();
  // Stays 0 when no material has a texture; Prepare then gives the warning.
  int first = 0;
  if (Renderer* r = renderer()) {
    const auto& materials = r->sharedMaterials();
    for (size_t i = 0; i < materials.size(); ++i)
      if (materials[i] && std::dynamic_pointer_cast<Texture>(materials[i]->mainTexture())) {
        first = int(i);
        break;
      }
  }
  // -1 stands for no known triangle, so Stamp picks the island from the texel at `uv`.
  return Stamp(brush, first, uv, erase, -1);
}

void PaintCanvas::ResetPaint() {
  for (Layer& layer : m_layers) {
    // A layer whose texture is gone or has another size is skipped, since its kept tiles would no
    // longer fit the image.
    if (!layer.texture || layer.texture->isDestroyed() || layer.width != layer.texture->width() || layer.height != layer.texture->height())
      continue;
    // Only painted tiles differ from the loaded state; labels are set only where something was painted.
    if (!layer.loaded.empty()) {
      uint8_t* pixels = layer.texture->rawData();
      // Has to come before PutBack, which overwrites the pixels and empties `loaded`, and before
      // the labels are cleared. The recording then holds the painted state, so TakeChanges reports
      // the reset like any other change.
      if (layer.recording) layer.changes.KeepTilesOf(layer.loaded, pixels, layer.labels.data());
      const PixelRect area = layer.loaded.PutBack(pixels, nullptr);
      layer.texture->ApplyRect(area.x, area.y, area.width, area.height);
    }
    std::fill(layer.labels.begin(), layer.labels.end(), uint8_t(0));
  }
}

}  // namespace sp
