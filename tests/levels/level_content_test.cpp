// The request is compared by number, so the sale scene's picture number i must show the goods
// and the decal that the workshop's object and decal image number i are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace sp {
namespace {

// Parsing with exceptions turned off makes a missing or malformed file a discarded value instead
// of a throw, so a caller has to check is_discarded() before indexing the result.
nlohmann::json ReadScene(const std::string& name) {
  std::ifstream in(std::string(SPRAYSHOP_ASSET_DIR) + "/scenes/" + name + ".json");
  return nlohmann::json::parse(in, nullptr, false);
}

// Looks only through the array it is given, not through nested children, and the first match wins.
// The pointer refers into that array, so the parsed document must outlive it.
const nlohmann::json* FindObject(const nlohmann::json& objects, const std::string& name) {
  for (const auto& o : objects)
    if (o.value("name", "") == name) return &o;
  return nullptr;
}

const nlohmann::json* Component(const nlohmann::json& object, const std::string& type) {
  if (!object.contains("components")) return nullptr;
  for (const auto& c : object["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

// Drops folder and extension, so a picture "a/cup.png" and a model "b/cup.gltf" both become "cup"
// and can be compared.
std::string Stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

TEST(LevelContent, SaleRequestPicturesMatchTheWorkshopByNumber) {
  const auto sold = ReadScene("LevelSoldCG");
  const auto workshop = ReadScene("Level1");
  ASSERT_FALSE(sold.is_discarded());
  ASSERT_FALSE(workshop.is_discarded());
  const auto* sale = Component(*FindObject(sold["objects"], "LevelSoldCG"), "LevelSoldCG");
  const auto* level = Component(*FindObject(workshop["objects"], "Level1"), "Level1");
  ASSERT_TRUE(sale && level);
  const auto& goodsPictures = (*sale)["m_goodsList"];
  const auto& decalPictures = (*sale)["m_decalList"];
  const auto& goodsObjects = (*level)["m_goodsArray"];
  const auto& decalImages = (*level)["m_decalList"];
  // The outer and inner sizes are asserted before each loop because one index then walks both
  // arrays.
  ASSERT_EQ(goodsPictures.size(), goodsObjects.size()) << "one list per character";
  for (size_t c = 0; c < goodsPictures.size(); ++c) {
    const auto& pictures = goodsPictures[c]["list"];
    const auto& objects = goodsObjects[c]["list"];
    ASSERT_EQ(pictures.size(), objects.size()) << "character " << c;
    for (size_t i = 0; i < pictures.size(); ++i) {
      // A goods entry in the workshop is an object's name, while the sale scene stores a picture
      // path. The object's ModelInstance supplies the model path that can be matched with the
      // picture.
      const auto* goods = FindObject(workshop["objects"], objects[i].get<std::string>());
      ASSERT_NE(goods, nullptr) << objects[i];
      const std::string model = (*Component(*goods, "ModelInstance"))["m_model"];
      EXPECT_EQ(Stem(pictures[i]), Stem(model)) << "character " << c << ", goods " << i;
    }
    // Decals need no such lookup, since both scenes list image paths.
    const auto& decals = decalPictures[c]["list"];
    const auto& images = decalImages[c]["list"];
    ASSERT_EQ(decals.size(), images.size()) << "character " << c;
    for (size_t i = 0; i < decals.size(); ++i) EXPECT_EQ(Stem(decals[i]), Stem(images[i])) << "character " << c << ", decal " << i;
  }
}

}  // namespace
}  // namespace sp
