#include "ui/ui_title.h"

#include <fmt/format.h>

#include "core/app.h"
#include "core/game.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/render/animator.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/fields.h"
#include "platform/ui/event_system.h"
#include "platform/core/input.h"
#include "ui/screen_sound.h"

namespace sp {

namespace {

SceneObject* FindByName(SceneObject& root, const std::string& name) {
  if (root.name() == name) return &root;
  for (auto& child : root.children())
    if (SceneObject* found = FindByName(*child, name)) return found;
  return nullptr;
}

void SetMainTexture(SceneObject* node, std::shared_ptr<TextureBase> texture) {
  if (!node || !texture) return;
  if (auto* r = node->GetComponent<Renderer>()) r->material()->setMainTexture(std::move(texture));
}

// Shows decoration `index` of a kind ("NeckDecoration") and hides the others of that kind.
void WearDecoration(SceneObject& character, const char* kind, int index, std::shared_ptr<Texture> texture) {
  for (int i = 0;; ++i) {
    SceneObject* node = FindByName(character, fmt::format("{}{}", kind, i));
    if (!node) break;
    node->SetActive(i == index);
    if (i == index) SetMainTexture(node, texture);
  }
}

}  // namespace

void UITitle::DescribeFields(Fields<UITitle>& f) {
  f.Field("m_tips", &UITitle::m_tips);
  f.Field("m_resetButton", &UITitle::m_resetButton);
  f.Field("m_levelButtons", &UITitle::m_levelButtons);
  f.Field("m_players", &UITitle::m_players);
  f.Field("m_settingsUI", &UITitle::m_settingsUI);
  f.Method("ChooseLevel", &UITitle::ChooseLevel);
  f.Method("ResetPlayer", &UITitle::ResetPlayer);
  f.Method("Next", &UITitle::Next);
  f.Method("Prev", &UITitle::Prev);
  f.Method("ShowSettingUI", &UITitle::ShowSettingUI);
}

void UITitle::OnCreated() {
  game = App::instance() ? App::instance()->game() : nullptr;
  if (game) game->setIsPause(false);
  // Each page wears its own character's look, not the look of whoever was played last.
  startSkins.assign(m_players.size(), nullptr);
  for (int i = 0; i < PlayerCount() - 1; ++i) ShowSavedLook(i);
}

void UITitle::ShowSavedLook(int index) {
  SceneObject* character = m_players[size_t(index)].get();
  if (!character || !game) return;
  const int played = game->playerIndex;
  game->playerIndex = index;
  SceneObject* body = FindByName(*character, "Body");
  Renderer* r = body ? body->GetComponent<Renderer>() : nullptr;
  if (r && r->sharedMaterial()) startSkins[size_t(index)] = r->sharedMaterial()->mainTexture();
  SetMainTexture(FindByName(*character, "Body"), game->curSkinTexture());
  WearDecoration(*character, "NeckDecoration", game->curNeckDecorationIndex(), game->curNeckDecorationTexture());
  WearDecoration(*character, "HeadDecoration", game->curHeadDecorationIndex(), game->curHeadDecorationTexture());
  game->playerIndex = played;
}

void UITitle::OnFirstFrame() {
  setPage(0);
  SetStatus("Idle0");
}

void UITitle::setPage(int value) {
  const int n = PlayerCount();
  m_page = value;
  if (m_page >= n) m_page = 0;
  if (m_page < 0) m_page = n - 1;
  const bool placeholder = m_page == n - 1;
  if (m_tips) m_tips->SetActive(placeholder);
  if (m_resetButton) m_resetButton->SetActive(!placeholder);
  if (!placeholder && m_players[size_t(m_page)]) {
    playerStatus = m_players[size_t(m_page)]->GetComponentInChildren<Animator>(true);
  }
  for (int i = 0; i < n; ++i)
    if (m_players[size_t(i)]) m_players[size_t(i)]->SetActive(i == m_page);
  for (auto& button : m_levelButtons)
    if (button) button->SetActive(!placeholder);
  if (game) game->playerIndex = m_page;
  if (!placeholder) SetStatus("Idle0");
}

void UITitle::SetStatus(const std::string& status, float normalizedTime) {
  m_status = status;
  if (playerStatus && playerStatus->HasState(status)) playerStatus->Play(status, 0, normalizedTime);
}

void UITitle::Next() {
  setPage(m_page + 1);
  PlayScreenSound(&AudioClipList::mouseDownSound);
}

void UITitle::Prev() {
  setPage(m_page - 1);
  PlayScreenSound(&AudioClipList::mouseDownSound);
}

void UITitle::ChooseLevel(int i) {
  PlayScreenSound(&AudioClipList::mouseDownSound);
  if (!game) return;
  game->gameLevel = i;
  game->CreateLevel(i == 1);
}

void UITitle::ResetPlayer() {
  PlayScreenSound(&AudioClipList::mouseDownSound);
  if (!game || !OnCharacterPage()) return;
  // The character's look as it first came: no decorations, the unpainted skin.
  game->setCurNeckDecorationIndex(-1);
  game->setCurHeadDecorationIndex(-1);
  const std::shared_ptr<TextureBase>& start = startSkins[size_t(m_page)];
  if (auto skin = std::dynamic_pointer_cast<Texture>(start)) game->setCurSkinTexture(skin->Copy());
  SceneObject* character = m_players[size_t(m_page)].get();
  if (!character) return;
  WearDecoration(*character, "NeckDecoration", -1, nullptr);
  WearDecoration(*character, "HeadDecoration", -1, nullptr);
  SetMainTexture(FindByName(*character, "Body"), start);
}

void UITitle::ShowSettingUI() {
  if (game) game->setIsPause(true);
  if (m_settingsUI) m_settingsUI->SetActive(true);
}

void UITitle::OnFrame() {
  const bool paused = game && game->IsPause();
  if (!paused && Input::pointerDown() && !EventSystem::currentSelectedGameObject() && OnCharacterPage()) {
    SetStatus("Hit", HIT_START);
    PlayScreenSound(&AudioClipList::hitSound);
  }
  if (!playerStatus || !OnCharacterPage()) return;
  if (playerStatus->normalizedTime() < IDLE_END) return;
  if (m_status == "Idle0") SetStatus(Random::effects().Range(0, 2) == 1 ? "Idle1" : "Idle2");
  else SetStatus("Idle0");
}

}  // namespace sp
