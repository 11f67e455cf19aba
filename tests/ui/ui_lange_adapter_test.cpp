/*
 * Checks that a picture follows the app's language, and that the choice is made when the object is
 * activated, not when the language changes. Two named sprites stand for the two languages, and the
 * test switches the object off and on to make the adapter choose again.
 */
#include "ui/ui_lange_adapter.h"

#include <gtest/gtest.h>

#include "core/app.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"

namespace sp {
namespace {

struct TwoPictures : UILangeAdapter {
  // Fills the list that a scene would normally load. The order matters: index 0 is English and
  // index 1 is Chinese.
  void Configure(std::shared_ptr<Sprite> en, std::shared_ptr<Sprite> cn) { m_sprites = {std::move(en), std::move(cn)}; }
};

std::shared_ptr<Sprite> Named(const char* name) {
  auto s = Sprite::Create(Texture::Create(2, 2), Rect{0, 0, 2, 2});
  // Both pictures have the same size, so the name is what tells them apart.
  s->setName(name);
  return s;
}

TEST(UILangeAdapter, ShowsThePictureOfTheLanguageEachTimeItIsShown) {
  Engine engine;
  App* app = SceneObject::Create("App")->AddComponent<App>();
  app->setLanguage(App::Languages::CN);
  SceneObject* o = SceneObject::Create("Logo");
  // Kept inactive while it is put together, so the first activation already finds the image, the
  // sprites and the language in place.
  o->SetActive(false);
  auto* image = o->AddComponent<Image>();
  auto* adapter = o->AddComponent<TwoPictures>();
  adapter->Configure(Named("en"), Named("cn"));
  o->SetActive(true);
  EXPECT_EQ(image->sprite()->name(), "cn");
  EXPECT_EQ(adapter->CurFrame(), 1);

  // AUTO is expected to show the English picture here, just like EN.
  for (App::Languages language : {App::Languages::EN, App::Languages::AUTO}) {
    app->setLanguage(language);
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(image->sprite()->name(), "en") << int(language);
  }
  app->setLanguage(App::Languages::CN);
  EXPECT_EQ(image->sprite()->name(), "en") << "not before it is shown again";
}

}  // namespace
}  // namespace sp
