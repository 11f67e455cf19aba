/*
 * Draws one red unlit cube in front of a blue background and reads two pixels after a frame: the
 * centre must show the cube and the corner the background, which proves the path from mesh and
 * material to the screen.
 */
#include <gtest/gtest.h>

#include "platform/render/mesh_renderer.h"
#include "render_fixture.h"

namespace sp {
namespace {

using test::Near;
using SceneRender = test::RenderFixture;

TEST_F(SceneRender, UnlitCubeCoversTheCentreAndTheBackgroundShowsAround) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, Color(0, 0, 1, 1));
  SceneObject* cube = SceneObject::Create("Cube");
  auto* r = cube->AddComponent<MeshRenderer>();
  r->setMesh(Mesh::CreateCube());
  auto m = Material::Create(Shading::Unlit);
  m->setColor(Color(1, 0, 0, 1));
  r->setSharedMaterial(m);
  Step();
  EXPECT_TRUE(Near(ScreenPixel(270, 480), Color(1, 0, 0, 1))) << "centre";
  EXPECT_TRUE(Near(ScreenPixel(5, 5), Color(0, 0, 1, 1))) << "corner";
}

}  // namespace
}  // namespace sp
