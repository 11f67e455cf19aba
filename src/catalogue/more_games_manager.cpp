#include "catalogue/more_games_manager.h"

#include <fmt/format.h>
#include <string>

#include "catalogue/catalogue_click.h"
#include "catalogue/more_games_sever.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/scene/clone.h"
#include "platform/scene/fields.h"
#include "platform/ui/accessible_label.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace sp {

void MoreGamesManager::DescribeFields(Fields<MoreGamesManager>& f) {
  f.Field("m_childs", &MoreGamesManager::m_childs);
  f.Field("m_scrollRect", &MoreGamesManager::m_scrollRect);
  f.Field("m_listContent", &MoreGamesManager::m_listContent);
  f.Field("m_iconTemplate", &MoreGamesManager::m_iconTemplate);
  f.Field("m_scrollButtons", &MoreGamesManager::m_scrollButtons);
  f.Field("m_scrollDirs", &MoreGamesManager::m_scrollDirs);
  f.Field("m_spacing", &MoreGamesManager::m_spacing);
}

void MoreGamesManager::OnCreated() {
  sever = MoreGamesSever::instance();
  ranArr.clear();
}

void MoreGamesManager::OnEnabled() {
  for (auto& child : m_childs)
    if (child) child->SetActive(false);
  for (size_t i = 0; i < m_scrollButtons.size(); ++i) {
    Button* b = m_scrollButtons[i].get();
    if (!b) continue;
    const int dir = i < m_scrollDirs.size() ? m_scrollDirs[i] : 0;
    b->onPointerDown.Add(this, [this, dir] { OnScrollViewDown(dir); });
    b->onPointerUp.Add(this, [this] { OnScrollViewUp(); });
  }
  if (!sever) sever = MoreGamesSever::instance();
  if (!sever) return;
  if (sever->data()) LoadAllImgsCompleted();
  else sever->loadAllImgsCompletedEvent.Add(this, [this] { LoadAllImgsCompleted(); });
}

void MoreGamesManager::OnDisabled() {
  if (sever) sever->loadAllImgsCompletedEvent.Remove(this);
  for (auto& b : m_scrollButtons)
    if (b) b->onPointerDown.Remove(this), b->onPointerUp.Remove(this);
  scrollDir = 0;
  ++m_build;
  ClearItem();
}

void MoreGamesManager::LoadAllImgsCompleted() {
  if (!sever || !sever->data() || !isActiveAndEnabled()) return;
  sever->loadAllImgsCompletedEvent.Remove(this);
  ClearItem();
  list = sever->data()->moreGamesList;
  RandomList();
  const int build = ++m_build;
  Ref<MoreGamesManager> self(this);
  sever->LoadMoreGamesImgsFromLocal(ranList, [self, build](std::shared_ptr<Texture> texture, int index) {
    // Icons for a strip that is gone, hidden or rebuilt since are dropped.
    if (self && self->m_build == build) self->ReadImgCallback(std::move(texture), index);
    else if (texture) texture->Destroy();
  });
}

void MoreGamesManager::RandomList() {
  const std::string own = MoreGamesSever::ownName();
  ranList.clear();
  std::vector<GameItem> copy = list;
  while (!copy.empty()) {
    const int i = Random::catalogue().Range(0, int(copy.size()));
    if (copy[size_t(i)].name != own) ranList.push_back(copy[size_t(i)]);
    copy.erase(copy.begin() + i);
  }
}

void MoreGamesManager::ReadImgCallback(std::shared_ptr<Texture> texture2D, int index) {
  if (!texture2D || !m_iconTemplate || !m_listContent || index < 0 || index >= int(ranList.size())) return;
  SceneObject* icon = Clone(*m_iconTemplate, &m_listContent->transform());
  icon->setName("Icon" + std::to_string(index));  // a path of its own in the UI map, for scripts to tap
  icon->SetActive(true);
  const auto* own = GetComponent<RectTransform>();
  const float side = own ? own->sizeDelta().y : 0;
  if (auto* rt = icon->GetComponent<RectTransform>()) {
    // Laid out left to right in arrival order; the content grows to hold them.
    rt->setAnchorMin({0, 0.5f});
    rt->setAnchorMax({0, 0.5f});
    rt->setPivot({0.5f, 0.5f});
    rt->setSizeDelta({side, side});
    const float n = float(ranArr.size());
    rt->setAnchoredPosition({m_spacing + n * (side + m_spacing) + side / 2, 0});
    m_listContent->setSizeDelta({m_spacing + (n + 1) * (side + m_spacing), m_listContent->sizeDelta().y});
  }
  Icon entry;
  entry.object = icon;
  entry.texture = texture2D;
  entry.index = index;
  entry.sprite = Sprite::Create(texture2D, Rect{0, 0, float(texture2D->width()), float(texture2D->height())}, {0.5f, 0.5f});
  if (auto* image = icon->GetComponent<Image>()) image->setSprite(entry.sprite);
  if (auto* button = icon->GetComponent<Button>()) button->onClick.Add(this, [this, index] { OnClick(index); });
  // The template's label, numbered, so a screen reader tells the icons apart.
  if (auto* label = icon->GetComponent<AccessibleLabel>())
    label->setLabels(fmt::format("{} {}", label->label(false), index + 1), fmt::format("{} {}", label->label(true), index + 1));
  ranArr.push_back(std::move(entry));
}

void MoreGamesManager::OnClick(int id) {
  if (id < 0 || id >= int(ranList.size()) || !sever) return;
  const GameItem& g = ranList[size_t(id)];
  CatalogueClick::Open(sever->platform(), g.id, g.imgURL);
}

void MoreGamesManager::OnScrollViewDown(int dir) { scrollDir = dir; }
void MoreGamesManager::OnScrollViewUp() { scrollDir = 0; }

void MoreGamesManager::OnFrame() {
  if (scrollDir == 0 || !m_scrollRect) return;
  const float pos = m_scrollRect->horizontalNormalizedPosition();
  if ((scrollDir < 0 && pos < 1) || (scrollDir > 0 && pos > 0)) m_scrollRect->setVelocity({float(scrollDir) * kScrollSpeed, 0});
}

void MoreGamesManager::ClearItem() {
  for (size_t i = ranArr.size(); i-- > 0;) {
    Icon& icon = ranArr[i];
    if (icon.texture) icon.texture->Destroy();
    if (icon.sprite) icon.sprite->Destroy();
    if (icon.object) SceneObject::Destroy(icon.object.get());
    icon = {};
  }
  ranArr.clear();
  if (m_listContent) m_listContent->setSizeDelta({0, m_listContent->sizeDelta().y});
}

}  // namespace sp
