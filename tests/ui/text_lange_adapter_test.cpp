/*
 * Fills a TextLangeAdapter on a hidden Text through its field table, shows the object and checks
 * which string the Text ends up with. The adapter picks a string when its object is activated and
 * again on GotoFrame; changing the App's language does nothing by itself until one of these
 * happens. The chosen index stays in the adapter across hiding and showing, even when it matches
 * no entry.
 */
#include "ui/text_lange_adapter.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/quiet_log_test.h"
#include "core/app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/scene/fields.h"
#include "platform/ui/text.h"

namespace sp {
namespace {

struct TextLange : test::QuietLogTest {
  Engine engine;
  App* app{nullptr};
  // Points at the Text of the latest MakeAdapter call, so a test that makes two adapters reads the
  // second one's text from then on.
  Text* text{nullptr};

  void SetUp() override {
    QuietLogTest::SetUp();
    app = SceneObject::Create("App")->AddComponent<App>();
  }

  // A hidden text showing "authored", with an adapter filled as the scene file would fill it.
  TextLangeAdapter* MakeAdapter(const nlohmann::json& fields) {
    SceneObject* o = SceneObject::Create("Label");
    // Hidden before the adapter is added, so nothing is chosen while its fields are still empty.
    // Show then triggers the first choice with all the fields in place.
    o->SetActive(false);
    text = o->AddComponent<Text>();
    text->setText("authored");
    auto* adapter = o->AddComponent<TextLangeAdapter>();
    std::vector<std::string> errors;
    FieldReader r;
    r.errors = &errors;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      const auto* e = Fields<TextLangeAdapter>::Of().Find(it.key());
      if (!e) {
        // An unknown key fails the test but the remaining fields are still read, so one run
        // reports every bad name.
        ADD_FAILURE() << "no field " << it.key();
        continue;
      }
      EXPECT_TRUE(e->read(*adapter, it.value(), r)) << it.key();
    }
    return adapter;
  }
  void Show(TextLangeAdapter* a) { a->sceneObject().SetActive(true); }
  // Hiding first makes the second call a real activation, which is what makes the adapter choose
  // again.
  void Reshow(TextLangeAdapter* a) {
    a->sceneObject().SetActive(false);
    a->sceneObject().SetActive(true);
  }
};

// AUTO is expected to give English just as EN does; only CN selects the Chinese string.
TEST_F(TextLange, OnlyChineseShowsTheChineseString) {
  const std::pair<App::Languages, const char*> cases[] = {
      {App::Languages::CN, "开始"}, {App::Languages::EN, "Start"}, {App::Languages::AUTO, "Start"}};
  for (auto [language, expected] : cases) {
    app->setLanguage(language);
    TextLangeAdapter* a = MakeAdapter({{"m_cnString", "开始"}, {"m_enString", "Start"}});
    Show(a);
    EXPECT_EQ(text->text(), expected) << int(language);
    EXPECT_EQ(a->text(), expected);
  }
}

TEST_F(TextLange, WithoutAnAppItShowsEnglish) {
  // Destroying the App's object at once also clears App::instance(), leaving the adapter no
  // language to ask for.
  SceneObject::DestroyNow(&app->sceneObject());
  ASSERT_EQ(App::instance(), nullptr);
  TextLangeAdapter* a = MakeAdapter({{"m_cnString", "开始"}, {"m_enString", "Start"}});
  Show(a);
  EXPECT_EQ(text->text(), "Start");
}

TEST_F(TextLange, EmptySingleStringsShowTheRememberedIndexOfTheLanguagesArray) {
  app->setLanguage(App::Languages::CN);
  TextLangeAdapter* a = MakeAdapter({{"m_cnStrings", {"一", "二", "三"}}, {"m_enStrings", {"one", "two", "three"}}});
  Show(a);
  EXPECT_EQ(text->text(), "一") << "index 0 at creation";
  // Index 2 is the third entry, and GotoFrame updates a visible text immediately. After the switch
  // to English the same index picks "three", but only once the label is shown again.
  a->GotoFrame(2);
  EXPECT_EQ(text->text(), "三");
  app->setLanguage(App::Languages::EN);
  EXPECT_EQ(text->text(), "三") << "a language change waits for the next showing";
  Reshow(a);
  EXPECT_EQ(text->text(), "three");
  EXPECT_EQ(a->index(), 2);
}

TEST_F(TextLange, TheLanguagesSingleStringWinsOverTheArray) {
  app->setLanguage(App::Languages::EN);
  TextLangeAdapter* a = MakeAdapter({{"m_cnString", "标题"}, {"m_enString", "Title"}, {"m_enStrings", {"one", "two"}}});
  Show(a);
  EXPECT_EQ(text->text(), "Title");
  // The single string only takes precedence on showing; GotoFrame goes straight to the array,
  // where index 1 is "two".
  a->GotoFrame(1);
  EXPECT_EQ(text->text(), "two") << "a later GotoFrame still shows its entry";
}

TEST_F(TextLange, AnIndexOutsideTheArrayLeavesTheTextAsAuthoredButIsRemembered) {
  app->setLanguage(App::Languages::EN);
  TextLangeAdapter* a = MakeAdapter({{"m_enStrings", {"one"}}});
  // Called while the label is hidden. Index 3 is past the single entry, so the later showing finds
  // nothing to put in and must keep the index rather than clamp it to 0.
  a->GotoFrame(3);
  Show(a);
  EXPECT_EQ(text->text(), "authored");
  EXPECT_EQ(a->index(), 3);

  // The empty braces make a null JSON value, so no field is set at all.
  TextLangeAdapter* none = MakeAdapter({});
  Show(none);
  EXPECT_EQ(text->text(), "authored") << "nothing configured at all";
}

TEST_F(TextLange, ANegativeIndexShowsNothingNewAndIsRemembered) {
  app->setLanguage(App::Languages::EN);
  TextLangeAdapter* a = MakeAdapter({{"m_enStrings", {"one", "two"}}});
  Show(a);
  EXPECT_EQ(text->text(), "one");
  a->GotoFrame(-1);
  EXPECT_EQ(text->text(), "one");
  EXPECT_EQ(a->index(), -1);
  // Showing again must neither reset the index to 0 nor use -1 to reach into the array.
  Reshow(a);
  EXPECT_EQ(text->text(), "one");
  EXPECT_EQ(a->index(), -1);
}

TEST_F(TextLange, WithoutATextItRemembersTheIndexAndSaysSo) {
  SceneObject* o = SceneObject::Create("NoText");
  auto* a = o->AddComponent<TextLangeAdapter>();
  // The message is expected as soon as the component is added, before any call on it.
  EXPECT_TRUE(Log::Contains("has no Text on its object"));
  a->GotoFrame(4);
  EXPECT_EQ(a->index(), 4);
  EXPECT_EQ(a->text(), "");
}

}  // namespace
}  // namespace sp
