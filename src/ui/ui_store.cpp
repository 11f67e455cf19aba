/*
 * Closes the screen by switching scene objects: the screen and its model go off before the main
 * camera, the current game's level and the HUD come back on, and a reference that is unset is
 * skipped.
 */
#include "ui/ui_store.h"

#include "core/app.h"
#include "core/game.h"
#include "levels/level.h"
#include "platform/core/scene_object.h"
#include "platform/scene/fields.h"

namespace sp {

void UIStore::DescribeFields(Fields<UIStore>& f) {
  f.Field("m_storeModel", &UIStore::m_storeModel);
  f.Field("m_mainCamera", &UIStore::m_mainCamera);
  f.Field("m_hud", &UIStore::m_hud);
  f.Method("Close", &UIStore::Close);
}

void UIStore::Close() {
  sceneObject().SetActive(false);
  if (m_storeModel) m_storeModel->SetActive(false);
  if (m_mainCamera) m_mainCamera->SetActive(true);
  Game* game = App::instance() ? App::instance()->game() : nullptr;
  if (game && game->level) game->level->sceneObject().SetActive(true);
  if (m_hud) m_hud->SetActive(true);
}

}  // namespace sp
