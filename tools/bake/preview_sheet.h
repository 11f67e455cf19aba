#pragma once
#include <vector>

#include "figure.h"
#include "image.h"
#include "rasterizer.h"

namespace sp::bake {

// Joint matrices (world x inverse bind) of a posed figure, for the software renderer.
std::vector<glm::mat4> SkinMatrices(const Skeleton& skeleton, const Pose& pose);

// Side-by-side frames on one image.
Image Strip(const std::vector<Image>& frames);

}  // namespace sp::bake
