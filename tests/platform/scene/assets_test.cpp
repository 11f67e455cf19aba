/*
 * Checks what a scene load does with asset fields it cannot fill: a missing or damaged file leaves
 * a placeholder in the field and one logged error, while a value of the wrong kind or a path
 * outside the assets folder makes the load return null. The fixture points the global asset root
 * at a temporary folder, writes good and damaged files there, and wraps a component's JSON in a
 * small scene for SceneManager to load. The tests then read the loaded component's fields and the
 * error lines in the log. Since the asset root is shared by the whole process, the fixture puts
 * the old one back afterwards.
 */
#include "platform/scene/assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/quiet_log_test.h"
#include "common/temp_dir.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/test_wav.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/texture.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_manager.h"

namespace sp {
namespace {

// One field per kind of asset, so a case can break one kind and leave the other fields at their
// null default.
class AssetHolder : public Behaviour {
 public:
  std::shared_ptr<Texture> m_image{};
  std::shared_ptr<Model> m_model{};
  std::shared_ptr<AudioClip> m_clip{};
  std::shared_ptr<Material> m_material{};
  static void DescribeFields(Fields<AssetHolder>& f) {
    f.Field("m_image", &AssetHolder::m_image).Field("m_model", &AssetHolder::m_model);
    f.Field("m_clip", &AssetHolder::m_clip).Field("m_material", &AssetHolder::m_material);
  }
};

// The cast gives null for an empty pointer as well as for another texture type, so both read as
// false instead of crashing. One pixel is enough to recognise the placeholder here.
bool IsMagenta(const std::shared_ptr<TextureBase>& t) {
  auto* texture = dynamic_cast<Texture*>(t.get());
  return texture && texture->GetPixel(0, 0) == Color(1, 0, 1, 1);
}

class SceneAssets : public test::QuietLogTest {
 protected:
  void SetUp() override {
    QuietLogTest::SetUp();
    auto& registry = ComponentRegistry::instance();
    // The registry is one instance for the whole process, so a type that an earlier test
    // registered is looked up first and not registered twice.
    if (!registry.Find("AssetHolder")) registry.Register<AssetHolder>("AssetHolder");
    if (!registry.Find("MeshRenderer")) registry.Register<MeshRenderer>("MeshRenderer");
    // The old root has to be read before SetRoot replaces it, or TearDown would restore the
    // temporary folder.
    root = Assets::root();
    Assets::SetRoot(dir.path());
    // An ofstream does not create folders, and Write does not report a failure, so this must come
    // before Load writes its scene.
    std::filesystem::create_directories(dir / "scenes");
    Write("text.txt", "hello, no asset here");
    // Keeps the first half of the bytes, so the file starts like a WAV but ends too early.
    test::WriteFile(dir / "cut.wav", [] {
      auto wav = test::MakeWav({});
      wav.resize(wav.size() / 2);
      return wav;
    }());
    Write("broken.gltf", R"({"asset": {"version": "2.0"}, "nodes": [ {)");
    // Well-formed JSON, unlike broken.gltf, so the failure that wrong_material expects comes from
    // the content and not from parsing.
    Write("odd.json", R"({"shading": "lit", "shine": 1})");
    Write("holey.json", R"({"texture": "nowhere.png"})");
  }
  void TearDown() override {
    Assets::SetRoot(root);
    QuietLogTest::TearDown();
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  // `components` is pasted between the array's brackets, so it may hold several components
  // separated by commas. The object sits one level down, so an error has to give the path
  // Shelf/Holder and not just a name.
  Scene* Load(const std::string& components) {
    Write("scenes/Assets.json", R"({"objects": [{"name": "Shelf", "children": [{"name": "Holder", "components": [)" + components + "]}]}]}");
    return scenes.LoadNow("Assets");
  }
  std::vector<LogLine> Errors() const {
    std::vector<LogLine> out;
    for (const auto& l : Log::Lines())
      if (l.level == LogLevel::Error) out.push_back(l);
    return out;
  }

  test::TempDir dir;
  Engine engine;
  // `engine` must be declared before this member, because members are initialised in order and
  // this one calls AddSystem on it. The manager is handed over as a unique_ptr; `scenes` just
  // refers to it.
  SceneManager& scenes = *engine.AddSystem(std::make_unique<SceneManager>());
  std::string root;
};

struct BadAsset {
  const char* what;
  const char* field;
  const char* path;   // under the assets folder
  const char* named;  // the file the error names, under the assets folder
  std::function<bool(const AssetHolder&)> placeholder;
};

// GoogleTest finds this function by argument-dependent lookup and prints the case by its name
// instead of as raw bytes.
void PrintTo(const BadAsset& c, std::ostream* os) { *os << c.what; }

class BadAssets : public SceneAssets, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(BadAssets, LoadTheSceneWithThePlaceholderAndOneError) {
  const BadAsset c = GetParam();
  // Doubled braces are fmt's escape for single ones, so missing_image becomes {"type":
  // "AssetHolder", "m_image": "nowhere.png"}.
  Scene* s = Load(fmt::format(R"({{"type": "AssetHolder", "{}": "{}"}})", c.field, c.path));
  ASSERT_NE(s, nullptr) << "a missing or damaged asset never fails the scene";
  const auto* holder = s->Find("Shelf/Holder")->GetComponent<AssetHolder>();
  EXPECT_TRUE(c.placeholder(*holder));
  const auto errors = Errors();
  // The count is exact, so reporting the same fault twice fails too. ASSERT stops the test before
  // errors[0] is read from an empty list.
  ASSERT_EQ(errors.size(), 1u);
  const std::string& line = errors[0].text;
  EXPECT_NE(line.find("Assets.json"), std::string::npos) << line;
  EXPECT_NE(line.find("object \"Shelf/Holder\""), std::string::npos) << line;
  EXPECT_NE(line.find(fmt::format("field \"{}\"", c.field)), std::string::npos) << line;
  EXPECT_NE(line.find(dir / c.named), std::string::npos) << line;
}

// text.txt serves as a bad image and as a bad model: it exists, but neither decoder can read it.
// The lambdas test for null first, so a field left empty fails the expectation instead of
// crashing. `what` becomes part of the test name, where GoogleTest accepts just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadAssets,
    ::testing::Values(
        BadAsset{"missing_image", "m_image", "nowhere.png", "nowhere.png", [](const AssetHolder& h) { return IsMagenta(h.m_image); }},
        BadAsset{"damaged_image", "m_image", "text.txt", "text.txt", [](const AssetHolder& h) { return IsMagenta(h.m_image); }},
        BadAsset{"missing_model", "m_model", "nowhere.glb", "nowhere.glb", [](const AssetHolder& h) { return h.m_model && h.m_model->empty(); }},
        BadAsset{"damaged_gltf", "m_model", "broken.gltf", "broken.gltf", [](const AssetHolder& h) { return h.m_model && h.m_model->empty(); }},
        BadAsset{"garbage_glb", "m_model", "text.txt", "text.txt", [](const AssetHolder& h) { return h.m_model && h.m_model->empty(); }},
        BadAsset{"missing_clip", "m_clip", "nowhere.wav", "nowhere.wav", [](const AssetHolder& h) { return h.m_clip && h.m_clip->length() == 0; }},
        BadAsset{"damaged_wav", "m_clip", "cut.wav", "cut.wav", [](const AssetHolder& h) { return h.m_clip && h.m_clip->length() == 0; }},
        BadAsset{"wrong_material", "m_material", "odd.json", "odd.json", [](const AssetHolder& h) { return h.m_material && IsMagenta(h.m_material->mainTexture()); }}),
    [](const ::testing::TestParamInfo<BadAsset>& info) { return std::string(info.param.what); });

// A material file is shared by all who name it, so its own faults name the material file and its field.
TEST_F(SceneAssets, AMaterialFileNamingAMissingTextureShowsThePlaceholder) {
  Scene* s = Load(R"({"type": "AssetHolder", "m_material": "holey.json"})");
  ASSERT_NE(s, nullptr);
  const auto& m = s->Find("Shelf/Holder")->GetComponent<AssetHolder>()->m_material;
  ASSERT_NE(m, nullptr);
  // holey.json gives no shading, so Lit is the default value.
  EXPECT_EQ(m->shading(), Shading::Lit) << "the material itself loads";
  EXPECT_TRUE(IsMagenta(m->mainTexture()));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].text.find(dir / "holey.json: field \"texture\""), std::string::npos) << Errors()[0].text;
  EXPECT_NE(Errors()[0].text.find(dir / "nowhere.png"), std::string::npos) << Errors()[0].text;
}

TEST_F(SceneAssets, InlineMaterialsAreReadLikeMaterialFiles) {
  // Same text as the inline entry in the scene below, so the loop can hold both materials to the
  // same values.
  Write("red.json", R"({"shading": "unlit", "color": "#FF0000", "doubleSided": true})");
  Scene* s = Load(R"({"type": "MeshRenderer", "m_materials": ["red.json", {"shading": "unlit", "color": "#FF0000", "doubleSided": true},
                                                              {"texture": "nowhere.png"}]})");
  ASSERT_NE(s, nullptr);
  const auto& m = s->Find("Shelf/Holder")->GetComponent<MeshRenderer>()->sharedMaterials();
  ASSERT_EQ(m.size(), 3u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(m[i]->shading(), Shading::Unlit) << i;
    EXPECT_EQ(m[i]->color(), Color(1, 0, 0, 1)) << i;
    EXPECT_TRUE(m[i]->doubleSided()) << i;
  }
  EXPECT_TRUE(IsMagenta(m[2]->mainTexture()));
  ASSERT_EQ(Errors().size(), 1u);
  // The third material is written inside the scene, so the error gives the path through the
  // component's field, with index 2, rather than a material file.
  EXPECT_NE(Errors()[0].text.find("field \"m_materials[2].texture\""), std::string::npos) << Errors()[0].text;
}

TEST_F(SceneAssets, WrongValuesStillFailTheScene) {
  for (const char* component : {R"({"type": "AssetHolder", "m_image": 5})", R"({"type": "AssetHolder", "m_image": "../outside.png"})",
                                R"({"type": "AssetHolder", "m_image": "/etc/hostname"})",
                                R"({"type": "MeshRenderer", "m_materials": [{"colour": "#FF0000"}]})",
                                R"({"type": "MeshRenderer", "m_materials": [{"shading": "shiny"}]})"}) {
    // The components all fail at the same object path, so without clearing, the first error would
    // satisfy the check for the later ones.
    Log::ClearLines();
    EXPECT_EQ(Load(component), nullptr) << component;
    EXPECT_TRUE(Log::Contains("object \"Shelf/Holder\"")) << component;
  }
}

TEST_F(SceneAssets, AFixedFileLoadsNextTime) {
  // A direct Load returns null for a missing file; the placeholder appears when a scene fills a
  // field.
  EXPECT_EQ(Assets::Load<Texture>("later.png"), nullptr);
  auto t = Texture::Create(2, 2);
  const auto png = t->EncodeToPNG();
  test::WriteFile(dir / "later.png", png);
  auto loaded = Assets::Load<Texture>("later.png");
  ASSERT_NE(loaded, nullptr) << "a failure is not remembered";
  EXPECT_EQ(loaded->width(), 2);
  // Compares pointers and not pixels: while `loaded` holds the texture, a second call has to
  // return the same object.
  EXPECT_EQ(Assets::Load<Texture>("later.png"), loaded) << "a success is shared";
}

}  // namespace
}  // namespace sp
