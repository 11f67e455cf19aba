/*
 * Checks recoloring a model by moving its texture coordinates to one row of a palette texture. A
 * switcher copies its source mesh, gives the copy the V coordinate of the chosen row and hands it
 * to the MeshRenderer on its object, so objects that share a mesh can differ. A group on a parent
 * object overrides the grid and scheme of its active descendants. Objects are built hidden,
 * because a switcher applies its scheme when it first becomes active.
 */
#include "motion/color_scheme_switcher.h"

#include <gtest/gtest.h>

#include "common/log_capture.h"
#include "motion/group_color_scheme_switcher.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace sp {
namespace {

// The V values differ from each other and from the row centres used in these tests, so a
// coordinate that was not rewritten is noticed. The U values are distinct to show that each vertex
// keeps its own.
std::shared_ptr<Mesh> SourceMesh() {
  auto m = Mesh::Create("Palette");
  m->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  m->setUv({{0.1f, 0.3f}, {0.5f, 0.6f}, {0.9f, 0.05f}});
  m->setTriangles({0, 1, 2});
  return m;
}

class ColorSchemeSwitcherTest : public ::testing::Test {
  test::LogCapture m_log{};
 protected:
  ColorSchemeSwitcherTest() {
    // Lines logged by earlier tests would otherwise satisfy or spoil the checks on warnings.
    Log::ClearLines();
  }

  // A model object, hidden until `Show`, with a renderer and a switcher on `source`.
  ColorSchemeSwitcher* Make(const char* name, int grid, int scheme, Transform* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, parent);
    // Hidden until mesh, grid and scheme are set, since they are read on activation.
    o->SetActive(false);
    o->AddComponent<MeshRenderer>()->setMesh(source);
    auto* s = o->AddComponent<ColorSchemeSwitcher>();
    s->mesh = source;
    s->properties = {grid, scheme};
    return s;
  }
  static const Mesh* Drawn(const ColorSchemeSwitcher* s) { return s->GetComponent<MeshRenderer>()->mesh().get(); }
  // The three vertices must end up with the same V, as a scheme is a single row, while their U
  // values stay apart.
  static void ExpectRow(const ColorSchemeSwitcher* s, float v) {
    const Mesh* m = Drawn(s);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->uv().size(), 3u);
    const float us[] = {0.1f, 0.5f, 0.9f};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(m->uv()[i].x, us[i]) << "U stays as authored";
      EXPECT_FLOAT_EQ(m->uv()[i].y, v);
    }
  }

  Engine engine;
  std::shared_ptr<Mesh> source{SourceMesh()};
};

// V runs upwards while rows count from the top, so the centre is 1 - (row + 0.5) / grid. Row 1 of
// 4 gives 1 - 1.5 / 4 = 0.625, and a single row gives 0.5.
TEST_F(ColorSchemeSwitcherTest, RowCoordinateIsTheCentreOfTheRowFromTheTop) {
  struct Case {
    int grid, row;
    float v;
  };
  for (Case c : {Case{4, 0, 0.875f}, Case{4, 1, 0.625f}, Case{4, 3, 0.125f}, Case{1, 0, 0.5f}, Case{8, 7, 0.0625f}})
    EXPECT_FLOAT_EQ(ColorSchemeSwitcher::RowCoordinate(c.grid, c.row), c.v) << c.grid << " rows, row " << c.row;
}

TEST_F(ColorSchemeSwitcherTest, FreeStandingSwitcherShowsItsSchemeOnAPrivateCopy) {
  ColorSchemeSwitcher* s = Make("Car", 4, 1);
  s->sceneObject().SetActive(true);
  ExpectRow(s, 0.625f);
  EXPECT_NE(Drawn(s), source.get());
  EXPECT_EQ(Drawn(s)->name(), "InstancedMesh");
  EXPECT_FLOAT_EQ(source->uv()[0].y, 0.3f) << "the source mesh is never modified";
}

TEST_F(ColorSchemeSwitcherTest, OutOfRangeSchemesAreWarnedAndClamped) {
  ColorSchemeSwitcher* s = Make("Car", 4, 0);
  s->sceneObject().SetActive(true);
  // Cleared after activation, so the lines checked below come from SetPreset alone.
  Log::ClearLines();
  s->SetPreset(5, false);
  EXPECT_TRUE(Log::Contains("Operation not allowed! You are trying to set:5 but allowed values are: 0-4. Value will be clamped."));
  // Of four rows the last is number 3, so 5 becomes 3 and is shown at 1 - 3.5 / 4 = 0.125.
  // Likewise -1 becomes 0.
  EXPECT_EQ(s->properties.currentScheme, 3);
  ExpectRow(s, 0.125f);

  Log::ClearLines();
  s->SetPreset(-1, false);
  EXPECT_TRUE(Log::Contains("You are trying to set:-1 but allowed values are: 0-4."));
  EXPECT_EQ(s->properties.currentScheme, 0);
  ExpectRow(s, 0.875f);

  Log::ClearLines();
  s->SetPreset(2, false);
  EXPECT_TRUE(Log::Lines().empty()) << "in range: no warning";
  ExpectRow(s, 0.375f);
}

TEST_F(ColorSchemeSwitcherTest, LaterSchemesReuseTheCopyAndClearMakesANewOne) {
  ColorSchemeSwitcher* s = Make("Car", 4, 0);
  s->sceneObject().SetActive(true);
  auto first = s->instancedMesh();
  // With `false` the existing copy is rewritten in place, while `true` throws it away and makes a
  // fresh one from the source.
  s->SetPreset(2, false);
  EXPECT_EQ(s->instancedMesh(), first);
  s->SetPreset(1, true);
  EXPECT_NE(s->instancedMesh(), first);
  ExpectRow(s, 0.625f);
}

TEST_F(ColorSchemeSwitcherTest, TwoObjectsSharingAMeshShowDifferentSchemes) {
  ColorSchemeSwitcher* a = Make("A", 4, 0);
  ColorSchemeSwitcher* b = Make("B", 4, 3);
  a->sceneObject().SetActive(true);
  b->sceneObject().SetActive(true);
  ExpectRow(a, 0.875f);
  ExpectRow(b, 0.125f);
  // Changing one object must not move the other's coordinates, which would happen if both drew the
  // shared source mesh.
  a->SetPreset(1, false);
  ExpectRow(a, 0.625f);
  ExpectRow(b, 0.125f);
}

TEST_F(ColorSchemeSwitcherTest, GroupedSwitchersShowTheGroupsSchemeNotTheirOwn) {
  SceneObject* root = SceneObject::Create("Model");
  root->SetActive(false);
  // The grids and schemes given here differ from the group's {4, 2}, so a switcher that kept its
  // own settings is noticed.
  ColorSchemeSwitcher* lod0 = Make("LOD0", 2, 1, &root->transform());
  ColorSchemeSwitcher* lod1 = Make("LOD1", 2, 0, &root->transform());
  lod0->sceneObject().SetActive(true);  // active below a hidden root: created with the root
  lod1->sceneObject().SetActive(true);
  SceneObject* hidden = SceneObject::Create("Hidden", &root->transform());
  // This one sits under an inactive object, which the group passes over even when the root is
  // shown.
  hidden->SetActive(false);
  ColorSchemeSwitcher* off = Make("Off", 2, 1, &hidden->transform());
  auto* group = root->AddComponent<GroupColorSchemeSwitcher>();
  group->properties = {4, 2};
  root->SetActive(true);
  for (ColorSchemeSwitcher* s : {lod0, lod1}) {
    EXPECT_TRUE(s->IsUnderLOD());
    EXPECT_EQ(s->properties.schemeGrid, 4);
    EXPECT_EQ(s->properties.currentScheme, 2);
    // Row 2 of 4 lies at 1 - 2.5 / 4 = 0.375.
    ExpectRow(s, 0.375f);
  }
  EXPECT_EQ(off->properties.schemeGrid, 2) << "inactive descendants are left alone";
  // A grouped switcher waits for its group instead of re-applying by itself.
  lod0->properties.currentScheme = 0;
  // Without force, a switcher under a group ignores its changed scheme and stays on row 2. With
  // force it applies scheme 0 and moves to 0.875.
  lod0->UpdatePreset(false);
  ExpectRow(lod0, 0.375f);
  lod0->UpdatePreset(true);
  ExpectRow(lod0, 0.875f);
}

TEST_F(ColorSchemeSwitcherTest, WithoutSourceMeshOrRendererNothingChanges) {
  ColorSchemeSwitcher* noMesh = Make("NoMesh", 4, 1);
  // Without a source there is nothing to copy, so the renderer keeps the mesh it was given.
  noMesh->mesh = nullptr;
  noMesh->sceneObject().SetActive(true);
  EXPECT_EQ(noMesh->instancedMesh(), nullptr);
  EXPECT_EQ(Drawn(noMesh), source.get());

  SceneObject* bare = SceneObject::Create("Bare");
  // This object has no MeshRenderer to show a copy, so even an explicit SetPreset makes none.
  auto* s = bare->AddComponent<ColorSchemeSwitcher>();
  s->mesh = source;
  s->properties = {4, 1};
  s->SetPreset(2, false);
  EXPECT_EQ(s->instancedMesh(), nullptr);
}

TEST_F(ColorSchemeSwitcherTest, ClearDropsTheCopyAndResetsTheGrid) {
  ColorSchemeSwitcher* s = Make("Car", 4, 2);
  s->sceneObject().SetActive(true);
  // Clear also gives the renderer its source mesh back, because the copy it was drawing is
  // released.
  s->Clear();
  EXPECT_EQ(s->instancedMesh(), nullptr);
  EXPECT_EQ(s->properties.schemeGrid, 0);
  EXPECT_EQ(s->properties.currentScheme, 0);
  EXPECT_EQ(Drawn(s), source.get()) << "the renderer goes back to the source, never to a dropped copy";
  Log::ClearLines();
  s->UpdateUVs();  // no rows: warned, and the copy keeps the authored coordinates
  // With the grid at 0 the range in the warning is 0-0, and no row centre can be computed because
  // that would divide by zero.
  EXPECT_TRUE(Log::Contains("allowed values are: 0-0"));
  EXPECT_FLOAT_EQ(Drawn(s)->uv()[0].y, 0.3f);
}

}  // namespace
}  // namespace sp
