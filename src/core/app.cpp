/*
 * Makes the application root reachable through one static reference and hands out the services its
 * scene fields point to. OnCreated publishes the object and settles an AUTO language from the
 * device setting, while a language configured in the scene is kept.
 */
#include "core/app.h"

#include "audio/audio_clip_list.h"
#include "audio/audio_manager.h"
#include "core/game.h"
#include "core/scene_loader.h"
#include "platform/device/device.h"
#include "platform/scene/fields.h"

namespace sp {

namespace {
Ref<App> s_instance;
}

App* App::instance() { return s_instance.get(); }

void App::DescribeFields(Fields<App>& f) {
  f.Field("m_language", &App::m_language);
  f.Field("m_game", &App::m_game);
  f.Field("m_sceneLoader", &App::m_sceneLoader);
  f.Field("m_audioManager", &App::m_audioManager);
  f.Field("m_audioList", &App::m_audioList);
}

Game* App::game() const { return m_game.get(); }
SceneLoader* App::sceneLoader() const { return m_sceneLoader.get(); }
AudioManager* App::audioManager() const { return m_audioManager.get(); }
AudioClipList* App::audioList() const { return m_audioList.get(); }

void App::OnCreated() {
  s_instance = this;
  if (m_language == Languages::AUTO) InitLanguage();
}

void App::InitLanguage() { m_language = Device::systemLanguageIsChinese() ? Languages::CN : Languages::EN; }

std::string App::GetStrWithLange(const std::string& cnStr, const std::string& enStr) {
  // A missing root counts as not Chinese, so enStr is returned before the root is created.
  const App* app = instance();
  return app && app->m_language == Languages::CN ? cnStr : enStr;
}

}  // namespace sp
