#pragma once
// Small meshes whose every point is known.
#include <memory>
#include <string>

#include "platform/render/mesh.h"

namespace sp::test {

// A 2 x 2 quad in the x-y plane around the origin, facing -z; texture coordinate (u, v) sits at
// (2u - 1, 2v - 1, 0).
inline std::shared_ptr<Mesh> Quad(const std::string& name = "Quad") {
  auto m = Mesh::Create(name);
  m->setVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
  m->setUv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  m->setTriangles({0, 2, 1, 0, 3, 2});
  return m;
}

}  // namespace sp::test
