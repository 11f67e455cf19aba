// The sample catalogue, palette and sprites as the scenes and the catalogue loader read them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "baked_assets.h"

using namespace sp::bake_test;

namespace {

// With exceptions off, a missing or malformed file gives a discarded value instead of throwing,
// and is_object() or is_array() is then false.
nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

// Keeps what follows the last slash and drops the query: "imgs/c.png?v=2" becomes "c.png". Without
// a slash, rfind gives npos, which wraps to 0 when 1 is added, so the whole string is kept.
std::string FileName(const std::string& url) {
  std::string name = url.substr(url.rfind('/') + 1);
  const size_t q = name.find('?');
  return q != std::string::npos && q > 0 ? name.substr(0, q) : name;
}

}  // namespace

TEST(BakedCatalogue, EveryPlatformListsIconsAndVideosThatExist) {
  for (const char* platform : {"ios", "android", "transsion", "amazon", "huawei", "onestore"}) {
    SCOPED_TRACE(platform);
    const nlohmann::json doc = ReadJson(AssetPath(std::string("catalogue/app/jsons/") + platform + ".json"));
    ASSERT_TRUE(doc.is_object());
    ASSERT_TRUE(doc["updated"].is_number_integer());
    const auto& list = doc["moreGamesList"];
    ASSERT_TRUE(list.is_array());
    EXPECT_GE(list.size(), 7u);
    // These count entries of each kind across one platform's list. The checks after the loop make
    // sure each list exercises JPEG icons, icons with a query, videos and the game's own entry.
    int jpeg = 0, query = 0, self = 0, videos = 0;
    for (const auto& g : list) {
      const std::string id = g["id"], img = g["imgURL"];
      // The loader strips all whitespace before parsing, so no value may hold any.
      EXPECT_EQ(id.find_first_of(" \t\r\n"), std::string::npos);
      EXPECT_EQ(img.find_first_of(" \t\r\n"), std::string::npos);
      // The query belongs to the URL and not to the file on disk, so it is cut before the icon is
      // read.
      const std::string rel = img.substr(0, img.find('?'));
      const auto bytes = ReadBytes(AssetPath("catalogue/app/" + rel));
      const ImageInfo icon = DecodeImage(bytes);
      // A missing icon reads as empty bytes and fails to decode, so this covers existence as well
      // as content.
      ASSERT_TRUE(icon.ok) << img;
      EXPECT_EQ(icon.width, icon.height) << img << " is not square";
      jpeg += rel.ends_with(".jpg");
      query += img.find('?') != std::string::npos;
      // Cuts at the first dot: "imgs/game.png" gives "game.png" and then "game".
      const std::string name = FileName(img).substr(0, FileName(img).find('.'));
      self += name == "game";
      // The video is optional. The key must be looked up before it is read, because `g` is const
      // and indexing cannot add a missing key.
      if (g.contains("videoURL") && g["videoURL"].is_string()) {
        ++videos;
        EXPECT_TRUE(std::filesystem::exists(AssetPath("catalogue/app/" + g["videoURL"].get<std::string>()))) << g["videoURL"];
      }
    }
    EXPECT_GE(jpeg, 1);
    EXPECT_GE(query, 1);
    EXPECT_EQ(self, 1) << "exactly one entry is this game (icon named after com.sprayshop.game)";
    EXPECT_GE(videos, 3);
  }
}

TEST(BakedPalette, HoldsAtLeastTwelveDistinctColours) {
  const nlohmann::json doc = ReadJson(AssetPath("palette.json"));
  ASSERT_TRUE(doc["colors"].is_array());
  const auto& colors = doc["colors"];
  EXPECT_GE(colors.size(), 12u);
  for (size_t i = 0; i < colors.size(); ++i) {
    // Must stop the test on a wrong size, since the alpha check below reads index 3.
    ASSERT_EQ(colors[i].size(), 4u);
    for (const auto& v : colors[i]) EXPECT_TRUE(v.get<double>() >= 0.0 && v.get<double>() <= 1.0);
    // Every palette colour has to be fully opaque.
    EXPECT_DOUBLE_EQ(colors[i][3].get<double>(), 1.0);
    // Comparing with earlier colours alone visits each pair once: 66 comparisons for twelve
    // colours.
    for (size_t j = 0; j < i; ++j) EXPECT_NE(colors[i], colors[j]) << "colours " << i << " and " << j << " are the same";
  }
}

TEST(BakedSprites, EverySpriteTheScenesNeedIsThereAndDecodes) {
  std::vector<std::string> sprites = {
      "sprites/ui/button_next.png", "sprites/ui/button_prev.png", "sprites/ui/button_reset.png",
      "sprites/ui/button_settings.png", "sprites/ui/button_back.png", "sprites/ui/button_close.png",
      "sprites/ui/button_play_ad.png", "sprites/ui/item_frame.png", "sprites/ui/item_highlight.png",
      "sprites/ui/star_off.png", "sprites/ui/star_on.png", "sprites/ui/coin.png", "sprites/ui/coin_counter.png",
      "sprites/ui/sound_on.png", "sprites/ui/sound_off.png", "sprites/ui/logo_en.png", "sprites/ui/logo_zh.png",
      "sprites/ui/loading_bar_back.png", "sprites/ui/loading_bar_fill.png", "sprites/ui/reward_meter.png",
      "sprites/ui/reward_arrow.png", "sprites/ui/spray_can.png", "sprites/ui/pen.png", "sprites/ui/droplet_round.png",
      "sprites/ui/tips_panel.png", "textures/brushes/spray.png", "textures/brushes/pen.png"};
  // The price is part of the file name, as in lock_200.png, so a new price needs its own sprite
  // and an entry here.
  for (int price : {200, 300, 400, 500}) sprites.push_back("sprites/ui/lock_" + std::to_string(price) + ".png");
  // Each decal exists twice under the same name, in the textures folder and in the sprites folder,
  // and both copies must be there.
  for (const char* d : {"star", "heart", "smiley", "lightning", "flower", "paw"}) {
    sprites.push_back(std::string("textures/decals/") + d + ".png");
    sprites.push_back(std::string("sprites/decals/") + d + ".png");
  }
  for (int i = 0; i < 6; ++i) sprites.push_back("sprites/items/goods_" + std::to_string(i) + ".png");
  for (int i = 0; i < 4; ++i) {
    sprites.push_back("sprites/items/neck_" + std::to_string(i) + ".png");
    sprites.push_back("sprites/items/head_" + std::to_string(i) + ".png");
  }
  for (const std::string& s : sprites) {
    // EXPECT is used for both checks, so one run reports every missing or unsuitable sprite
    // instead of stopping at the first.
    const ImageInfo info = DecodeImage(ReadBytes(AssetPath(s)));
    EXPECT_TRUE(info.ok) << s;
    EXPECT_EQ(info.channels, 4) << s << " needs transparency";
  }
}

TEST(BakedSprites, DecalsAreOpaqueInTheMiddleAndClearAtTheCorners) {
  for (const char* dir : {"textures/decals/", "sprites/decals/"})
    for (const char* d : {"star", "heart", "smiley", "lightning", "flower", "paw"}) {
      const std::string path = std::string(dir) + d + ".png";
      int w = 0, h = 0;
      const auto px = DecodeRgba(ReadBytes(AssetPath(path)), w, h);
      // The alpha lookups below index into `px`, so an empty result has to end the test here.
      ASSERT_FALSE(px.empty()) << path;
      // Pixels are stored row by row with four bytes each and alpha last. In an image 256 wide,
      // pixel (1, 2) has its alpha at (2 * 256 + 1) * 4 + 3 = 2055.
      auto alpha = [&](int x, int y) { return px[(static_cast<size_t>(y) * w + x) * 4 + 3]; };
      EXPECT_EQ(w, h) << path;
      EXPECT_EQ(alpha(0, 0), 0) << path;
      EXPECT_EQ(alpha(w - 1, h - 1), 0) << path;
      // The centre must be covered by the shape itself, so a decal drawn with a hole in its middle
      // would fail.
      EXPECT_EQ(alpha(w / 2, h / 2), 255) << path;
    }
}
