/*
 * Renders small scenes and judges them by single pixels read back from the screen. Each test sets
 * up a camera and objects, calls Step to draw a frame, and only then reads pixels, whose y grows
 * upwards from the bottom. Plain colors and clear backgrounds make the expected value easy to work
 * out, while lighting and decals are checked with looser bounds.
 */
#include <gtest/gtest.h>

#include "common/gltf_test_model.h"
#include "common/render_fixture.h"
#include "common/temp_dir.h"
#include "platform/core/transform.h"
#include "platform/render/decal_projector.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"

namespace sp {
namespace {

using test::Near;
using SceneRender = test::RenderFixture;

// The object takes the mesh's name, which must be read before the mesh is moved into the renderer.
// The returned pointer lets a test adjust the component but does not own it.
MeshRenderer* Put(std::shared_ptr<Mesh> mesh, Vector3 position, std::shared_ptr<Material> m) {
  SceneObject* o = SceneObject::Create(mesh->name());
  o->transform().setPosition(position);
  auto* r = o->AddComponent<MeshRenderer>();
  r->setMesh(std::move(mesh));
  r->setSharedMaterial(std::move(m));
  return r;
}

// Unlit is the default so that a pixel shows the material's color unchanged and can be compared
// directly.
std::shared_ptr<Material> Flat(Color c, Shading s = Shading::Unlit) {
  auto m = Material::Create(s);
  m->setColor(c);
  return m;
}

TEST_F(SceneRender, UnlitCubeCoversTheCentreAndTheBackgroundShowsAround) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, Color(0, 0, 1, 1));
  Put(Mesh::CreateCube(), {0, 0, 0}, Flat(Color(1, 0, 0, 1)));
  Step();
  EXPECT_TRUE(Near(ScreenPixel(270, 480), Color(1, 0, 0, 1))) << "centre";
  EXPECT_TRUE(Near(ScreenPixel(5, 5), Color(0, 0, 1, 1))) << "corner";
}

TEST_F(SceneRender, TexturedQuadShowsItsImageTheRightWayRound) {
  MakeCamera({0, 0, -2}, {0, 0, 0});
  auto tex = Texture::Create(2, 2);
  tex->SetPixel(0, 0, Color(1, 0, 0, 1));  // bottom-left red
  tex->SetPixel(1, 0, Color(0, 1, 0, 1));  // bottom-right green
  tex->SetPixel(0, 1, Color(1, 1, 0, 1));  // top-left yellow
  tex->SetPixel(1, 1, Color(1, 1, 1, 1));  // top-right white
  // Point filtering keeps the four texels from mixing, so each quarter of the quad has one pure
  // color and a flip on either axis puts a wrong color at a sampled pixel.
  tex->setFilterMode(FilterMode::Point);
  tex->Apply();
  auto m = Flat(Color(1, 1, 1, 1));
  m->SetTexture("_MainTex", tex);
  Put(Mesh::CreateQuad(1, 1), {0, 0, 0}, m);
  Step();
  EXPECT_TRUE(Near(ScreenPixel(200, 420), Color(1, 0, 0, 1))) << "lower left";
  EXPECT_TRUE(Near(ScreenPixel(340, 420), Color(0, 1, 0, 1))) << "lower right";
  EXPECT_TRUE(Near(ScreenPixel(200, 540), Color(1, 1, 0, 1))) << "upper left";
  EXPECT_TRUE(Near(ScreenPixel(340, 540), Color(1, 1, 1, 1))) << "upper right";
}

TEST_F(SceneRender, TheSideFacingTheLightIsBrighter) {
  MakeCamera({0, 0, -4}, {0, 0, 0}, Color(0, 0, 0, 1));
  SceneObject* sun = SceneObject::Create("Sun");
  sun->transform().setEulerAngles({0, 90, 0});  // shines towards +X: lights the left of the sphere as seen
  sun->AddComponent<Light>();
  Put(Mesh::CreateSphere(1), {0, 0, 0}, Flat(Color(1, 1, 1, 1), Shading::Lit));
  Step();
  // Both samples are 100 pixels from the centre, so they differ only in which way the surface
  // faces the light. The background is black, so the ambient check also shows that the right
  // sample hit the sphere.
  const Color left = ScreenPixel(270 - 100, 480), right = ScreenPixel(270 + 100, 480);
  EXPECT_GT(left.r, right.r + 0.2f);
  EXPECT_GT(right.r, 0.1f) << "the shadowed side keeps its ambient light";
}

TEST_F(SceneRender, DecalPaintsItsImageOnlyInsideItsBox) {
  MakeCamera({0, 0, -4}, {0, 0, 0}, Color(0, 0, 0, 1));
  Put(Mesh::CreateCube(2), {0, 0, 0}, Flat(Color(1, 1, 1, 1)));
  auto red = Texture::Create(4, 4);
  red->Fill(Color(1, 0, 0, 1));
  SceneObject* d = SceneObject::Create("Decal");
  // The cube's near face is at z = -1, half a unit from the decal's position and well within its
  // depth of 2.
  d->transform().setPosition({0, 0, -1.5f});
  auto* decal = d->AddComponent<DecalProjector>();
  decal->setSize({0.5f, 0.5f, 2});
  decal->material()->SetTexture("Base_Map", red);
  Step();
  const Color centre = ScreenPixel(270, 480);
  EXPECT_GT(centre.r, 0.5f);
  // The white face already has full red, so the check on red would pass without a decal. The drop
  // in green is what shows the image was painted.
  EXPECT_LT(centre.g, 0.3f) << "the decal covers the box face at the centre";
  EXPECT_TRUE(Near(ScreenPixel(270 + 150, 480), Color(1, 1, 1, 1))) << "outside the box the face keeps its color";
}

TEST_F(SceneRender, TransparentSurfacesBlendOverWhatIsBehind) {
  MakeCamera({0, 0, -3}, {0, 0, 0}, Color(0, 0, 0, 1));
  Put(Mesh::CreateQuad(1, 1), {0, 0, 0}, Flat(Color(1, 1, 1, 0.5f), Shading::UnlitTransparent));
  Step();
  // White at alpha 0.5 over black gives 1 * 0.5 + 0 * 0.5 = 0.5 in each color channel.
  EXPECT_TRUE(Near(ScreenPixel(270, 480), Color(0.5f, 0.5f, 0.5f, 1), 0.05f));
}

TEST_F(SceneRender, CameraSkipsLayersOutsideItsMask) {
  Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0}, Color(0, 0, 1, 1));
  MeshRenderer* r = Put(Mesh::CreateCube(), {0, 0, 0}, Flat(Color(1, 0, 0, 1)));
  r->sceneObject().setLayer(3);
  // The mask has one bit per layer: clearing bit 3 hides layer 3 and leaves the others visible.
  cam->setCullingMask(~(1 << 3));
  Step();
  EXPECT_TRUE(Near(ScreenPixel(270, 480), Color(0, 0, 1, 1)));
}

TEST_F(SceneRender, SkinnedModelIsDrawnInItsCurrentPose) {
  test::TempDir dir;
  test::WriteTestGltf(dir / "quad.gltf");
  std::string error;
  auto model = Model::LoadAsset(dir / "quad.gltf", &error);
  ASSERT_TRUE(model) << error;
  // The quad faces glTF +Z, which is our +Z too: the camera looks at it from +Z.
  MakeCamera({0, 1, 4}, {0, 1, 0}, Color(0, 0, 0, 1));
  SceneObject* root = model->Instantiate(nullptr, "Quad");
  // At rest the quad reaches up to y = 1, so a point at 1.5 shows the background until the upper
  // bone is raised to 2 and the quad stretches past it.
  const Vector3 above = root->transform().position() + Vector3(0, 1.5f, 0);
  Step();
  const Camera* cam = Camera::main();
  // The camera stays still, so the same pixel can be read before and after the bone moves.
  const Vector3 p = cam->WorldToScreenPoint(above);
  EXPECT_TRUE(Near(ScreenPixel(int(p.x), int(p.y)), Color(0, 0, 0, 1))) << "above the quad in its rest pose";
  root->transform().Find("Model/Hips/Top")->setLocalPosition({0, 2, 0});
  Step();
  // The model's image is red and green, so the sum detects the quad whichever of the two covers
  // the pixel.
  const Color lifted = ScreenPixel(int(p.x), int(p.y));
  EXPECT_GT(lifted.r + lifted.g, 0.2f) << "the stretched quad now covers it";
}

}  // namespace
}  // namespace sp
