// The baked glTF models: they parse, carry the nodes, materials, textures and animations the
// scenes refer to, their meshes are sound, and the salute reaches the head when it should.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "baked_assets.h"

using namespace sp::bake_test;
using bake_tinygltf::Model;

namespace {

// Checks the baked .glb files on disk without starting a game. Cases() lists what a model file
// must hold, and two of the tests walk that whole table; the other three name their files
// directly, since they concern characters, buyers or the salute. A test loads its models through
// Load and then follows glTF's indices from node to mesh, primitive, material, texture and image,
// where -1 stands for absent.
const std::vector<std::string> kCharacterClips = {"Idle", "Idle0", "Idle1", "Idle2", "Walking", "Salute", "Hit"};
const std::vector<std::string> kBuyerClips = {"Idle", "Walking", "Salute"};

// The minimum one file must contain: extra nodes or clips pass, and an empty clip list skips the
// animation checks.
struct ModelCase {
  std::string file{};
  std::vector<std::string> clips{};
  std::vector<std::string> nodes{};
  int textureSize{0};  // of the first material's texture
};

// Gives 3 characters, 3 buyers and 6 goods, 12 cases together.
std::vector<ModelCase> Cases() {
  std::vector<ModelCase> list;
  for (int i = 0; i < 3; ++i)
    list.push_back({"models/characters/character" + std::to_string(i) + ".glb", kCharacterClips,
                    {"Body", "Neck", "Head", "NeckDecoration0", "NeckDecoration3", "HeadDecoration0", "HeadDecoration3"}, 1024});
  for (const char* b : {"buyer_man", "buyer_woman", "buyer_kid"})
    list.push_back({std::string("models/buyers/") + b + ".glb", kBuyerClips, {"Body"}, 512});
  for (const char* g : {"0_tshirt", "1_totebag", "2_cap", "3_skateboard", "4_cushion", "5_sneaker"})
    list.push_back({std::string("models/goods/") + g + ".glb", {}, {"Body", "DecalSpot", "Stand"}, 512});
  return list;
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed load
// the caller still gets a model and goes on, so later checks may fail as well.
Model Load(const std::string& file) {
  Model m;
  std::string error;
  EXPECT_TRUE(LoadGlb(AssetPath(file), m, error)) << file << ": " << error;
  return m;
}

}  // namespace

TEST(BakedModels, EveryModelLoadsWithItsNodesTexturesAndAnimations) {
  for (const ModelCase& c : Cases()) {
    SCOPED_TRACE(c.file);
    const Model m = Load(c.file);
    for (const std::string& n : c.nodes) EXPECT_GE(FindNode(m, n), 0) << "missing node " << n;
    for (const std::string& a : c.clips) {
      const int anim = FindAnimation(m, a);
      ASSERT_GE(anim, 0) << "missing animation " << a;
      EXPECT_GT(Duration(m, anim), 0.3f) << a;
    }
    ASSERT_FALSE(m.materials.empty());
    const int tex = m.materials[0].pbrMetallicRoughness.baseColorTexture.index;
    // tinygltf leaves the index at -1 when the material has no texture, and -1 must not reach
    // m.textures.
    ASSERT_GE(tex, 0) << "the paintable material has no texture";
    const auto& image = m.images[m.textures[tex].source];
    EXPECT_EQ(image.width, c.textureSize);
    EXPECT_EQ(image.height, c.textureSize);
  }
}

TEST(BakedModels, DecorationsHangFromTheirBonesWithTheirOwnTextures) {
  for (int i = 0; i < 3; ++i) {
    const std::string file = "models/characters/character" + std::to_string(i) + ".glb";
    SCOPED_TRACE(file);
    const Model m = Load(file);
    std::vector<int> textures;
    for (const auto& [prefix, bone] : {std::pair{"NeckDecoration", "Neck"}, std::pair{"HeadDecoration", "Head"}})
      for (int d = 0; d < 4; ++d) {
        const int node = FindNode(m, prefix + std::to_string(d));
        ASSERT_GE(node, 0);
        EXPECT_EQ(ParentOf(m, node), FindNode(m, bone)) << prefix << d;
        ASSERT_GE(m.nodes[node].mesh, 0);
        const int mat = m.meshes[m.nodes[node].mesh].primitives[0].material;
        const int tex = m.materials[mat].pbrMetallicRoughness.baseColorTexture.index;
        ASSERT_GE(tex, 0);
        EXPECT_EQ(m.images[m.textures[tex].source].width, 256);
        textures.push_back(tex);
      }
    // Sorting puts equal indices side by side, which is what adjacent_find needs: 5, 7, 5 becomes
    // 5, 5, 7 and is caught.
    std::sort(textures.begin(), textures.end());
    EXPECT_EQ(std::adjacent_find(textures.begin(), textures.end()), textures.end()) << "decorations share a texture";
  }
}

TEST(BakedModels, MeshesFaceOutwardAndStayInsideTheirTextures) {
  for (const ModelCase& c : Cases()) {
    SCOPED_TRACE(c.file);
    const Model m = Load(c.file);
    for (const auto& mesh : m.meshes)
      for (const auto& p : mesh.primitives) {
        const auto pos = ReadAccessor<float>(m, p.attributes.at("POSITION"));
        const auto uv = ReadAccessor<float>(m, p.attributes.at("TEXCOORD_0"));
        const auto idx = ReadAccessor<uint32_t>(m, p.indices);
        // The arrays are flat, with three floats to a position and two to a texture coordinate, so
        // both quotients are vertex counts.
        ASSERT_EQ(uv.size() / 2, pos.size() / 3);
        for (float t : uv) ASSERT_TRUE(t >= 0.0f && t <= 1.0f) << mesh.name << " has a coordinate outside the texture";
        // Closed, counter-clockwise surfaces enclose a positive volume.
        double volume = 0.0;
        // Writing k + 2 < size avoids size - 2, which would wrap round to a huge unsigned number
        // for an empty index list.
        for (size_t k = 0; k + 2 < idx.size(); k += 3) {
          // Has to come before the reads below, which index pos directly.
          ASSERT_LT(std::max({idx[k], idx[k + 1], idx[k + 2]}), pos.size() / 3);
          const glm::vec3 a(pos[idx[k] * 3], pos[idx[k] * 3 + 1], pos[idx[k] * 3 + 2]);
          const glm::vec3 b(pos[idx[k + 1] * 3], pos[idx[k + 1] * 3 + 1], pos[idx[k + 1] * 3 + 2]);
          const glm::vec3 d(pos[idx[k + 2] * 3], pos[idx[k + 2] * 3 + 1], pos[idx[k + 2] * 3 + 2]);
          // Adds the signed volume of the tetrahedron between the origin and this triangle. For a
          // = (1,0,0), b = (0,1,0), d = (0,0,1) the cross product is (1,0,0) and the term is 1/6;
          // swapping two corners makes it -1/6. Over a closed surface the sum does not depend on
          // where the origin lies.
          volume += glm::dot(a, glm::cross(b, d)) / 6.0;
        }
        EXPECT_GT(volume, 0.0) << mesh.name << " is turned inside out";
        if (p.attributes.count("WEIGHTS_0")) {
          const auto w = ReadAccessor<float>(m, p.attributes.at("WEIGHTS_0"));
          // Four weights belong to a vertex; a sum other than 1 would scale the skinned position.
          for (size_t v = 0; v < w.size(); v += 4) ASSERT_NEAR(w[v] + w[v + 1] + w[v + 2] + w[v + 3], 1.0f, 1e-4f);
        }
      }
  }
}

TEST(BakedModels, BuyerClothesAreTheFirstMaterialSoTheyTakeTheTint) {
  for (const char* b : {"buyer_man", "buyer_woman", "buyer_kid"}) {
    const Model m = Load(std::string("models/buyers/") + b + ".glb");
    const auto& body = m.meshes[m.nodes[FindNode(m, "Body")].mesh];
    ASSERT_EQ(body.primitives.size(), 2u) << b;
    EXPECT_EQ(m.materials[body.primitives[0].material].name, "BuyerBody") << b;
  }
}

TEST(BakedModels, SaluteBringsTheRightHandUpToTheHeadByFortyPercent) {
  for (const std::string file : {"models/characters/character0.glb", "models/characters/character2.glb",
                                 "models/buyers/buyer_man.glb", "models/buyers/buyer_kid.glb"}) {
    SCOPED_TRACE(file);
    const Model m = Load(file);
    const int salute = FindAnimation(m, "Salute"), hand = FindNode(m, "Hand.R"), head = FindNode(m, "Head"),
              hips = FindNode(m, "Hips");
    ASSERT_GE(salute, 0);
    const float d = Duration(m, salute);
    // Column 3 of the world matrix is the translation. The phase is a fraction of the clip: 0.4 of
    // a clip lasting 2 is sampled at 0.8.
    auto pos = [&](int node, float phase) { return glm::vec3(WorldAt(m, node, salute, phase * d)[3]); };
    EXPECT_LT(pos(hand, 0.0f).y, pos(hips, 0.0f).y + 0.1f) << "the salute starts with the hand down";
    EXPECT_LT(pos(hand, 0.1f).y, pos(head, 0.1f).y) << "still on its way up at 10 %";
    EXPECT_GT(pos(hand, 0.4f).y, pos(head, 0.4f).y) << "at the head by 40 %";
    // Measures the distance between the hand's places at 40 and 70 percent, so a drift sideways
    // counts as much as one in height.
    EXPECT_LT(glm::length(pos(hand, 0.4f) - pos(hand, 0.7f)), 0.015f) << "and held there";
  }
}
