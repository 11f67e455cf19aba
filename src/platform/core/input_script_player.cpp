#include "platform/core/input_script_player.h"

#include "platform/core/time.h"

namespace sp {

void InputScriptPlayer::OnEvents() {
  // Time has not advanced yet: frameCount is the number of this frame, counting from 0.
  const long long frame = Time::frameCount();
  while (m_next < m_script.events.size() && m_script.events[m_next].frame <= frame) Input::Feed(m_script.events[m_next++].event);
}

}  // namespace sp
