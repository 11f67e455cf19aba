/*
 * Checks the list wrappers that hold textures, sprites, goods and clips: how they are sized, how
 * their indexer treats a bad index, and how a list of them is read from JSON. The JSON test goes
 * through the same field description a component would use, with sprites loaded from the real
 * asset directory.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/log_capture.h"
#include "core/custom_clip_array.h"
#include "core/custom_goods_array.h"
#include "core/custom_sprite_array.h"
#include "core/custom_texture2d_array.h"
#include "core/custom_texture_array.h"
#include "platform/core/log.h"
#include "platform/scene/assets.h"
#include "platform/scene/fields.h"

namespace sp {
namespace {

TEST(CustomArrays, ASizedWrapperHasThatManyEmptySlots) {
  Custom::TextureArray textures(3);
  Custom::SpriteArray sprites(2);
  Custom::GoodsArray goods(4);
  Custom::ClipArray clips(1);
  EXPECT_EQ(textures.list.size(), 3u);
  EXPECT_EQ(sprites.list.size(), 2u);
  EXPECT_EQ(goods.list.size(), 4u);
  EXPECT_EQ(clips.list.size(), 1u);
  EXPECT_EQ(textures[2], nullptr);
  // A negative count has to be caught before it becomes an unsigned size, where -1 would be
  // enormous.
  EXPECT_TRUE(Custom::Texture2DArray(-1).list.empty());
}

TEST(CustomArrays, TheIndexerReadsAnEntryAndAMissingOneAsEmpty) {
  test::LogCapture log;
  Log::ClearLines();
  Custom::Texture2DArray a(2);
  a.list[1] = Texture::Create(2, 2);
  EXPECT_EQ(a[1], a.list[1]);
  // With two entries the valid indices are 0 and 1. One past the end and a negative index both
  // give null, and the miss is logged with the size and the index.
  EXPECT_EQ(a[2], nullptr);
  EXPECT_EQ(a[-1], nullptr);
  EXPECT_TRUE(Log::Contains("A list of 2 entries has no entry 2"));
}

// How the levels hold them: one wrapper per character, read from the scene.
struct PerCharacter {
  std::vector<Custom::SpriteArray> m_goodsList{};
  static void DescribeFields(Fields<PerCharacter>& f) { f.Field("m_goodsList", &PerCharacter::m_goodsList); }
};

TEST(CustomArrays, APerCharacterListReadsFromSceneData) {
  // The sprite paths in the JSON are relative to the asset root, so it must be set before the
  // record is read.
  Assets::SetRoot(SPRAYSHOP_ASSET_DIR);
  const auto j = nlohmann::json::parse(R"({"m_goodsList": [
      {"list": ["sprites/goods/0_tshirt.png", "sprites/goods/2_cap.png"]},
      {"list": ["sprites/goods/5_sneaker.png"]}]})");
  std::vector<std::string> errors;
  FieldReader r;
  r.file = "test";
  // The reader only points at this list, so the list has to outlive it; both reads below share it.
  r.errors = &errors;
  PerCharacter p;
  EXPECT_TRUE(ReadRecord(j, p, r)) << (errors.empty() ? "" : errors[0]);
  ASSERT_EQ(p.m_goodsList.size(), 2u);
  ASSERT_EQ(p.m_goodsList[0].list.size(), 2u);
  ASSERT_NE(p.m_goodsList[1][0], nullptr);
  EXPECT_GT(p.m_goodsList[1][0]->rect().width, 8) << "the real picture, not the placeholder";

  PerCharacter wrong;
  // An unknown key must fail the read, and the error must name the full path with the element's
  // index.
  EXPECT_FALSE(ReadRecord(nlohmann::json::parse(R"({"m_goodsList": [{"items": []}]})"), wrong, r));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find("m_goodsList[0].items"), std::string::npos) << errors.back();
}

}  // namespace
}  // namespace sp
