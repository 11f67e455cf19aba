/*
 * Checks what a collection slot displays for an unlocked, a locked and an empty entry, and that it
 * follows a purchase while the screen is open. The scene is built from JSON text with three slots
 * under one inactive root, which the fixture loads and then shows. The test reads the state, the
 * active flags of the child pictures and the mask's frame, then sets an unlock flag and writes the
 * balance to trigger the refresh.
 */
#include "items/store_icon.h"

#include <gtest/gtest.h>

#include "motion/clip.h"
#include "ui/screen_fixture.h"

namespace sp {
namespace {

// Three slots of the collection screen: neck decoration 1 (unlocked at first run), neck
// decoration 3 (locked) and an empty slot.
std::string Slot(const std::string& name, int type, int num) {
  const std::string p = "Canvas/Store/" + name;
  // The mask and the pictures are referred to by full scene path, so the root must stay
  // "Canvas/Store" and the child names must match these strings. Four sprites per picture give
  // frame 3 something to show.
  return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "StoreIcon", "m_type": )" + std::to_string(type) + R"(, "num": )" + std::to_string(num) + R"(,
       "m_mask": ")" + p + R"(/Mask", "m_itemIcons": [")" + p + R"(/Skin", ")" + p + R"(/Scarf"]}],
    "children": [
      {"name": "Skin", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Clip", "m_sprites": ["a.png", "b.png", "c.png", "d.png"]}]},
      {"name": "Scarf", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Clip", "m_sprites": ["a.png", "b.png", "c.png", "d.png"]}]},
      {"name": "Mask", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Clip", "m_sprites": ["plain.png", "lock.png"]}]}]})";
}

struct Collection : test::ScreenFixture {
  void SetUp() override {
    ScreenFixture::SetUp();
    LoadScreens(R"([{"name": "Store", "active": false, "components": [{"type": "RectTransform"}], "children": [)" + Slot("Owned", 1, 1) + "," +
                Slot("Locked", 1, 3) + "," + Slot("Empty", 0, -1) + "]}]");
    Show("Canvas/Store");
  }
  // Reads the object's own flag, so a hidden parent does not count as hiding the slot's picture.
  bool Shown(const std::string& path) const { return Find("Canvas/Store/" + path)->activeSelf(); }
};

TEST_F(Collection, SlotsShowTheirStateFromTheUnlockFlagsAndFollowAPurchase) {
  struct Expect {
    const char* slot;
    StoreIcon::States state;
    bool scarf, skin, mask;
    int maskFrame;
  };
  auto check = [&](const Expect& e, const char* when) {
    EXPECT_EQ(Get<StoreIcon>(std::string("Canvas/Store/") + e.slot)->state(), e.state) << e.slot << " " << when;
    EXPECT_EQ(Shown(std::string(e.slot) + "/Scarf"), e.scarf) << e.slot << " " << when;
    EXPECT_EQ(Shown(std::string(e.slot) + "/Skin"), e.skin) << e.slot << " " << when;
    EXPECT_EQ(Shown(std::string(e.slot) + "/Mask"), e.mask) << e.slot << " " << when;
    // The frame matters only while the mask is visible; the 0 in rows without a mask is filler.
    if (e.mask) {
      EXPECT_EQ(Get<Clip>(std::string("Canvas/Store/") + e.slot + "/Mask")->CurFrame(), e.maskFrame) << e.slot << " " << when;
    }
  };
  using S = StoreIcon::States;
  check({"Owned", S::Unlock, true, false, false, 0}, "at first");
  check({"Locked", S::Lock, true, false, true, 1}, "at first");
  check({"Empty", S::Blank, false, false, true, 0}, "at first");
  EXPECT_EQ(Get<Clip>("Canvas/Store/Locked/Scarf")->CurFrame(), 3) << "the slot's own picture";

  // Slot type 1 with num 3 corresponds to decoration type 0, index 3. Setting the flag changes the
  // data; the slot is expected to catch up when the balance is written.
  game->SetDecorationItemUnlock(0, 3, true);
  game->setCoin(game->coin());  // a purchase writes the balance, which tells the screens
  check({"Locked", S::Unlock, true, false, false, 0}, "after the purchase");
}

}  // namespace
}  // namespace sp
