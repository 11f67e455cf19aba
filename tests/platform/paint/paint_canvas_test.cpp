/*
 * Paints on a textured quad and compares single texels, label counts and warnings with values
 * worked out by hand. Strokes enter by texture coordinate, ray hit, world point or nearest surface
 * point, and end up in the canvas's own copy of the material's texture. Beside the colors the
 * canvas keeps one label per texel, which follows the same stamps and erasures. The later fixture
 * swaps in a mesh cut into islands to check that a stamp follows the model's surface and not the
 * atlas.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/paint/paint_canvas.h"

#include <algorithm>
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/physics/physics_fixture.h"

namespace sp {
namespace {

using testing::MakeQuad;

// Brush scale is a fraction of the texture's width, so with 64 texels a scale of 0.25 is 16 texels
// and 1/64 is exactly one.
constexpr int kSize = 64;
const Color32 kGround{40, 80, 120, 255};

// A stamp whose alpha is `alpha` everywhere.
std::shared_ptr<Texture> SolidStamp(int size, uint8_t alpha) {
  auto t = Texture::Create(size, size);
  std::vector<Color32> px(size_t(size * size), Color32{255, 255, 255, alpha});
  t->SetPixels32(px);
  return t;
}

// Four bytes per texel, rows of width texels: (10, 50) in a 64-wide texture starts at byte (50 *
// 64 + 10) * 4 = 12840. There is no bounds check, so x and y must lie inside the texture.
Color32 Px(const Texture& t, int x, int y) {
  const uint8_t* p = t.rawData() + (size_t(y) * size_t(t.width()) + size_t(x)) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// The quad faces the tests at z = 5, so a ray from z = 0 along +z at (x, y) meets it at that same
// x and y.
class PaintCanvasTest : public testing::PhysicsFixture {
 protected:
  PaintCanvasTest() {
    source = Texture::Create(kSize, kSize);
    source->SetPixels32(std::vector<Color32>(kSize * kSize, kGround));
    model = SceneObject::Create("Model");
    model->transform().setPosition({0, 0, 5});
    renderer = model->AddComponent<MeshRenderer>();
    renderer->setMesh(MakeQuad());
    auto material = Material::Create(Shading::Unlit);
    material->setMainTexture(source);
    renderer->setSharedMaterial(material);
    model->AddComponent<MeshCollider>();
    // Added after the mesh and material are in place, because a canvas already examines the mesh
    // while it is being added; a mesh with bad texture coordinates is warned about at that moment.
    canvas = model->AddComponent<PaintCanvas>();
    brush.brushTexture = SolidStamp(16, 255);
    brush.scale = 0.25f;  // 16 pixels of 64
    brush.color = Color(1, 0, 0, 1);
  }

  // Pixels of the painted texture that differ from the ground color.
  int ChangedPixels() {
    // Reads material 0 and assumes a kSize x kSize texture. The comparison is with kGround, not
    // with the loaded pixels, so the count means nothing once another texture has been loaded.
    auto t = canvas->paintTexture();
    int n = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) n += Px(*t, x, y) == kGround ? 0 : 1;
    return n;
  }

  std::shared_ptr<Texture> source;
  SceneObject* model{nullptr};
  MeshRenderer* renderer{nullptr};
  // Tests that destroy the canvas must store its replacement here, since ChangedPixels and the
  // helpers go through this pointer.
  PaintCanvas* canvas{nullptr};
  PaintBrush brush;
};

TEST_F(PaintCanvasTest, StampChangesExactlyThePixelsUnderIt) {
  ASSERT_TRUE(canvas->PaintDirectUV(brush, {0.5f, 0.5f}));
  auto painted = canvas->paintTexture();
  ASSERT_NE(painted, nullptr);
  EXPECT_EQ(renderer->sharedMaterial()->mainTexture(), painted) << "the model draws the painted copy";
  EXPECT_NE(painted, source);
  EXPECT_EQ(Px(*source, 32, 32), kGround) << "the loaded texture itself is left alone";

  // A 16 x 16 stamp centred on (32, 32) covers 24..39 in both directions.
  const Color32 red{255, 0, 0, 255};
  for (auto [x, y] : {std::pair{24, 24}, {39, 39}, {24, 39}, {39, 24}, {32, 32}}) EXPECT_EQ(Px(*painted, x, y), red) << x << "," << y;
  for (auto [x, y] : {std::pair{23, 32}, {40, 32}, {32, 23}, {32, 40}, {23, 23}, {0, 0}, {63, 63}})
    EXPECT_EQ(Px(*painted, x, y), kGround) << x << "," << y;
  EXPECT_EQ(ChangedPixels(), 16 * 16);

  canvas->ResetPaint();
  EXPECT_EQ(ChangedPixels(), 0);
  EXPECT_EQ(renderer->sharedMaterial()->mainTexture(), painted) << "reset keeps painting on the same texture";
}

// The half added to each texel number aims at its centre, so rounding cannot slip to a neighbour:
// x = 2 * 10.5 / 64 - 1 = -0.671875 gives u = 0.1640625, and 64 times that is 10.5, texel 10.
TEST_F(PaintCanvasTest, RayHitPaintsUnderTheHitPoint) {
  // Texel (10, 50) of 64 on the quad, which spans -1..1 at z = 5.
  const Vector3 target(2 * 10.5f / kSize - 1, 2 * 50.5f / kSize - 1, 5);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({target.x, target.y, 0}, {0, 0, 1}, hit));
  ASSERT_EQ(hit.transform()->sceneObject().GetComponent<PaintCanvas>(), canvas);
  brush.scale = 1.0f / kSize;  // one pixel
  ASSERT_TRUE(canvas->Paint(brush, hit));
  EXPECT_EQ(Px(*canvas->paintTexture(), 10, 50), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(ChangedPixels(), 1);
}

// A world point must lie on the surface to paint, while the nearest-point call projects from a
// distance. One unit off is refused by the first; three units off is accepted by the second.
TEST_F(PaintCanvasTest, WorldAndNearestSurfacePoints) {
  brush.scale = 1.0f / kSize;
  const Vector3 onSurface(2 * 40.5f / kSize - 1, 2 * 20.5f / kSize - 1, 5);
  EXPECT_TRUE(canvas->PaintWorldPoint(brush, onSurface));
  EXPECT_NE(Px(*canvas->paintTexture(), 40, 20), kGround);
  EXPECT_FALSE(canvas->PaintWorldPoint(brush, onSurface + Vector3(0, 0, -1))) << "a point off the surface";
  // Still one texel, so the refused call left no paint behind.
  EXPECT_EQ(ChangedPixels(), 1);

  const Vector3 above(2 * 5.5f / kSize - 1, 2 * 60.5f / kSize - 1, 5);
  EXPECT_TRUE(canvas->PaintNearestSurfacePoint(brush, above + Vector3(0, 0, -3)));
  EXPECT_NE(Px(*canvas->paintTexture(), 5, 60), kGround);
  EXPECT_EQ(ChangedPixels(), 2);
}

TEST_F(PaintCanvasTest, HitOnABoxColliderPaintsTheNearestSurface) {
  // With the mesh collider left in place the ray could report a mesh triangle, and the test would
  // no longer cover a hit that has none.
  SceneObject::DestroyNow(model->GetComponent<MeshCollider>());
  model->AddComponent<BoxCollider>()->setSize({2, 2, 0.2f});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2 * 30.5f / kSize - 1, 2 * 33.5f / kSize - 1, 0}, {0, 0, 1}, hit));
  // The hit lies on the box and not on the quad, so the texel has to come from the surface point
  // nearest to it.
  brush.scale = 1.0f / kSize;
  EXPECT_TRUE(canvas->Paint(brush, hit));
  EXPECT_NE(Px(*canvas->paintTexture(), 30, 33), kGround);
}

TEST_F(PaintCanvasTest, EraseRestoresTheLoadedPixelsForOneCall) {
  brush.scale = 0.5f;  // 32 x 32 at 16..47
  ASSERT_TRUE(canvas->PaintDirectUV(brush, {0.5f, 0.5f}));
  ASSERT_EQ(ChangedPixels(), 32 * 32);
  canvas->setErase(true);
  brush.scale = 0.25f;  // 16 x 16 at 24..39
  ASSERT_TRUE(canvas->PaintDirectUV(brush, {0.5f, 0.5f}));
  EXPECT_FALSE(canvas->erase()) << "the flag is used up";
  EXPECT_EQ(Px(*canvas->paintTexture(), 32, 32), kGround);
  EXPECT_EQ(Px(*canvas->paintTexture(), 20, 20), (Color32{255, 0, 0, 255}));
  // The smaller erase sits wholly inside the painted square, leaving 1024 - 256 = 768 changed
  // texels. Painting the same square again brings back all 1024, which shows that the erase flag
  // did not last.
  EXPECT_EQ(ChangedPixels(), 32 * 32 - 16 * 16);
  // The next call paints again.
  ASSERT_TRUE(canvas->PaintDirectUV(brush, {0.5f, 0.5f}));
  EXPECT_EQ(ChangedPixels(), 32 * 32);
}

TEST_F(PaintCanvasTest, HalfCoverageEraseMovesHalfWayBack) {
  brush.scale = 0.25f;
  ASSERT_TRUE(canvas->PaintDirectUV(brush, {0.5f, 0.5f}));
  canvas->setErase(true);
  brush.color.a = 0.5f;
  ASSERT_TRUE(canvas->PaintDirectUV(brush, {0.5f, 0.5f}));
  const Color32 p = Px(*canvas->paintTexture(), 32, 32);
  // Half way from red 255 back to 40 is 147.5, and green goes from 0 to half of 80. The tolerance
  // of 1 allows for rounding, as 0.5 has no exact 8-bit alpha.
  EXPECT_NEAR(p.r, (255 + kGround.r) / 2, 1);
  EXPECT_NEAR(p.g, kGround.g / 2, 1);
  EXPECT_EQ(p.a, 255);
}

// Coordinates of exactly 0 and 1 are valid centres. At u = 0 the stamp spans columns -8..7, of
// which 8 remain, times 16 rows; at (1, 1) it spans 56..71 both ways, of which 8 x 8 remain.
TEST_F(PaintCanvasTest, StampsOverAnEdgeAreClippedWithoutWrapping) {
  ASSERT_TRUE(canvas->PaintDirectUV(brush, {0.0f, 0.5f}));  // 16 wide, centred on x = 0
  auto t = canvas->paintTexture();
  EXPECT_NE(Px(*t, 0, 32), kGround);
  EXPECT_NE(Px(*t, 7, 32), kGround);
  EXPECT_EQ(Px(*t, 8, 32), kGround);
  EXPECT_EQ(Px(*t, 63, 32), kGround) << "nothing wraps round to the other side";
  EXPECT_EQ(ChangedPixels(), 8 * 16);
  ASSERT_TRUE(canvas->PaintDirectUV(brush, {1.0f, 1.0f}));  // a corner: a quarter shows
  EXPECT_EQ(ChangedPixels(), 8 * 16 + 8 * 8);
  EXPECT_EQ(Px(*t, 0, 0), kGround);
}

TEST_F(PaintCanvasTest, EachModelPaintsItsOwnCopy) {
  // A second model drawing the same material asset.
  SceneObject* twin = SceneObject::Create("Twin");
  auto* twinRenderer = twin->AddComponent<MeshRenderer>();
  twinRenderer->setMesh(MakeQuad());
  // Both renderers now share one material object, so the canvas has to give its own model a
  // separate material; changing the shared one would repaint the twin.
  twinRenderer->setSharedMaterial(renderer->sharedMaterial());
  ASSERT_TRUE(canvas->PaintDirectUV(brush, {0.5f, 0.5f}));
  EXPECT_EQ(twinRenderer->sharedMaterial()->mainTexture(), source);
  EXPECT_EQ(Px(*source, 32, 32), kGround);
}

TEST_F(PaintCanvasTest, ANewTextureOnTheMaterialBecomesTheLoadedState) {
  ASSERT_TRUE(canvas->PaintDirectUV(brush, {0.5f, 0.5f}));
  // Game code puts a saved texture on the model's material.
  auto saved = Texture::Create(kSize, kSize);
  const Color32 white{255, 255, 255, 255};
  saved->SetPixels32(std::vector<Color32>(kSize * kSize, white));
  // The canvas is not told about the change. It has to notice at the next stroke that the material
  // no longer draws its painted copy, and start again from the new texture.
  renderer->material()->setMainTexture(saved);
  brush.scale = 1.0f / kSize;
  ASSERT_TRUE(canvas->PaintDirectUV(brush, {0.5f / kSize, 0.5f / kSize}));
  auto t = canvas->paintTexture();
  EXPECT_EQ(renderer->sharedMaterial()->mainTexture(), t);
  EXPECT_EQ(Px(*t, 0, 0), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(Px(*t, 32, 32), white) << "the earlier paint went with the old texture";
  // Reset goes back to the saved texture, not to the one the canvas first loaded, and the saved
  // texture itself has stayed unpainted.
  canvas->ResetPaint();
  EXPECT_EQ(Px(*t, 0, 0), white);
  EXPECT_EQ(Px(*saved, 0, 0), white);
}

// Labels are one byte per texel in rows of kSize, so this only fits a canvas whose texture is
// kSize wide.
uint8_t LabelAt(PaintCanvas& canvas, int x, int y) { return canvas.labels()[size_t(y) * kSize + size_t(x)]; }

TEST_F(PaintCanvasTest, StampsWriteTheirLabelAndTheLastOneTakesOver) {
  ASSERT_NE(canvas->labels(), nullptr);
  EXPECT_EQ(canvas->LabelCounts()[0], uint32_t(kSize * kSize)) << "all unpainted at load";
  brush.label = 5;
  ASSERT_TRUE(canvas->PaintDirectUV(brush, {0.5f, 0.5f}));  // 24..39 both ways
  EXPECT_EQ(LabelAt(*canvas, 24, 24), 5);
  EXPECT_EQ(LabelAt(*canvas, 39, 39), 5);
  EXPECT_EQ(LabelAt(*canvas, 23, 32), 0);
  EXPECT_EQ(LabelAt(*canvas, 32, 40), 0);

  brush.label = 7;
  ASSERT_TRUE(canvas->PaintDirectUV(brush, {40.0f / kSize, 0.5f}));  // 32..47 across, over the right half
  EXPECT_EQ(LabelAt(*canvas, 31, 32), 5);
  EXPECT_EQ(LabelAt(*canvas, 32, 32), 7);
  EXPECT_EQ(LabelAt(*canvas, 47, 32), 7);
  // Counts are indexed by label. The second stamp took columns 32..39 from the first, leaving
  // label 5 with columns 24..31, 8 x 16 = 128 texels; label 7 has 256, and the other 3712 of 4096
  // are unpainted.
  const auto counts = canvas->LabelCounts();
  EXPECT_EQ(counts[5], 8u * 16);
  EXPECT_EQ(counts[7], 16u * 16);
  EXPECT_EQ(counts[0], uint32_t(kSize * kSize) - 8 * 16 - 16 * 16);

  brush.label = 0;  // a brush without a label leaves the labels as they are
  ASSERT_TRUE(canvas->PaintDirectUV(brush, {0.5f, 0.5f}));
  EXPECT_EQ(canvas->LabelCounts(), counts);

  // The four erased columns straddle the border between labels 5 and 7, and both go back to 0. The
  // brush's own label is 0 here, so erasing clears labels even with a brush that would write none.
  canvas->setErase(true);
  brush.scale = 4.0f / kSize;  // 30..33
  ASSERT_TRUE(canvas->PaintDirectUV(brush, {0.5f, 0.5f}));
  EXPECT_EQ(LabelAt(*canvas, 30, 32), 0) << "erased";
  EXPECT_EQ(LabelAt(*canvas, 33, 32), 0);
  EXPECT_EQ(LabelAt(*canvas, 29, 32), 5);
  EXPECT_EQ(LabelAt(*canvas, 34, 32), 7);

  canvas->ResetPaint();
  EXPECT_EQ(canvas->LabelCounts()[0], uint32_t(kSize * kSize));
}

// Coverage is the stamp's alpha times the color's alpha on a 0..255 scale, and 128 is the first
// value that writes or clears a label. Color still blends below that, so a faint stroke can tint a
// texel without taking it over.
TEST_F(PaintCanvasTest, OnlyCoverageOfAtLeastHalfWritesALabel) {
  struct Case {
    uint8_t stampAlpha;
    float colorAlpha;
    bool paint;  // else erase
    bool takes;
  };
  const Case cases[] = {
      {255, 1.0f, true, true},          {128, 1.0f, true, true},          {127, 1.0f, true, false},
      {255, 128 / 255.0f, true, true},  {255, 127 / 255.0f, true, false}, {200, 0.8f, true, true},  // 200 * 0.8 = 160
      {254, 128 / 255.0f, true, false},  // 254 * 128 / 255 is just under 127.5: coverage 127
      {128, 1.0f, false, true},         {127, 1.0f, false, false},        {255, 0.4f, false, false},
  };
  for (const Case& c : cases) {
    canvas->ResetPaint();
    // A full-strength stamp of label 3 goes down first, so the outcomes can be told apart: 3 means
    // the label was kept, 9 that the paint took it, 0 that the erase cleared it. Alpha is put back
    // to 1 because the previous case changed it.
    brush.label = 3;
    brush.color.a = 1;
    brush.brushTexture = SolidStamp(16, 255);
    ASSERT_TRUE(canvas->PaintDirectUV(brush, {0.5f, 0.5f}));
    brush.label = 9;
    brush.color.a = c.colorAlpha;
    brush.brushTexture = SolidStamp(16, c.stampAlpha);
    canvas->setErase(!c.paint);
    ASSERT_TRUE(canvas->PaintDirectUV(brush, {0.5f, 0.5f}));
    const int want = c.takes ? (c.paint ? 9 : 0) : 3;
    EXPECT_EQ(LabelAt(*canvas, 32, 32), want) << int(c.stampAlpha) << " x " << c.colorAlpha << (c.paint ? " paint" : " erase");
  }
}

TEST_F(PaintCanvasTest, ANewTextureStartsWithoutLabels) {
  brush.label = 4;
  ASSERT_TRUE(canvas->PaintDirectUV(brush, {0.5f, 0.5f}));
  ASSERT_EQ(canvas->LabelCounts()[4], 16u * 16);
  auto saved = Texture::Create(kSize / 2, kSize / 2);
  saved->SetPixels32(std::vector<Color32>(kSize * kSize / 4, kGround));
  renderer->material()->setMainTexture(saved);
  // No stroke has been made since the texture was swapped, so asking for the labels must itself
  // pick up the new texture and resize them to 32 x 32 = 1024.
  ASSERT_NE(canvas->labels(), nullptr);
  const auto counts = canvas->LabelCounts();
  EXPECT_EQ(counts[4], 0u);
  EXPECT_EQ(counts[0], uint32_t(kSize * kSize / 4)) << "the size of the new texture";
}

// The canvas exists before the mesh and materials are replaced, so it has to follow what the
// renderer holds at the time of the stroke.
TEST_F(PaintCanvasTest, PaintsTheMaterialOfTheSubmeshHit) {
  // Two quads side by side, each its own submesh and material.
  auto mesh = Mesh::Create("Pair");
  mesh->setVertices({{-2, -1, 0}, {0, -1, 0}, {0, 1, 0}, {-2, 1, 0}, {0, -1, 0}, {2, -1, 0}, {2, 1, 0}, {0, 1, 0}});
  mesh->setUv({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}});
  mesh->setTriangles({0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6});
  // Each pair is a first index and an index count, so triangles 0 and 1 use material 0 and
  // triangles 2 and 3 use material 1.
  mesh->setSubMeshes({{0, 6}, {6, 6}});
  renderer->setMesh(mesh);
  auto second = Texture::Create(kSize, kSize);
  second->SetPixels32(std::vector<Color32>(kSize * kSize, kGround));
  auto m2 = Material::Create(Shading::Unlit);
  m2->setMainTexture(second);
  renderer->setSharedMaterials({renderer->sharedMaterial(), m2});
  RaycastHit hit;
  // x = 1 is the middle of the right quad, which spans 0..2, so the hit has coordinate (0.5, 0.5)
  // and falls on texel 32 of the second texture.
  ASSERT_TRUE(Physics::Raycast({1, 0, 0}, {0, 0, 1}, hit));
  ASSERT_TRUE(canvas->Paint(brush, hit));
  EXPECT_EQ(Px(*canvas->paintTexture(0), 32, 32), kGround);
  EXPECT_EQ(Px(*canvas->paintTexture(1), 32, 32), (Color32{255, 0, 0, 255}));
}

// Refused strokes return false and leave the texture alone. Mistakes by the caller are warned
// about, while a brush of zero size or a fully clear stamp quietly does nothing. NAN has its own
// row because it compares false with both limits, so a plain below-0 or above-1 test would let it
// through.
TEST_F(PaintCanvasTest, BadInputPaintsNothingAndWarnsOnce) {
  struct Case {
    const char* name;
    PaintBrush brush;
    Vector2 uv;
    const char* warning;  // nullptr: none
  };
  PaintBrush noStamp = brush;
  noStamp.brushTexture = nullptr;
  PaintBrush zero = brush;
  zero.scale = 0;
  PaintBrush emptyStamp = brush;
  emptyStamp.brushTexture = SolidStamp(8, 0);
  const Case cases[] = {
      {"no stamp texture", noStamp, {0.5f, 0.5f}, "the brush has no stamp texture"},
      {"u above 1", brush, {1.5f, 0.5f}, "outside 0..1"},
      {"v below 0", brush, {0.5f, -0.01f}, "outside 0..1"},
      {"not a number", brush, {NAN, 0.5f}, "outside 0..1"},
      {"zero size", zero, {0.5f, 0.5f}, nullptr},
      {"clear stamp", emptyStamp, {0.5f, 0.5f}, nullptr},
  };
  for (const Case& c : cases) {
    // A fresh canvas for each case, since a warning given once per canvas would otherwise be
    // missing from later cases. The log is cleared afterwards so that only the strokes are
    // counted.
    SceneObject::DestroyNow(canvas);
    canvas = model->AddComponent<PaintCanvas>();
    Log::ClearLines();
    EXPECT_FALSE(canvas->PaintDirectUV(c.brush, c.uv)) << c.name;
    EXPECT_FALSE(canvas->PaintDirectUV(c.brush, c.uv)) << c.name;
    EXPECT_EQ(ChangedPixels(), 0) << c.name;
    if (c.warning) {
      EXPECT_TRUE(Log::Contains(c.warning)) << c.name;
    }
    EXPECT_LE(WarningCount(), 1) << c.name;
  }
  RaycastHit none;
  EXPECT_FALSE(canvas->Paint(brush, none)) << "a hit that hit nothing";
}

// Each setup builds a model with one thing missing, and the canvas is added after it. Two strokes
// and a reset must then produce a single warning between them.
TEST_F(PaintCanvasTest, ModelsThatCannotBePaintedSayWhy) {
  struct Case {
    const char* name;
    void (*setup)(SceneObject&);
    const char* warning;
  };
  const Case cases[] = {
      {"no renderer", [](SceneObject&) {}, "there is no mesh renderer"},
      {"material without a texture",
       [](SceneObject& o) {
         auto* r = o.AddComponent<MeshRenderer>();
         r->setMesh(MakeQuad());
         r->setSharedMaterial(Material::Create());
       },
       "no main texture with pixels"},
      {"no material",
       [](SceneObject& o) { o.AddComponent<MeshRenderer>()->setMesh(MakeQuad()); },
       "no material 0"},
      {"degenerate mesh",
       [](SceneObject& o) {
         auto mesh = Mesh::Create("Line");
         // All three corners lie on one line, so the triangle has no area although its texture
         // coordinates are good.
         mesh->setVertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
         mesh->setUv({{0, 0}, {1, 0}, {1, 1}});
         mesh->setTriangles({0, 1, 2});
         auto* r = o.AddComponent<MeshRenderer>();
         r->setMesh(mesh);
         auto m = Material::Create();
         m->setMainTexture(Texture::Create(8, 8));
         r->setSharedMaterial(m);
       },
       "no mesh with usable triangles"},
      {"mesh without texture coordinates",
       [](SceneObject& o) {
         auto mesh = MakeQuad();
         mesh->setUv({});
         auto* r = o.AddComponent<MeshRenderer>();
         r->setMesh(mesh);
         auto m = Material::Create();
         m->setMainTexture(Texture::Create(8, 8));
         r->setSharedMaterial(m);
       },
       "has no texture coordinates"},
  };
  for (const Case& c : cases) {
    Log::ClearLines();
    SceneObject* o = SceneObject::Create(c.name);
    c.setup(*o);
    auto* pc = o->AddComponent<PaintCanvas>();
    // The two mesh faults only show when a surface point has to be turned into a texture
    // coordinate. Painting by coordinate skips that step, so these cases go through the
    // nearest-point call.
    const bool viaUv = std::string(c.name) != "degenerate mesh" && std::string(c.name) != "mesh without texture coordinates";
    for (int i = 0; i < 2; ++i) {
      const bool painted = viaUv ? pc->PaintDirectUV(brush, {0.5f, 0.5f}) : pc->PaintNearestSurfacePoint(brush, {0.1f, 0.1f, 1});
      EXPECT_FALSE(painted) << c.name;
    }
    pc->ResetPaint();
    EXPECT_TRUE(Log::Contains(c.warning)) << c.name;
    EXPECT_EQ(WarningCount(), 1) << c.name;
    SceneObject::DestroyNow(o);
  }
}

// Two islands that meet on the model at x = 0 but lie apart, mirrored, in the atlas, and an
// unrelated island far away on the model that the atlas packs right beside the seam.
class IslandCanvasTest : public PaintCanvasTest {
 protected:
  // The base constructor has already made a canvas for the plain quad, so it is replaced once the
  // renderer and collider both hold the new mesh.
  IslandCanvasTest() {
    auto mesh = Mesh::Create("Islands");
    mesh->setVertices({{-1, -0.5f, 0}, {0, -0.5f, 0}, {0, 0.5f, 0}, {-1, 0.5f, 0},   // A
                       {0, -0.5f, 0}, {1, -0.5f, 0}, {1, 0.5f, 0}, {0, 0.5f, 0},     // B, continuing A
                       {5, -0.5f, 0}, {6, -0.5f, 0}, {6, 0.5f, 0}, {5, 0.5f, 0}});   // C, elsewhere
    // In texels, A ends at 28.8, C spans 30.1 to 33.9 and B starts at 35.2. B runs backwards: its
    // edge at x = 0 is at u = 0.95, the far end from A.
    mesh->setUv({{0.05f, 0.3f}, {0.45f, 0.3f}, {0.45f, 0.7f}, {0.05f, 0.7f},
                 {0.95f, 0.3f}, {0.55f, 0.3f}, {0.55f, 0.7f}, {0.95f, 0.7f},
                 {0.47f, 0.3f}, {0.53f, 0.3f}, {0.53f, 0.7f}, {0.47f, 0.7f}});
    // Two triangles per island in the order A, B, C; the tests rely on triangle 0 being in A, 2 in
    // B and 4 in C.
    mesh->setTriangles({0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11});
    renderer->setMesh(mesh);
    model->GetComponent<MeshCollider>()->setSharedMesh(mesh);
    SceneObject::DestroyNow(canvas);
    canvas = model->AddComponent<PaintCanvas>();
    // One model unit is 0.4 of the texture's width, so half the brush, 0.0625, is 0.0625 / 0.4 =
    // 0.156 units.
    brush.scale = 0.125f;  // 8 texels: reaches 0.156 units on the model
  }
  // False either when the ray misses the model or when the canvas refuses the hit, so callers
  // expecting false should aim at a real triangle.
  bool PaintAtX(float x) {
    RaycastHit hit;
    return Physics::Raycast({x, 0, 0}, {0, 0, 1}, hit) && canvas->Paint(brush, hit);
  }
  // Texel under world x on the row through the middle of A and B.
  Color32 OnModel(float x) {
    // On A, u grows with x up to 0.45 at the seam; on B it falls from 0.95. So x = -0.1 reads
    // column 26 and x = 0.1 reads column 58. Only x from -1 to 1 is covered.
    const float u = x < 0 ? 0.45f + 0.4f * x : 0.95f - 0.4f * x;
    return Px(*canvas->paintTexture(), int(u * kSize), kSize / 2);
  }
};

TEST_F(IslandCanvasTest, MapIsBuiltWithTheCanvasAndFindsTheSeam) {
  const IslandMap* map = canvas->islands();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->islandCount(), 3);
  EXPECT_EQ(map->IslandOfTriangle(0), map->IslandOfTriangle(1));
  EXPECT_NE(map->IslandOfTriangle(0), map->IslandOfTriangle(2));
  const int a = map->IslandOfTriangle(0), b = map->IslandOfTriangle(2);
  ASSERT_EQ(map->SeamsOf(a).size(), 1u) << "only the edge at x = 0; C meets nothing";
  EXPECT_EQ(map->SeamsOf(a)[0].other, b);
  EXPECT_TRUE(map->SeamsOf(map->IslandOfTriangle(4)).empty());
}

// The stamp's centre is at u = 0.438, about texel 28, so its square reaches into C's columns 30
// and 31. On the model it spans about -0.186 to 0.126, so the part past x = 0 has to appear at B's
// far end.
TEST_F(IslandCanvasTest, StampNearTheSeamContinuesAcrossItAndLeavesTheNeighbourUntouched) {
  // The bytes are copied out before the stroke, since painting changes the same texture in place.
  const std::vector<uint8_t> before(canvas->paintTexture()->rawData(), canvas->paintTexture()->rawData() + kSize * kSize * 4);
  ASSERT_TRUE(PaintAtX(-0.03f));
  for (float x : {-0.1f, -0.01f, 0.01f, 0.05f, 0.1f})
    EXPECT_EQ(OnModel(x), Color32(255, 0, 0, 255)) << "no cut at the seam: x = " << x;
  EXPECT_EQ(OnModel(0.4f), kGround) << "beyond the stamp's reach";
  // C's texels, with its margin, exactly as loaded.
  const Texture& t = *canvas->paintTexture();
  for (int y = int(0.3f * kSize) - 2; y < int(0.7f * kSize) + 2; ++y)
    for (int x = 30; x <= 33; ++x) {
      const size_t i = (size_t(y) * kSize + size_t(x)) * 4;
      ASSERT_TRUE(std::equal(before.begin() + long(i), before.begin() + long(i) + 4, t.rawData() + i)) << x << ", " << y;
    }
}

TEST_F(IslandCanvasTest, LabelsKeepToTheIslandAndFollowTheSeam) {
  brush.label = 5;
  ASSERT_TRUE(PaintAtX(-0.03f));
  const auto labelOnModel = [&](float x) {
    const float u = x < 0 ? 0.45f + 0.4f * x : 0.95f - 0.4f * x;
    return LabelAt(*canvas, int(u * kSize), kSize / 2);
  };
  for (float x : {-0.1f, -0.01f, 0.01f, 0.05f}) EXPECT_EQ(labelOnModel(x), 5) << "x = " << x;
  EXPECT_EQ(labelOnModel(0.4f), 0) << "beyond the stamp's reach";
  // C lies right beside A's edge in the atlas, inside the stamp's square, and keeps no label.
  const IslandMap* map = canvas->islands();
  const int c = map->IslandOfTriangle(4);
  int cTexels = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (map->IslandAt(x, y) == c) {
        ++cTexels;
        ASSERT_EQ(LabelAt(*canvas, x, y), 0) << x << ", " << y;
      }
  // Makes sure the loop above looked at some texels; with an empty island it would pass without
  // checking anything.
  EXPECT_GT(cTexels, 0);
}

// C's u values move from about 0.5 to about 2.5, outside the texture. Its triangles can still be
// hit by a ray, so the refusal has to come from the canvas.
TEST_F(IslandCanvasTest, TrianglesWithoutAPlaceInTheTextureAreNotPaintedAndWarnOnce) {
  auto mesh = renderer->mesh();
  auto uv = mesh->uv();
  for (int i = 8; i < 12; ++i) uv[size_t(i)].x += 2;  // C wraps outside 0..1
  mesh->setUv(uv);
  // The canvas is made again so that it examines the changed coordinates. The warning appears
  // then, before any stroke, and the two refused strokes on C add no further one.
  SceneObject::DestroyNow(canvas);
  Log::ClearLines();
  canvas = model->AddComponent<PaintCanvas>();
  EXPECT_TRUE(Log::Contains("texture coordinates outside 0..1"));
  EXPECT_FALSE(PaintAtX(5.5f));
  EXPECT_FALSE(PaintAtX(5.6f));
  EXPECT_TRUE(PaintAtX(-0.5f)) << "the rest paints as before";
  EXPECT_EQ(WarningCount(), 1) << "once per canvas, not per stroke";
}

}  // namespace
}  // namespace sp
