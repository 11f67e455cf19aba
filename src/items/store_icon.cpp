/*
 * Turns an unlock flag into the look of one collection slot and keeps it current. Enabling
 * subscribes to the game's UPDATE_INFO_TEXT message and refreshes at once, which covers changes
 * made while the icon was disabled. A refresh picks the state, then UpdateIcon applies it to the
 * picture clips and the mask.
 */
#include "items/store_icon.h"

#include "core/app.h"
#include "core/game.h"
#include "platform/core/scene_object.h"
#include "platform/scene/fields.h"

namespace sp {

namespace {
// Decoration type numbers of the unlock flags: 0 neck, 1 head.
int DecorationType(StoreIcon::Types t) { return t == StoreIcon::Types::Scarf ? 0 : 1; }
}  // namespace

void StoreIcon::DescribeFields(Fields<StoreIcon>& f) {
  f.Inherit<Clip>();
  f.Field("m_type", &StoreIcon::m_type);
  f.Field("num", &StoreIcon::num);
  f.Field("m_mask", &StoreIcon::m_mask);
  f.Field("m_itemIcons", &StoreIcon::m_itemIcons);
}

void StoreIcon::UpdateIcon() {
  for (size_t k = 0; k < m_itemIcons.size(); ++k) {
    Clip* icon = m_itemIcons[k].get();
    if (!icon) continue;
    const bool mine = int(k) == int(m_type);
    icon->sceneObject().SetActive(mine && m_state != States::Blank);
    // num is both the decoration number and the picture's frame; RefreshState turns a negative one
    // into Blank, which skips this call.
    if (mine && m_state != States::Blank) icon->GotoAndStop(num);
  }
  if (m_mask) {
    m_mask->sceneObject().SetActive(m_state != States::Unlock);
    m_mask->GotoAndStop(m_state == States::Lock ? 1 : 0);
  }
}

void StoreIcon::RefreshState() {
  Game* game = App::instance() ? App::instance()->game() : nullptr;
  // Without a game there are no flags to read, so the slot is blank too.
  if (num < 0 || !game) m_state = States::Blank;
  else m_state = game->GetDcorationItemUnlock(DecorationType(m_type), num) ? States::Unlock : States::Lock;
  UpdateIcon();
}

void StoreIcon::OnEnabled() {
  Clip::OnEnabled();
  if (App::instance() && App::instance()->game())
    App::instance()->game()->msgManager.Add(GameMsg::UPDATE_INFO_TEXT, MsgManager::Callback::Bind(this, &StoreIcon::OnUpdateInfo));
  RefreshState();
}

void StoreIcon::OnDisabled() {
  // Message, object and method must match the Add in OnEnabled, so change the two together.
  if (App::instance() && App::instance()->game())
    App::instance()->game()->msgManager.Remove(GameMsg::UPDATE_INFO_TEXT, MsgManager::Callback::Bind(this, &StoreIcon::OnUpdateInfo));
  Clip::OnDisabled();
}

void StoreIcon::OnUpdateInfo(const GameMsg&) { RefreshState(); }

}  // namespace sp
