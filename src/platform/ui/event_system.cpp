#include "platform/ui/event_system.h"

namespace sp {

namespace {
Ref<SceneObject> g_selected{};
}

SceneObject* EventSystem::currentSelectedGameObject() { return g_selected.get(); }
void EventSystem::SetSelectedGameObject(SceneObject* object) { g_selected = object; }
bool EventSystem::IsPointerOverUI() { return false; }
void EventSystem::ProcessPointer() {}
void EventSystem::Reset() { g_selected = nullptr; }

}  // namespace sp
