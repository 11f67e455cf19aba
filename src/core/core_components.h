#pragma once

namespace sp {

void RegisterCoreComponents();  // App, Game, SceneLoader, UILoader, UIDebugHelper, TestGame

}  // namespace sp
