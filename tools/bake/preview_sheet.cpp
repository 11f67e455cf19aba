/*
 * Holds the preview switch and two helpers for preview pictures: skinning matrices and frames
 * joined in a row.
 */
#include "preview_sheet.h"

#include <atomic>

#include <glm/gtc/matrix_transform.hpp>

#include "bake_steps.h"

namespace sp::bake {

namespace {
std::atomic<bool> g_preview{false};
}

void SetPreview(bool enabled) { g_preview = enabled; }
bool Preview() { return g_preview; }

std::vector<glm::mat4> SkinMatrices(const Skeleton& skeleton, const Pose& pose) {
  const auto world = skeleton.World(pose);
  std::vector<glm::mat4> m(world.size());
  // The inverse bind is just a shift by -head: a vertex at the joint's head moves to the origin,
  // then to the posed joint's place.
  for (size_t j = 0; j < world.size(); ++j) m[j] = world[j] * glm::translate(glm::mat4(1.0f), -skeleton.joints[j].head);
  return m;
}

Image Strip(const std::vector<Image>& frames) {
  int w = 0, h = 0;
  for (const Image& f : frames) {
    w += f.width;
    h = std::max(h, f.height);
  }
  // Frames are aligned at the top, so shorter ones leave clear pixels below.
  Image out(w, h);
  int x = 0;
  for (const Image& f : frames) {
    out.Over(f, x, 0);
    x += f.width;
  }
  return out;
}

}  // namespace sp::bake
