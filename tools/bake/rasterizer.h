#pragma once
// A small software renderer for item icons, request pictures and preview sheets: textured,
// softly lit triangles with a depth buffer, supersampled, and an optional outline.
#include <vector>

#include "image.h"
#include "mesh.h"

namespace sp::bake {

struct DrawItem {
  const Mesh* mesh{nullptr};
  glm::mat4 model{1.0f};
  const Image* texture{nullptr};                // none: white
  glm::vec4 tint{1.0f};
  const std::vector<glm::mat4>* skin{nullptr};  // joint matrices (world x inverse bind), none: rigid
};

struct RenderOptions {
  int width{256};
  int height{256};
  int supersample{3};
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 lightDirection{-0.4f, 0.8f, 0.6f};  // towards the light
  float ambient{0.55f};
  glm::vec4 background{0.0f};                   // straight alpha
  float outline{0.0f};                          // pixels, 0 for none
  glm::vec4 outlineColor{0.29f, 0.23f, 0.36f, 1.0f};
};

Image Render(const std::vector<DrawItem>& items, const RenderOptions& options);

// Camera that frames the box [lo, hi] from a direction given by yaw and pitch (degrees).
void FrameBox(RenderOptions& options, glm::vec3 lo, glm::vec3 hi, float yawDegrees, float pitchDegrees,
              float fovDegrees = 30.0f, float margin = 1.08f);

}  // namespace sp::bake
