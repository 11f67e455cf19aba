/*
 * Loads small glTF models from temporary folders and checks what comes out: the object tree,
 * mirrored geometry, skinning, clips, materials and textures. ModelLoad loads one good model
 * before each of its tests, which then inspect it or instantiate it. The image tests edit the
 * model's JSON or move its image about, and judge the result by sampled pixels and by the captured
 * log. The last suite hands missing and broken files to both the model and the mesh loader, which
 * must return null with a reason and log nothing themselves.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "common/gltf_test_model.h"
#include "common/log_capture.h"
#include "common/quiet_log_test.h"
#include "common/temp_dir.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/assets.h"
#include "platform/storage/files.h"

namespace sp {
namespace {

// Members are destroyed in reverse order: the model first, then the engine, then the temporary
// folder, so the folder outlasts whatever was loaded from it.
class ModelLoad : public test::QuietLogTest {
 protected:
  void SetUp() override {
    QuietLogTest::SetUp();
    test::WriteTestGltf(dir / "quad.gltf");
    std::string error;
    model = Model::LoadAsset(dir / "quad.gltf", &error);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use `model`
    // without a null check.
    ASSERT_TRUE(model) << error;
  }
  test::TempDir dir;
  Engine engine;
  std::shared_ptr<Model> model;
};

TEST_F(ModelLoad, BuildsTheNodeTreeAsSceneObjects) {
  SceneObject* root = model->Instantiate(nullptr, "Player");
  EXPECT_EQ(root->name(), "Player");
  Transform* top = root->transform().Find("Model/Hips/Top");
  ASSERT_NE(top, nullptr);
  EXPECT_NEAR(top->localPosition().y, 1.0f, 1e-6f);
  Transform* quad = root->transform().Find("Model/Quad");
  ASSERT_NE(quad, nullptr);
  auto* skinned = quad->sceneObject().GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(skinned, nullptr);
  ASSERT_EQ(skinned->bones().size(), 2u);
  EXPECT_EQ(skinned->bones()[1].get(), &top->sceneObject());
  EXPECT_EQ(model->clips().size(), 2u);
  EXPECT_NE(model->FindClip("Lift"), nullptr);
  // A channel names its target by the same path that Find accepts from the instantiated root, so
  // the paths in clips and the names in the tree have to change together.
  EXPECT_EQ(model->FindClip("Lift")->channels[0].node, "Model/Hips/Top");
}

TEST_F(ModelLoad, TextureCoordinatesAndImageKeepTheirRelation) {
  const auto& mesh = *model->meshes()[0];
  ASSERT_EQ(mesh.uv().size(), 4u);
  // Vertex 0 sits at the image's bottom-left; the image's bottom row is green and its top row red.
  EXPECT_EQ(mesh.uv()[0], Vector2(0, 0));
  EXPECT_EQ(mesh.uv()[2], Vector2(1, 1));
  auto tex = model->materials()[0]->mainTexture();
  auto* t = dynamic_cast<Texture*>(tex.get());
  ASSERT_NE(t, nullptr);
  // GetPixel counts rows from the bottom, in step with v: row 0 is the green one at v = 0, row 1
  // the red one at v = 1.
  EXPECT_EQ(t->GetPixel(0, 0), Color(0, 1, 0, 1));
  EXPECT_EQ(t->GetPixel(0, 1), Color(1, 0, 0, 1));
}

TEST_F(ModelLoad, MirrorsXAndKeepsTrianglesFacingOut) {
  const auto& mesh = *model->meshes()[0];
  // glTF x = -0.5 becomes our x = +0.5; the quad faced glTF +Z and still faces +Z.
  EXPECT_NEAR(mesh.vertices()[0].x, 0.5f, 1e-6f);
  const auto& v = mesh.vertices();
  const auto& t = mesh.triangles();
  // The cross product of two edges gives the normal implied by the order of the indices. Negating
  // x alone would reverse that order and make the dot product below negative, so a positive value
  // shows that the triangles were rewound along with the mirroring.
  const Vector3 faceNormal = glm::cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]);
  EXPECT_GT(glm::dot(faceNormal, mesh.normals()[0]), 0.0f);
  EXPECT_GT(mesh.normals()[0].z, 0.99f);
}

TEST_F(ModelLoad, SkinnedMeshFollowsItsBonesInThePoseDrawn) {
  SceneObject* root = model->Instantiate(nullptr, "Player");
  Transform* top = root->transform().Find("Model/Hips/Top");
  auto* skinned = root->transform().Find("Model/Quad")->sceneObject().GetComponent<SkinnedMeshRenderer>();
  const Mesh& rest = skinned->posedMesh();
  EXPECT_NEAR(rest.vertices()[2].y, 1.0f, 1e-5f);
  // Copied out as a number: if the renderer hands back the same mesh object each time,
  // rest.version() read after the move would already be the new value, and the comparison below
  // would fail for the wrong reason.
  const uint64_t restVersion = rest.version();
  EXPECT_EQ(skinned->posedMesh().version(), restVersion) << "nothing moved: the pose is not recomputed";

  // The bone goes from local y = 1 to y = 2. Vertices 2 and 3 must arrive at y = 2 with it, while
  // vertex 0 stays at 0 because this bone does not pull it.
  top->setLocalPosition({0, 2, 0});
  const Mesh& moved = skinned->posedMesh();
  EXPECT_NEAR(moved.vertices()[2].y, 2.0f, 1e-5f);
  EXPECT_NEAR(moved.vertices()[3].y, 2.0f, 1e-5f);
  EXPECT_NEAR(moved.vertices()[0].y, 0.0f, 1e-5f);
  EXPECT_NE(moved.version(), restVersion);

  // Moving the whole model does not change the pose in the renderer's own space.
  root->transform().setPosition({5, 0, 0});
  EXPECT_NEAR(skinned->posedMesh().vertices()[2].x, moved.vertices()[2].x, 1e-5f);

  Mesh baked;
  // The bake fills a mesh that the test owns; it has to match the current pose exactly, texture
  // coordinates included.
  skinned->BakeMesh(baked);
  ASSERT_EQ(baked.vertexCount(), 4);
  EXPECT_EQ(baked.vertices()[2], skinned->posedMesh().vertices()[2]);
  EXPECT_EQ(baked.uv(), skinned->posedMesh().uv());
}

TEST_F(ModelLoad, MaterialsAreSharedUntilARendererTakesItsOwnCopy) {
  SceneObject* a = model->Instantiate(nullptr, "A");
  SceneObject* b = model->Instantiate(nullptr, "B");
  auto* ra = a->transform().Find("Model/Quad")->sceneObject().GetComponent<Renderer>();
  auto* rb = b->transform().Find("Model/Quad")->sceneObject().GetComponent<Renderer>();
  EXPECT_EQ(ra->sharedMaterial(), rb->sharedMaterial());
  // material() first gives this renderer a private copy and then the colour is set on that copy,
  // which is why `b` still reads white below. sharedMaterial() only looks and never splits the
  // two.
  ra->material()->SetColor("_BaseColor", Color(1, 0, 0, 1));
  EXPECT_NE(ra->sharedMaterial(), rb->sharedMaterial());
  EXPECT_EQ(rb->sharedMaterial()->color(), Color(1, 1, 1, 1));
  EXPECT_EQ(ra->material(), ra->material()) << "the copy is made once";
}

// One placement of the image and its expected outcome. `reason` is a piece of the error text and
// is read only when `shown` is false, so the passing rows leave it empty. The uri "ABSOLUTE" is a
// marker that the test swaps for the image's full path, which is not known until the temporary
// folder exists.
struct ImageFile {
  const char* what;
  const char* uri;   // as written in the model, which sits in <assets>/models/
  const char* file;  // where the image is, under the test folder (the assets folder is "assets/")
  bool shown;        // false: the magenta placeholder, and an error naming the model
  const char* reason;
};

// GoogleTest finds this by argument-dependent lookup and prints the label in its messages instead
// of the raw bytes of the struct.
void PrintTo(const ImageFile& c, std::ostream* os) { *os << c.what; }

TEST(ModelImages, ModelsWithTheSameImageBytesShareOneTextureSampledTheWayEachAsks) {
  test::LogCapture log;
  test::TempDir dir;
  test::WriteTestGltf(dir / "a.gltf");
  test::WriteTestGltf(dir / "b.gltf");
  // The same image sampled with nearest filtering.
  auto doc = nlohmann::json::parse(*Files::ReadText(dir / "b.gltf"));
  // The outermost braces make an array holding one object, which the texture then selects by index
  // 0. With one pair fewer, nlohmann would build a bare object.
  doc["samplers"] = {{{"magFilter", 9728}}};
  doc["textures"][0]["sampler"] = 0;
  ASSERT_TRUE(Files::WriteText(dir / "point.gltf", doc.dump()));
  std::string error;
  auto a = Model::LoadAsset(dir / "a.gltf", &error);
  auto b = Model::LoadAsset(dir / "b.gltf", &error);
  auto point = Model::LoadAsset(dir / "point.gltf", &error);
  ASSERT_TRUE(a && b && point) << error;
  EXPECT_EQ(a->textures()[0], b->textures()[0]);
  // Filtering belongs to the texture object, so equal image bytes are shared only between models
  // that also sample them alike.
  ASSERT_NE(point->textures()[0], a->textures()[0]);
  EXPECT_EQ(point->textures()[0]->filterMode(), FilterMode::Point);
  EXPECT_EQ(a->textures()[0]->filterMode(), FilterMode::Bilinear);
  EXPECT_EQ(point->textures()[0]->GetPixels32(), a->textures()[0]->GetPixels32());
  // The sharing holds no texture alive by itself; a later load decodes afresh.
  std::weak_ptr<Texture> shared = a->textures()[0];
  a.reset();
  b.reset();
  EXPECT_TRUE(shared.expired());
  auto again = Model::LoadAsset(dir / "a.gltf", &error);
  ASSERT_TRUE(again) << error;
  // `point` is still alive with pixels decoded earlier from the same image, so it serves as the
  // reference for the fresh decode.
  EXPECT_EQ(again->textures()[0]->GetPixels32(), point->textures()[0]->GetPixels32());
}

TEST(ModelImages, AnImageOverTheSideLimitShowsThePlaceholderWithoutBeingDecoded) {
  test::LogCapture log;
  test::TempDir dir;
  test::WriteTestGltf(dir / "big.gltf");
  auto doc = nlohmann::json::parse(*Files::ReadText(dir / "big.gltf"));
  // A few dozen bytes claiming 16000 x 16000: decoded, that would be a gigabyte.
  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0x3e, 0x80, 0, 0, 0x3e, 0x80, 8, 6, 0, 0, 0,
                           0, 0, 0, 0, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
  // A data URI carries the image inside the JSON, so the test needs no second file.
  doc["images"][0]["uri"] = "data:image/png;base64," + test::Base64(png);
  ASSERT_TRUE(Files::WriteText(dir / "big.gltf", doc.dump()));
  std::string error;
  auto m = Model::LoadAsset(dir / "big.gltf", &error);
  // An oversized image does not fail the load: the model still comes back, with magenta (1, 0, 1,
  // 1) in place of the image and one log line that names the model.
  ASSERT_NE(m, nullptr) << error;
  ASSERT_EQ(m->textures().size(), 1u);
  EXPECT_EQ(m->textures()[0]->GetPixel(0, 0), Color(1, 0, 1, 1));
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_TRUE(test::Logged({"big.gltf", "claims 16000 x 16000 pixels, over the 4096 a side allowed here"})) << Log::Lines()[0].text;
}

// The assets root is shared by the whole process. Each case points it at its own temporary folder
// and TearDown puts the old value back, or later tests would look for their assets in a deleted
// folder.
class SeparateImages : public test::QuietLogTest, public ::testing::WithParamInterface<ImageFile> {
 protected:
  void SetUp() override {
    QuietLogTest::SetUp();
    root = Assets::root();
    Assets::SetRoot(dir / "assets");
  }
  void TearDown() override {
    Assets::SetRoot(root);
    QuietLogTest::TearDown();
  }
  test::TempDir dir;
  Engine engine;
  std::string root;
};

TEST_P(SeparateImages, AreReadBesideTheModelAndNeverFromOutsideTheAssets) {
  const ImageFile c = GetParam();
  std::filesystem::create_directories(dir / "assets/models");
  const std::string model = dir / "assets/models/quad.gltf";
  // An empty `file` stays empty, and "/secret.png" is appended as plain text to the temporary
  // folder's path, so the "absolute" case gets a full path that still lies inside that folder but
  // outside its assets.
  const std::string file = !*c.file ? "" : c.file[0] == '/' ? dir.path() + c.file : dir / c.file;
  std::string uri = c.uri;
  if (uri == "ABSOLUTE") uri = file;
  test::WriteTestGltf(model, uri, file);
  auto m = Assets::Load<Model>("models/quad.gltf");
  ASSERT_NE(m, nullptr) << "a bad image never fails the model";
  auto* t = dynamic_cast<Texture*>(m->materials()[0]->mainTexture().get());
  ASSERT_NE(t, nullptr);
  if (c.shown) {
    EXPECT_EQ(t->GetPixel(0, 0), Color(0, 1, 0, 1));
    EXPECT_EQ(t->GetPixel(1, 1), Color(1, 0, 0, 1));
    EXPECT_FALSE(Log::Contains("quad.gltf"));
  } else {
    EXPECT_EQ(t->GetPixel(0, 0), Color(1, 0, 1, 1));
    // One bad image must give exactly one line, which has to hold the model's full path as well as
    // the cause.
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Error);
    EXPECT_NE(Log::Lines()[0].text.find(model), std::string::npos) << Log::Lines()[0].text;
    EXPECT_NE(Log::Lines()[0].text.find(c.reason), std::string::npos) << Log::Lines()[0].text;
  }
}

// Seen from assets/models, one ".." lands in assets and is allowed, while two land above it and
// are refused. The escaped row spells the same climb with %2E for each dot, so the folder check
// has to work on the unescaped path.
INSTANTIATE_TEST_SUITE_P(
    Uris, SeparateImages,
    ::testing::Values(ImageFile{"beside", "skin.png", "assets/models/skin.png", true, ""},
                      ImageFile{"in a subfolder", "textures/skin%20tone.png", "assets/models/textures/skin tone.png", true, ""},
                      ImageFile{"up, still inside", "../textures/skin.png", "assets/textures/skin.png", true, ""},
                      ImageFile{"up and out", "../../secret.png", "secret.png", false, "outside the assets folder"},
                      ImageFile{"up and out, escaped", "%2E%2E/%2E%2E/secret.png", "secret.png", false, "outside the assets folder"},
                      ImageFile{"absolute", "ABSOLUTE", "/secret.png", false, "magenta placeholder"},
                      ImageFile{"missing", "skin.png", "", false, "magenta placeholder"}),
    [](const ::testing::TestParamInfo<ImageFile>& info) {
      // GoogleTest takes only letters, digits and underscores here, so "up, still inside" becomes
      // "up__still_inside". The cast to unsigned char is needed because isalnum is undefined for
      // negative values.
      std::string n = info.param.what;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

struct BadFile {
  const char* name;
  const char* contents;  // nullptr: no file at all
};

void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }

class BadModel : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadModel, GivesNothingAndAReasonNeverACrash) {
  test::LogCapture log;
  Log::ClearLines();
  test::TempDir dir;
  Engine engine;
  const std::string path = dir / GetParam().name;
  // Null contents write nothing, while an empty string still creates a file of zero bytes, so
  // "missing" and "empty" are separate cases.
  if (GetParam().contents) std::ofstream(path) << GetParam().contents;
  std::string why;
  EXPECT_EQ(Model::LoadAsset(path, &why), nullptr);
  EXPECT_FALSE(why.empty());
  // Cleared so that the mesh loader has to supply a reason of its own.
  why.clear();
  EXPECT_EQ(Mesh::LoadAsset(path, &why), nullptr);
  EXPECT_FALSE(why.empty());
  EXPECT_TRUE(Log::Lines().empty()) << "the caller reports it, once";
}

// The two .gltf rows fail at different depths: one is JSON that breaks off inside its node list,
// the other is well-formed JSON whose buffer names a file that the test never writes.
const BadFile kBadFiles[] = {
    {"missing.glb", nullptr},
    {"empty.glb", ""},
    {"garbage.glb", "glTF\x02\x00\x00\x00junk"},
    {"broken.gltf", "{\"asset\": {\"version\": \"2.0\"}, \"nodes\": [ {"},
    {"wrongbuffer.gltf", "{\"asset\":{\"version\":\"2.0\"},\"buffers\":[{\"byteLength\":10,\"uri\":\"nothere.bin\"}]}"},
};

// Cuts the name at its first dot, "missing.glb" giving "missing", as a dot is not allowed in a
// parameter name. The stems in kBadFiles must therefore stay unique: "empty.gltf" beside
// "empty.glb" would give two tests the same name.
std::string BadFileName(const ::testing::TestParamInfo<BadFile>& info) {
  std::string n = info.param.name;
  return n.substr(0, n.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Files, BadModel, ::testing::ValuesIn(kBadFiles), BadFileName);

}  // namespace
}  // namespace sp
