#pragma once
// Scene files a test writes into a fresh asset root and loads through the real loader, plus a
// behaviour whose operations record every call, for scene bindings to aim at.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/scene/assets.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/scene/scene_manager.h"

namespace sp::test {

class TestScenes {
 public:
  TestScenes() : m_previousRoot(Assets::root()) {
    std::filesystem::create_directories(m_dir / "scenes");
    Assets::SetRoot(m_dir.path());
  }
  ~TestScenes() { Assets::SetRoot(m_previousRoot); }
  TestScenes(const TestScenes&) = delete;
  TestScenes& operator=(const TestScenes&) = delete;

  void Write(const std::string& name, const std::string& json) const { std::ofstream(m_dir / ("scenes/" + name + ".json")) << json; }
  Scene* Load(const std::string& name, const std::string& json) const {
    Write(name, json);
    Assets::SetRoot(m_dir.path());  // an Engine made after this fixture has reset the root
    SceneManager* scenes = SceneManager::current();
    if (!scenes) scenes = Engine::instance().AddSystem(std::make_unique<SceneManager>());
    return scenes->LoadNow(name);
  }
  std::string path(const std::string& relative) const { return m_dir / relative; }  // a file under the asset root

 private:
  TempDir m_dir{};
  std::string m_previousRoot{};
};

// "Recorder": each operation appends "Name(arg)" to its calls.
class Recorder : public Behaviour {
 public:
  std::vector<std::string> calls{};

  void Ping() { calls.push_back("Ping()"); }
  void Count(int n) { calls.push_back("Count(" + std::to_string(n) + ")"); }
  void Scale(float x) { calls.push_back(fmt::format("Scale({})", x)); }
  void Toggle(bool on) { calls.push_back(on ? "Toggle(true)" : "Toggle(false)"); }
  void Say(const std::string& s) { calls.push_back("Say(" + s + ")"); }

  static void DescribeFields(Fields<Recorder>& f) {
    f.Method("Ping", &Recorder::Ping).Method("Count", &Recorder::Count).Method("Scale", &Recorder::Scale);
    f.Method("Toggle", &Recorder::Toggle).Method("Say", &Recorder::Say);
  }
  static void Register() { ComponentRegistry::instance().Register<Recorder>("Recorder"); }
};

}  // namespace sp::test
