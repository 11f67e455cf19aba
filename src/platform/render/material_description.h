#pragma once
// What a material file or an inline scene material says; both are read by this one record:
//   {"shading": "lit" | "unlit" | "transparent" | "unlitTransparent", "texture": "path under assets/",
//    "color": "#RRGGBB[AA]", "doubleSided": false}
// An unknown entry or a wrong value is an error; a missing texture shows the magenta placeholder.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/scene/fields.h"

namespace sp {

struct MaterialDescription {
  Shading shading{Shading::Lit};
  std::shared_ptr<Texture> texture{};
  Color color{1, 1, 1, 1};
  bool doubleSided{false};

  static void DescribeFields(Fields<MaterialDescription>& f);
  // Reads a description and builds its material into `out`; false with the errors in `r`.
  static bool Read(const nlohmann::json& j, std::shared_ptr<Material>& out, FieldReader& r);
};

}  // namespace sp
