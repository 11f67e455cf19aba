/*
 * Turns the parametric patches of a model into a texture atlas, triangle meshes and a painted
 * texture. LayoutAtlas measures every patch and searches for the largest texel density at which
 * all the rectangles fit one square. Tessellate and PaintTexture then read the resulting Atlas, so
 * both need the same parts in the same order that LayoutAtlas saw: rectangles are found by part
 * and patch index. Both spread st linearly over a rectangle, which is what makes a vertex's uv
 * land on the texel painted for that point.
 */
#include "atlas.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "bake_error.h"

namespace sp::bake {

namespace {

struct Extent {
  float s{0}, t{0};  // model-space length along s and along t
};

// Averages the length of three lines in each direction, each summed as 16 chords. The lines sit at
// 0.2, 0.5 and 0.8 rather than on the borders, where a patch may shrink to a point and would give
// a length of zero.
Extent Measure(const Part& part, const Patch& patch) {
  Extent e;
  constexpr int kSteps = 16;
  for (float fixed : {0.2f, 0.5f, 0.8f}) {
    for (int i = 0; i < kSteps; ++i) {
      const float a = static_cast<float>(i) / kSteps, b = static_cast<float>(i + 1) / kSteps;
      e.s += glm::length(PatchPoint(part, patch, {b, fixed}) - PatchPoint(part, patch, {a, fixed}));
      e.t += glm::length(PatchPoint(part, patch, {fixed, b}) - PatchPoint(part, patch, {fixed, a}));
    }
  }
  e.s /= 3.0f;
  e.t /= 3.0f;
  return e;
}

struct Item {
  int part{0}, patch{0};
  int w{0}, h{0};
};

// Shelf packing; returns false when the items do not fit in size x size.
bool Pack(std::vector<Item>& items, int size, int gutter, std::vector<glm::ivec2>& pos) {
  std::vector<size_t> order(items.size());
  std::iota(order.begin(), order.end(), 0);
  // Tallest first, so the first item on a shelf sets its height and later ones waste little. Only
  // indices are sorted, which keeps pos parallel to items, and the stable sort makes ties come out
  // the same on each run.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return items[a].h > items[b].h; });
  pos.assign(items.size(), glm::ivec2(0));
  int x = gutter, y = gutter, shelf = 0;
  for (size_t i : order) {
    const Item& it = items[i];
    // Too wide even for an empty shelf: with size 512 and gutter 4 the widest item is 504.
    if (it.w + 2 * gutter > size) return false;
    if (x + it.w + gutter > size) {
      x = gutter;
      // Two gutters, one for the bottom margin of the finished shelf and one for the top margin of
      // the next.
      y += shelf + 2 * gutter;
      shelf = 0;
    }
    if (y + it.h + gutter > size) return false;
    pos[i] = {x, y};
    x += it.w + 2 * gutter;
    shelf = std::max(shelf, it.h);
  }
  return true;
}

// Central differences along s and t. The order pt x ps gives the same side as the triangle winding
// in Tessellate, so swap both or neither. Samples reach 0.001 past the ends of 0..1, so
// patch.local must accept that.
glm::vec3 Normal(const Part& part, const Patch& patch, glm::vec2 st) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    const float e = 1e-3f;
    const glm::vec3 ps = PatchPoint(part, patch, st + glm::vec2(e, 0)) - PatchPoint(part, patch, st - glm::vec2(e, 0));
    const glm::vec3 pt = PatchPoint(part, patch, st + glm::vec2(0, e)) - PatchPoint(part, patch, st - glm::vec2(0, e));
    const glm::vec3 n = glm::cross(pt, ps);
    if (glm::length(n) > 1e-12f) return glm::normalize(n);
    // From st.x = 0 the retries look at 0.01, 0.0198 and 0.0294; if all fail, the normal falls
    // back to straight up.
    st = glm::mix(st, glm::vec2(0.5f), 0.02f);  // degenerate point (a pole): step inwards
  }
  return glm::vec3(0, 1, 0);
}

}  // namespace

glm::vec3 PatchPoint(const Part& part, const Patch& patch, glm::vec2 st) {
  return glm::vec3(part.transform * glm::vec4(patch.local(st), 1.0f));
}

Atlas LayoutAtlas(const std::vector<Part>& parts, int size, int gutter) {
  std::vector<Extent> extents;
  std::vector<Item> items;
  for (size_t i = 0; i < parts.size(); ++i)
    for (size_t j = 0; j < parts[i].patches.size(); ++j) {
      extents.push_back(Measure(parts[i], parts[i].patches[j]));
      items.push_back({static_cast<int>(i), static_cast<int>(j), 0, 0});
    }
  // Largest density that fits, by bisection on texels per model unit.
  float lo = 1.0f, hi = 200000.0f;
  std::vector<glm::ivec2> pos, best;
  std::vector<Item> bestItems;
  for (int iter = 0; iter < 40; ++iter) {
    // The geometric mean halves the range by ratio, which suits bounds this far apart: the first
    // try is about 447, not 100000.
    const float mid = std::sqrt(lo * hi);
    for (size_t k = 0; k < items.size(); ++k) {
      const float d = mid * parts[items[k].part].density;
      // The floor of 4 texels gives even a patch of no length a rectangle, and keeps PaintTexture
      // from dividing by zero.
      items[k].w = std::max(4, static_cast<int>(std::ceil(extents[k].s * d)));
      items[k].h = std::max(4, static_cast<int>(std::ceil(extents[k].t * d)));
    }
    if (Pack(items, size, gutter, pos)) {
      // Pack overwrites pos even when it fails and the item sizes change on each pass, so
      // positions and sizes are saved together on success.
      lo = mid;
      best = pos;
      bestItems = items;
    } else {
      hi = mid;
    }
  }
  if (best.empty()) throw BakeError("texture atlas too small for the model");
  Atlas atlas;
  atlas.size = size;
  atlas.gutter = gutter;
  atlas.rects.resize(parts.size());
  for (size_t i = 0; i < parts.size(); ++i) atlas.rects[i].resize(parts[i].patches.size());
  for (size_t k = 0; k < bestItems.size(); ++k)
    atlas.rects[bestItems[k].part][bestItems[k].patch] = {static_cast<float>(best[k].x), static_cast<float>(best[k].y),
                                                          static_cast<float>(bestItems[k].w),
                                                          static_cast<float>(bestItems[k].h)};
  return atlas;
}

Mesh Tessellate(const std::vector<Part>& parts, const Atlas& atlas, int primitive) {
  Mesh mesh;
  for (size_t i = 0; i < parts.size(); ++i) {
    const Part& part = parts[i];
    // Parts of other primitives are skipped, but i still counts them, as the atlas is indexed over
    // all parts.
    if (part.primitive != primitive) continue;
    for (size_t j = 0; j < part.patches.size(); ++j) {
      const Patch& patch = part.patches[j];
      const IslandRect& r = atlas.rects[i][j];
      const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
      for (int b = 0; b <= patch.nv; ++b)
        for (int a = 0; a <= patch.nu; ++a) {
          const glm::vec2 st(static_cast<float>(a) / patch.nu, static_cast<float>(b) / patch.nv);
          Vertex v;
          v.position = PatchPoint(part, patch, st);
          v.normal = Normal(part, patch, st);
          v.uv = glm::vec2(r.x + st.x * r.w, r.y + st.y * r.h) / static_cast<float>(atlas.size);
          if (part.skin) {
            const Influence inf = part.skin(v.position);
            for (int k = 0; k < 4; ++k) {
              v.joints[k] = static_cast<uint16_t>(inf.joints[k]);
              v.weights[k] = inf.weights[k];
            }
          }
          mesh.vertices.push_back(v);
        }
      const uint32_t row = static_cast<uint32_t>(patch.nu + 1);
      for (int b = 0; b < patch.nv; ++b)
        for (int a = 0; a < patch.nu; ++a) {
          const uint32_t p00 = base + b * row + a, p10 = p00 + 1, p01 = p00 + row, p11 = p01 + 1;
          // Skip triangles collapsed at poles.
          auto add = [&](uint32_t x, uint32_t y, uint32_t z) {
            const glm::vec3 n = glm::cross(mesh.vertices[y].position - mesh.vertices[x].position,
                                           mesh.vertices[z].position - mesh.vertices[x].position);
            if (glm::length(n) < 1e-12f) return;
            mesh.indices.insert(mesh.indices.end(), {x, y, z});
          };
          // Both triangles share the diagonal p00-p11 and wind alike, so the faces agree with
          // Normal.
          add(p00, p01, p11);
          add(p00, p11, p10);
        }
    }
  }
  return mesh;
}

Image PaintTexture(const std::vector<Part>& parts, const Atlas& atlas, glm::vec4 background) {
  Image img(atlas.size, atlas.size, Premul(background));
  for (size_t i = 0; i < parts.size(); ++i) {
    const Part& part = parts[i];
    for (size_t j = 0; j < part.patches.size(); ++j) {
      const IslandRect& r = atlas.rects[i][j];
      const float texelS = glm::length(PatchPoint(part, part.patches[j], {0.0f, 0.5f}) -
                                       PatchPoint(part, part.patches[j], {1.0f, 0.5f})) / r.w;
      const int g = atlas.gutter;
      // Pack leaves two gutters between rectangles, so the margins painted here meet those of a
      // neighbour without overwriting them.
      const int x0 = std::max(0, static_cast<int>(r.x) - g), x1 = std::min(atlas.size, static_cast<int>(r.x + r.w) + g);
      const int y0 = std::max(0, static_cast<int>(r.y) - g), y1 = std::min(atlas.size, static_cast<int>(r.y + r.h) + g);
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          // Texels in the margin repeat the island's edge, so filtering never sees the background.
          const glm::vec2 st(std::clamp((x + 0.5f - r.x) / r.w, 0.0f, 1.0f),
                             std::clamp((y + 0.5f - r.y) / r.h, 0.0f, 1.0f));
          SurfacePoint sp;
          sp.local = part.patches[j].local(st);
          sp.position = glm::vec3(part.transform * glm::vec4(sp.local, 1.0f));
          sp.normal = Normal(part, part.patches[j], st);
          sp.st = st;
          sp.patch = static_cast<int>(j);
          sp.texel = std::max(texelS, 1e-5f);
          glm::vec4 c = part.paint ? part.paint(sp) : glm::vec4(1.0f);
          // An opaque colour is the same straight or premultiplied, so it can be stored as it is.
          c.a = 1.0f;
          img.at(x, y) = c;
        }
    }
  }
  return img;
}

}  // namespace sp::bake
