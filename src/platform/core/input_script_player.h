#pragma once
// Plays an input script: at the start of each frame, before anything reads input, feeds that
// frame's events through Input::Feed, the path the window's events take.
#include "platform/core/engine.h"
#include "platform/core/input_script.h"

namespace sp {

class InputScriptPlayer : public EngineSystem {
 public:
  explicit InputScriptPlayer(InputScript script) : m_script(std::move(script)) {}
  void OnEvents() override;
  bool finished() const { return m_next >= m_script.events.size(); }

 private:
  InputScript m_script{};
  size_t m_next{0};
};

}  // namespace sp
