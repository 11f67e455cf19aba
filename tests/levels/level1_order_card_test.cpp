// The order card of the workshop, played through the real scene: its ticks follow the rating rule
// through real taps and strokes, parts left out of the request are not shown, the requested
// entries carry a badge, and the completed screen's banner, verdict and sound follow the rate.
#include <gtest/gtest.h>

#include "audio/audio_clip_list.h"
#include "common/level_fixture.h"
#include "common/log_capture.h"
#include "items/color_item_list.h"
#include "items/item.h"
#include "items/item_list.h"
#include "levels/goods.h"
#include "levels/level1.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/ui/accessible_label.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/ui_level_end.h"
#include "ui/screen_sound.h"
#include "ui/ui_order_card.h"

namespace sp {
namespace {

const std::string kCtl = "Canvas/Safe/Controls/";
const std::string kCard = kCtl + "OrderCard";

struct OrderCard : ::testing::Test {
  // The default lets plain tests build the fixture without arguments, while a derived fixture can
  // pass options, which have to be there when f is constructed.
  explicit OrderCard(HarnessOptions o = {}) : f(o) {}
  test::LevelFixture f;
  Level1* level{nullptr};
  UIOrderCard* card{nullptr};

  // The arguments are the requested goods, color and decal, and -1 leaves a part out. The defaults
  // ask for the tote bag, coral and the heart.
  void Open(int goodsRan = 1, int colorRan = 5, int decalRan = 1) {
    ASSERT_TRUE(f.h.started()) << f.h.error();
    ASSERT_TRUE(f.OpenWorkshop(goodsRan, colorRan, decalRan));
    level = f.Get<Level1>("Level1");
    card = f.Get<UIOrderCard>(kCard);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(card, nullptr);
  }
  void Stroke() {
    // The aim is slightly above the position of the goods, and the stroke runs 60 to either side
    // of that point in the window.
    const Vector3 p = Camera::main()->WorldToScreenPoint(level->goods->transform().position() + Vector3(0, 0.05f, 0));
    const Vector2 c = WindowPoint({p.x, p.y});
    f.h.Drag({At(c - Vector2(60, 0)), At(c + Vector2(60, 0))}, 8);
    f.h.RunFrames(1);
  }
  std::string Label(const std::string& part, bool chinese = false) const {
    auto* label = f.Get<AccessibleLabel>(kCard + "/" + part);
    // A missing label gives a readable text, so the comparison fails with a message and no null
    // pointer is followed.
    return label ? label->label(chinese) : "(no label)";
  }
  // The card says what the rating rule says, tick and label alike.
  void ExpectCardFollowsRating(const char* after) {
    SCOPED_TRACE(after);
    // The rating is worked out anew and the card compared with it. As both could be wrong in the
    // same way, the tests also state the expected tick themselves after most changes.
    const GoodsRating r = level->RateGoods();
    EXPECT_EQ(card->done(UIOrderCard::GOODS), r.goods);
    EXPECT_EQ(card->done(UIOrderCard::COLOR), r.color);
    EXPECT_EQ(card->done(UIOrderCard::DECAL), r.decal);
    EXPECT_EQ(f.Shown(kCard + "/Goods/Tick"), r.goods);
    EXPECT_EQ(f.Shown(kCard + "/Color/Tick"), r.color);
    EXPECT_EQ(f.Shown(kCard + "/Decal/Tick"), r.decal);
    // The three names are fixed here, so this helper fits only a workshop opened with goods 1,
    // color 5 and decal 1.
    EXPECT_EQ(Label("Goods"), UIOrderCard::PartLabel("Tote bag", r.goods, false));
    EXPECT_EQ(Label("Color"), UIOrderCard::PartLabel("Coral", r.color, false));
    EXPECT_EQ(Label("Decal"), UIOrderCard::PartLabel("Heart", r.decal, false));
  }
};

TEST(OrderCardLabels, SayEachPartsStateInBothLanguages) {
  EXPECT_EQ(UIOrderCard::PartLabel("T-shirt", true, false), "T-shirt: done");
  EXPECT_EQ(UIOrderCard::PartLabel("Yellow", false, false), "Yellow: not yet");
  // Chinese uses a full-width colon with no space after it, so the separator changes with the
  // language as well as the words.
  EXPECT_EQ(UIOrderCard::PartLabel("T恤", true, true), "T恤：完成");
  EXPECT_EQ(UIOrderCard::PartLabel("黄色", false, true), "黄色：还没有");
}

TEST_F(OrderCard, TicksFollowTheRatingRuleThroughEveryChange) {
  Open(/*goods*/ 1, /*color*/ 5, /*decal*/ 1);
  EXPECT_EQ(f.Get<AccessibleLabel>(kCard)->label(false), "Buyer's request");
  EXPECT_EQ(f.Get<Text>(kCard + "/ColorName")->text(), "Coral");
  ExpectCardFollowsRating("first frame");
  EXPECT_FALSE(card->done(UIOrderCard::GOODS)) << "the first goods is not the one asked for";

  ASSERT_TRUE(f.h.Tap(kCtl + "GoodsList/Item1"));
  ExpectCardFollowsRating("the requested goods chosen");
  EXPECT_TRUE(card->done(UIOrderCard::GOODS));

  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  // Color 4 is a neighbour of the requested 5: paint alone must not tick the color part.
  ASSERT_TRUE(f.h.Tap(kCtl + "SprayList/Content/Item4"));
  Stroke();
  ExpectCardFollowsRating("a stroke in another color");
  EXPECT_FALSE(card->done(UIOrderCard::COLOR));

  // The wrong stroke is undone first, so that the next check sees paint in the requested color
  // alone.
  ASSERT_TRUE(f.h.Tap(kCtl + "UndoButton"));
  ASSERT_TRUE(f.h.Tap(kCtl + "SprayList/Content/Item5"));
  Stroke();
  ExpectCardFollowsRating("a stroke in the requested color");
  EXPECT_TRUE(card->done(UIOrderCard::COLOR));

  ASSERT_TRUE(f.h.Tap(kCtl + "UndoButton"));
  ExpectCardFollowsRating("that stroke undone");
  EXPECT_FALSE(card->done(UIOrderCard::COLOR));

  // Color 5 is still selected, so this stroke meets the request again and the reset has something
  // to take away.
  Stroke();
  ASSERT_TRUE(f.h.Tap(kCtl + "ResetButton"));
  ASSERT_TRUE(f.h.Tap("Screens/ResetConfirm/Card/Yes"));  // a reset asks first
  ExpectCardFollowsRating("the paint reset");
  EXPECT_FALSE(card->done(UIOrderCard::COLOR));

  Stroke();
  ASSERT_TRUE(f.h.Tap(kCtl + "PrevButton"));
  // Paint belongs to the goods it was put on. Showing Item0 must clear the color tick, and
  // returning to Item1 must bring it back without a new stroke.
  ASSERT_TRUE(f.h.Tap(kCtl + "GoodsList/Item0"));
  ExpectCardFollowsRating("switched to another goods");
  EXPECT_FALSE(card->done(UIOrderCard::GOODS));
  EXPECT_FALSE(card->done(UIOrderCard::COLOR)) << "the other goods is unpainted";
  ASSERT_TRUE(f.h.Tap(kCtl + "GoodsList/Item1"));
  ExpectCardFollowsRating("back to the painted goods");
  EXPECT_TRUE(card->done(UIOrderCard::COLOR));

  // Three taps pass the spray and pen steps and reach the decals.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  // Slot 0 of this list is no decal, so the requested decal 1 is Item2.
  ASSERT_TRUE(f.h.Tap(kCtl + "DecalList/Item2"));
  ExpectCardFollowsRating("the requested decal");
  EXPECT_TRUE(card->done(UIOrderCard::DECAL));
  ASSERT_TRUE(f.h.Tap(kCtl + "DecalList/Item0"));
  ExpectCardFollowsRating("no decal");
  EXPECT_FALSE(card->done(UIOrderCard::DECAL));
}

TEST_F(OrderCard, APartLeftOutOfTheRequestIsNotShown) {
  // Without goods and decal, color is the one part left on the card.
  Open(/*goods*/ -1, /*color*/ 7, /*decal*/ -1);
  EXPECT_FALSE(f.Shown(kCard + "/Goods"));
  EXPECT_FALSE(f.Shown(kCard + "/Decal"));
  EXPECT_TRUE(f.Shown(kCard + "/Color"));
  EXPECT_EQ(Label("Color"), "Yellow: not yet");
  EXPECT_EQ(Label("Color", true), "黄色：还没有");
}

TEST_F(OrderCard, TheRequestedEntriesCarryABadge) {
  Open(/*goods*/ 2, /*color*/ 6, /*decal*/ 3);
  // Every badged slot is collected, so comparing with a list of one number also proves that no
  // other entry has a badge. Empty slots are skipped.
  auto badged = [&](const std::vector<Ref<Item>>& items) {
    std::vector<int> slots;
    for (size_t s = 0; s < items.size(); ++s)
      if (items[s] && items[s]->badge()) slots.push_back(int(s));
    return slots;
  };
  EXPECT_EQ(badged(f.Get<ItemList>(kCtl + "GoodsList")->m_items), std::vector<int>{2});
  EXPECT_EQ(badged(f.Get<ItemList>(kCtl + "DecalList")->m_items), std::vector<int>{4}) << "slot 0 is no decal";
  // Both palettes offer the requested color, so each must mark it.
  EXPECT_EQ(badged(f.Get<ColorItemList>(kCtl + "SprayList")->m_items), std::vector<int>{6});
  EXPECT_EQ(badged(f.Get<ColorItemList>(kCtl + "PenList")->m_items), std::vector<int>{6});
}

TEST_F(OrderCard, AMissingPictureWarnsOnceAndKeepsThePlaceholder) {
  Open();
  auto* picture = f.Get<Image>(kCard + "/Goods/Picture");
  // The sprite is remembered because a null picture must leave it in place rather than blank the
  // image.
  const auto shown = picture->sprite();
  card->SetPicture(UIOrderCard::GOODS, nullptr);
  EXPECT_EQ(picture->sprite(), shown);
  int warnings = 0;
  // Each comparison adds 0 or 1, so this counts matching lines. Exactly 1 also means that opening
  // the workshop gave no such warning.
  for (const LogLine& l : Log::Lines()) warnings += l.text.find("has no picture for the requested goods") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST_F(OrderCard, PalettesSayTheirColorsNames) {
  Open();
  auto* palette = f.Get<ColorItemList>(kCtl + "SprayList");
  // Entries up to 7 are read below, and indexing a vector does not check its range.
  ASSERT_GE(palette->m_items.size(), 8u);
  auto label = [&](size_t i, bool cn) { return palette->m_items[i]->sceneObject().GetComponent<AccessibleLabel>()->label(cn); };
  EXPECT_EQ(label(7, false), "Yellow");
  EXPECT_EQ(label(7, true), "黄色");
  EXPECT_EQ(label(0, false), "White");
}

// The completed screen after a real play-through with 0, 1 or 2 for the rate.
struct VerdictCase {
  // These three say which parts of the request the player meets. The rate is one less than the
  // number met: one gives 0, two give 1 and all three give 2.
  bool goods, color, decal;
  int rate;
  const char* en;
  const char* cn;
};

// The parameter comes through WithParamInterface because OrderCard is already a test;
// TestWithParam would bring in a second Test base.
struct Verdict : OrderCard, ::testing::WithParamInterface<std::tuple<VerdictCase, const char*>> {
  // This is static because it runs before the base is constructed, when no member can be used yet.
  // GetParam is static too and already has its value.
  static HarnessOptions Lang() {
    HarnessOptions o;
    o.lang = std::get<1>(GetParam());
    return o;
  }
  Verdict() : OrderCard(Lang()) {}
  // The sound is given as a pointer to a method of the clip list. It counts as heard when a source
  // on or below the camera holds that clip and is playing it.
  bool Playing(ClipListSound sound) const {
    auto* list = App::instance()->audioList();
    for (AudioSource* s : Camera::main()->sceneObject().GetComponentsInChildren<AudioSource>())
      if (s->clip() == (list->*sound)() && s->isPlaying()) return true;
    return false;
  }
};

TEST_P(Verdict, BannerVerdictAndSoundFollowTheRate) {
  const auto [c, lang] = GetParam();
  const bool cn = std::string(lang) == "zh";
  Open(/*goods*/ 1, /*color*/ 5, /*decal*/ 1);
  ASSERT_TRUE(f.h.Tap(kCtl + (c.goods ? "GoodsList/Item1" : "GoodsList/Item0")));
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  ASSERT_TRUE(f.h.Tap(kCtl + (c.color ? "SprayList/Content/Item5" : "SprayList/Content/Item4")));
  Stroke();
  // The first tap leads from spray to pen and the second to the decals; after the choice one more
  // finishes the level.
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  // A missed decal is another decal here and not an empty choice, just as a missed color is a
  // stroke in the wrong color.
  ASSERT_TRUE(f.h.Tap(kCtl + (c.decal ? "DecalList/Item2" : "DecalList/Item1")));
  ASSERT_TRUE(f.h.Tap(kCtl + "NextButton"));
  ASSERT_TRUE(f.h.RunUntil([&] { return f.Shown("Screens/LevelEnd"); }));
  ASSERT_EQ(f.Get<UILevelEnd>("Screens/LevelEnd")->rate, c.rate);
  EXPECT_EQ(f.Get<Text>("Screens/LevelEnd/Banner/Ribbon/Title")->text(), cn ? c.cn : c.en);

  const std::string v = "Screens/LevelEnd/Verdict/";
  const std::pair<const char*, bool> parts[] = {{"Goods", c.goods}, {"Color", c.color}, {"Decal", c.decal}};
  for (auto [part, met] : parts) {
    // Tick and cross are both checked, so a part that shows neither or both fails.
    EXPECT_EQ(f.Shown(v + part + "/Tick"), met) << part;
    EXPECT_EQ(f.Shown(v + part + "/Cross"), !met) << part;
  }
  EXPECT_EQ(f.Get<AccessibleLabel>(v + "Color")->label(cn), UIOrderCard::PartLabel(cn ? "珊瑚色" : "Coral", c.color, cn));

  // The sounds are looked at once the star index has reached 1, not as soon as the screen appears.
  ASSERT_TRUE(f.h.RunUntil([&] { return f.Get<UILevelEnd>("Screens/LevelEnd")->starIndex() >= 1; }));
  // Both sounds are checked for every rate, so playing the wrong one as well as the right one also
  // fails.
  EXPECT_EQ(Playing(&AudioClipList::wrongSound), c.rate == 0);
  EXPECT_EQ(Playing(&AudioClipList::winSound), c.rate > 0);
}

// Three cases in two languages make six tests, named like Rate0_en. The name is built from the
// rate, so two cases with the same rate would clash.
INSTANTIATE_TEST_SUITE_P(
    Rates, Verdict,
    ::testing::Combine(::testing::Values(VerdictCase{false, false, true, 0, "Nice try!", "再接再厉！"},
                                         VerdictCase{true, false, true, 1, "Great job!", "太棒了！"},
                                         VerdictCase{true, true, true, 2, "Perfect!", "完美！"}),
                       ::testing::Values("en", "zh")),
    [](const auto& info) { return "Rate" + std::to_string(std::get<0>(info.param).rate) + "_" + std::get<1>(info.param); });

}  // namespace
}  // namespace sp
