#pragma once
// A scratch behaviour for trying things in a scene; it does nothing.
#include "platform/core/component.h"

namespace sp {

class TestGame : public Behaviour {};

}  // namespace sp
