#pragma once
// The application root: publishes itself, holds the main scene's shared services and decides
// the interface language once at start-up.
#include <string>

#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Game;
class SceneLoader;
class AudioManager;
class AudioClipList;

class App : public Behaviour {
 public:
  enum class Languages { AUTO = 0, EN = 1, CN = 2 };

  static App* instance();  // set when the root is created
  static void DescribeFields(Fields<App>& f);

  Languages Language() const { return m_language; }
  void setLanguage(Languages language) { m_language = language; }
  Game* game() const;
  SceneLoader* sceneLoader() const;
  AudioManager* audioManager() const;
  AudioClipList* audioList() const;

  // cnStr when the language is CN, enStr for every other value.
  static std::string GetStrWithLange(const std::string& cnStr, const std::string& enStr);

 protected:
  void OnCreated() override;

 private:
  void InitLanguage();

  Languages m_language{Languages::AUTO};
  Ref<Game> m_game;
  Ref<SceneLoader> m_sceneLoader;
  Ref<AudioManager> m_audioManager;
  Ref<AudioClipList> m_audioList;
};

}  // namespace sp
