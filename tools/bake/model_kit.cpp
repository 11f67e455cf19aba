/*
 * Builds a model from parts, using one atlas layout for both tessellation and painting so that the
 * two agree.
 */
#include "model_kit.h"

namespace sp::bake {

BakedModel BakeParts(const std::vector<Part>& parts, int size, int primitiveCount, glm::vec4 background) {
  BakedModel m;
  const Atlas atlas = LayoutAtlas(parts, size);
  // Starts inverted so the first vertex replaces both bounds; without vertices they stay inverted.
  m.lo = glm::vec3(1e30f);
  m.hi = glm::vec3(-1e30f);
  for (int p = 0; p < primitiveCount; ++p) {
    m.primitives.push_back(Tessellate(parts, atlas, p));
    for (const Vertex& v : m.primitives.back().vertices) {
      m.lo = glm::min(m.lo, v.position);
      m.hi = glm::max(m.hi, v.position);
    }
  }
  m.texture = PaintTexture(parts, atlas, background);
  return m;
}

}  // namespace sp::bake
