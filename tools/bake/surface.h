#pragma once
// Models are built from parametric patches. A patch maps (s, t) in [0, 1]^2 to a point, seen from
// outside with s running right and t running down; each patch becomes one rectangular island of
// the texture, sized by its real extent so nothing is stretched. Textures are painted by
// evaluating a colour function at the 3D point under every texel, so seams always match.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sp::bake {

struct SurfacePoint {
  glm::vec3 position{0.0f};  // model space, bind pose
  glm::vec3 normal{0.0f};
  glm::vec3 local{0.0f};     // the part's own frame, before it was placed
  glm::vec2 st{0.0f};
  int patch{0};              // index of the patch within its part
  float texel{0.001f};       // model-space size of one texel here, for anti-aliased painting
};

struct Patch {
  std::function<glm::vec3(glm::vec2)> local{};  // (s, t) -> part-local point
  int nu{4}, nv{4};                              // quads along s and t
};

struct Influence {
  int joints[4]{0, 0, 0, 0};
  float weights[4]{1.0f, 0.0f, 0.0f, 0.0f};
};

using PaintFn = std::function<glm::vec4(const SurfacePoint&)>;
using SkinFn = std::function<Influence(glm::vec3 position)>;

struct Part {
  std::string name{};
  std::vector<Patch> patches{};
  glm::mat4 transform{1.0f};  // part-local to model space
  int primitive{0};           // which primitive (material) of the mesh it joins
  SkinFn skin{};              // empty: joint 0 only
  PaintFn paint{};
  float density{1.0f};        // texel density relative to the model's
};

// A part of joint 0 on the first primitive, at the model's texel density.
Part MakePart(const std::string& name, std::vector<Patch> patches, glm::mat4 transform, PaintFn paint);

// ---- shapes ----

// Rounded solid from a cube projected onto a superellipsoid: six patches, one per face, ordered
// +Z (front), -Z, +X, -X, +Y (top), -Y. Exponent 2 is an ellipsoid, larger is boxier.
std::vector<Patch> BlobPatches(glm::vec3 radii, float exponent = 2.0f, int res = 5,
                               std::function<glm::vec3(glm::vec3)> deform = {});

// Solid of revolution around +Y. The profile runs from the top down, as (radius, y) points, and is
// split into patches at `breaks` (indices into the profile). Segments that end on the axis become
// flat or domed discs with their own square islands.
std::vector<Patch> LathePatches(const std::vector<glm::vec2>& profile, const std::vector<int>& breaks, int segments);

// Tube around +Y: major radius R in the XZ plane, minor radius r.
std::vector<Patch> TorusPatches(float R, float r, int segments, int sides, float arc = 6.2831853f);

glm::mat4 Place(glm::vec3 position, glm::vec3 eulerDegrees = glm::vec3(0.0f), glm::vec3 scale = glm::vec3(1.0f));

}  // namespace sp::bake
