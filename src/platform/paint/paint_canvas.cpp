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

void PaintCanvas::WarnOnce(Warning w, const std::string& text) {
  if (m_warned & w) return;
  m_warned |= w;
  Log::Warning("PaintCanvas on \"{}\": {}", sceneObject().path(), text);
}

bool PaintCanvas::TakeErase() {
  const bool e = m_erase;
  m_erase = false;
  return e;
}

Renderer* PaintCanvas::renderer() const { return GetComponent<Renderer>(); }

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
  if (layer.texture && layer.material == shared[size_t(index)] && layer.material->mainTexture() == layer.texture &&
      !layer.texture->isDestroyed() && layer.loaded.size() == layer.texture->rawSize())
    return &layer;

  // This renderer's own material, so the paint shows on this model only.
  const std::shared_ptr<Material> material = r->materials()[size_t(index)];
  auto source = std::dynamic_pointer_cast<Texture>(material->mainTexture());
  if (!source || source->isDestroyed() || source->width() < 1 || source->height() < 1 ||
      source->rawSize() != size_t(source->width()) * size_t(source->height()) * 4) {
    WarnOnce(kNoTexture, fmt::format("material {} has no main texture with pixels to paint on; nothing is painted.", index));
    return nullptr;
  }
  if (source != layer.texture) {
    layer.texture = source->Copy();
    material->setMainTexture(layer.texture);
    layer.loaded.assign(layer.texture->rawData(), layer.texture->rawData() + layer.texture->rawSize());
  } else if (layer.loaded.size() != source->rawSize()) {
    // Our texture was given a new size by someone else: what it holds now is the new start.
    layer.loaded.assign(source->rawData(), source->rawData() + source->rawSize());
  }
  layer.material = material;
  return &layer;
}

std::shared_ptr<Texture> PaintCanvas::paintTexture(int index) {
  Layer* layer = Prepare(index);
  return layer ? layer->texture : nullptr;
}

int PaintCanvas::MaterialOfTriangle(const Mesh& mesh, int triangle) const {
  const auto& subs = mesh.subMeshes();
  if (subs.empty()) return 0;
  const uint64_t first = uint64_t(triangle) * 3;
  for (size_t k = 0; k < subs.size(); ++k)
    if (first >= subs[k].indexStart && first < uint64_t(subs[k].indexStart) + subs[k].indexCount) return int(k);
  return -1;
}

bool PaintCanvas::Stamp(const PaintBrush& brush, int material, Vector2 uv, bool erase) {
  const Texture* stamp = brush.brushTexture.get();
  if (!stamp || stamp->isDestroyed() || stamp->width() < 1 || stamp->height() < 1) {
    WarnOnce(kNoStamp, "the brush has no stamp texture; nothing is painted.");
    return false;
  }
  if (!Finite(uv) || uv.x < 0 || uv.x > 1 || uv.y < 0 || uv.y > 1) {
    WarnOnce(kBadUv, fmt::format("texture coordinate ({}, {}) is outside 0..1; nothing is painted.", uv.x, uv.y));
    return false;
  }
  const float scale = std::min(brush.scale, 1.0f);
  if (!(scale > 0)) return false;
  Layer* layer = Prepare(material);
  if (!layer) return false;

  Texture& tex = *layer->texture;
  const int w = tex.width(), h = tex.height();
  const int sw = std::max(1, int(std::lround(scale * float(w))));
  const int sh = std::max(1, int(std::lround(scale * float(h) * float(stamp->height()) / float(stamp->width()))));
  const auto mask = StampMask::Get(*stamp, sw, sh);
  if (!mask) return false;
  // Centered on the point, snapped to whole pixels.
  const int x = int(std::floor(uv.x * float(w) - float(sw) * 0.5f + 0.5f));
  const int y = int(std::floor(uv.y * float(h) - float(sh) * 0.5f + 0.5f));
  const PixelRect area = erase ? RestoreStamp(tex.rawData(), layer->loaded.data(), w, h, *mask, x, y, brush.color.a)
                               : BlendStamp(tex.rawData(), w, h, *mask, x, y, brush.color);
  if (area.empty()) return false;
  tex.ApplyRect(area.x, area.y, area.width, area.height);
  return true;
}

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
  return Stamp(brush, MaterialOfTriangle(*mesh, surface.triangleIndex), surface.textureCoord, erase);
}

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
  tolerance = std::max(0.001f, 0.01f * glm::length(size));
  return true;
}

bool PaintCanvas::Paint(const PaintBrush& brush, const RaycastHit& hit) {
  const bool erase = TakeErase();
  if (!hit.collider) return false;
  const auto* collider = dynamic_cast<const MeshCollider*>(hit.collider);
  if (collider && &collider->sceneObject() == &sceneObject() && hit.triangleIndex >= 0) return PaintSurfacePoint(brush, hit, erase);
  // A box, sphere or capsule (or a collider elsewhere): where the hit point meets this model.
  RaycastHit surface;
  float tolerance = 0;
  return NearestSurface(hit.point, surface, tolerance) && PaintSurfacePoint(brush, surface, erase);
}

bool PaintCanvas::PaintWorldPoint(const PaintBrush& brush, Vector3 worldPoint) {
  const bool erase = TakeErase();
  RaycastHit surface;
  float tolerance = 0;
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
  int first = 0;
  if (Renderer* r = renderer()) {
    const auto& materials = r->sharedMaterials();
    for (size_t i = 0; i < materials.size(); ++i)
      if (materials[i] && std::dynamic_pointer_cast<Texture>(materials[i]->mainTexture())) {
        first = int(i);
        break;
      }
  }
  return Stamp(brush, first, uv, erase);
}

void PaintCanvas::ResetPaint() {
  for (Layer& layer : m_layers) {
    if (!layer.texture || layer.texture->isDestroyed() || layer.loaded.size() != layer.texture->rawSize()) continue;
    std::memcpy(layer.texture->rawData(), layer.loaded.data(), layer.loaded.size());
    layer.texture->Apply();
  }
}

}  // namespace sp
