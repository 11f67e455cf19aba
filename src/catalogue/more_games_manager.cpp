/*
 * Shows the promoted games as a horizontally scrolling strip of icons in random order, building
 * only those near the visible part. Enabling waits for the catalogue if need be, then
 * LoadAllImgsCompleted shuffles it and sizes the content for every slot. From then on UpdateWindow
 * runs each frame, dropping icons that left the window and asking for those that entered;
 * ReadImgCallback builds each one as its texture arrives. m_slots records the state of each
 * position in ranList, and m_build marks answers meant for an earlier strip as stale.
 */
#include "catalogue/more_games_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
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
    // A button without a matching direction gets 0, which scrolls nothing.
    const int dir = i < m_scrollDirs.size() ? m_scrollDirs[i] : 0;
    b->onPointerDown.Add(this, [this, dir] { OnScrollViewDown(dir); });
    b->onPointerUp.Add(this, [this] { OnScrollViewUp(); });
  }
  // The catalogue service may not have existed yet when this component was created.
  if (!sever) sever = MoreGamesSever::instance();
  if (!sever) return;
  // With the catalogue already loaded the strip is built at once; otherwise the event triggers it.
  if (sever->data()) LoadAllImgsCompleted();
  else sever->loadAllImgsCompletedEvent.Add(this, [this] { LoadAllImgsCompleted(); });
}

// Undoes OnEnabled, so enabling again does not register the handlers twice. Raising m_build makes
// icon requests still under way discard their textures when they answer.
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
  ++m_build;
  m_slots.assign(ranList.size(), Slot::Empty);
  // An empty window never equals one computed for a non-empty list, so the UpdateWindow call below
  // cannot return early as unchanged.
  m_windowFirst = m_windowEnd = 0;
  // The content holds every slot, so the scroll range is the whole list from the start.
  if (m_listContent) m_listContent->setSizeDelta({m_spacing + float(ranList.size()) * SlotWidth(), m_listContent->sizeDelta().y});
  UpdateWindow();
}

// Icons are square, with this object's height as their side. At height 100 and spacing 10 a slot
// is 110 wide, and 20 games make the content 10 + 20 * 110 = 2210.
float MoreGamesManager::SlotWidth() const {
  const auto* own = GetComponent<RectTransform>();
  return (own ? own->sizeDelta().y : 0) + m_spacing;
}

void MoreGamesManager::UpdateWindow() {
  const int n = int(ranList.size());
  const float slot = SlotWidth();
  if (n == 0 || slot <= 0 || !sever) return;
  // Without a scroll rect, viewport or content the whole list counts as visible.
  float viewWidth = slot * float(n), offset = 0;
  if (m_scrollRect && m_scrollRect->viewport() && m_listContent) {
    viewWidth = m_scrollRect->viewport()->rect().width;
    const float range = std::max(0.0f, m_listContent->sizeDelta().x - viewWidth);
    offset = std::clamp(m_scrollRect->horizontalNormalizedPosition(), 0.0f, 1.0f) * range;
  }
  // The window reaches about one page beyond the view on either side. With a view of 540, slots of
  // 110 and offset 1100, page is 5 + 1 = 6, first is 10 - 6 = 4 and end is 10 + 12 = 22, cut to
  // the list's length.
  const int page = std::max(1, int(std::ceil(viewWidth / slot)) + 1);
  const int first = std::max(0, int(std::floor(offset / slot)) - page);
  const int end = std::min(n, int(std::floor(offset / slot)) + 2 * page);
  if (first == m_windowFirst && end == m_windowEnd) return;
  m_windowFirst = first;
  m_windowEnd = end;
  // Icons scrolled out of the window go with their textures.
  for (size_t i = ranArr.size(); i-- > 0;) {
    // Icons lie here in order of arrival, not of position, so all are checked. Going backwards
    // keeps the erase from shifting entries not yet visited.
    Icon& icon = ranArr[i];
    if (icon.index >= first && icon.index < end) continue;
    // Empty again, so scrolling back requests the icon anew.
    m_slots[size_t(icon.index)] = Slot::Empty;
    if (icon.texture) icon.texture->Destroy();
    if (icon.sprite) icon.sprite->Destroy();
    if (icon.object) SceneObject::Destroy(icon.object.get());
    ranArr.erase(ranArr.begin() + std::ptrdiff_t(i));
  }
  std::vector<GameItem> wanted;
  std::vector<int> slots;
  for (int i = first; i < end; ++i) {
    if (m_slots[size_t(i)] != Slot::Empty) continue;
    // Marked before the request goes out, so later window changes do not ask for the same icon
    // twice.
    m_slots[size_t(i)] = Slot::Asked;
    wanted.push_back(ranList[size_t(i)]);
    slots.push_back(i);
  }
  if (wanted.empty()) return;
  const int build = m_build;
  Ref<MoreGamesManager> self(this);
  // The answer's index counts within wanted; slots maps it back to the position in ranList. If 4
  // to 6 were asked for, index 1 means slot 5.
  sever->LoadMoreGamesImgsFromLocal(wanted, [self, build, slots](std::shared_ptr<Texture> texture, int index) {
    // Icons for a strip that is gone, hidden or rebuilt since are dropped.
    if (self && self->m_build == build && index >= 0 && index < int(slots.size())) self->ReadImgCallback(std::move(texture), slots[size_t(index)]);
    else if (texture) texture->Destroy();
  });
}

// Shuffles by drawing random entries from a copy until it is empty, so each game appears once per
// listing. This game's own entry is drawn but left out, which can make ranList shorter than list.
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
  if (index < 0 || index >= int(ranList.size()) || index >= int(m_slots.size())) {
    if (texture2D) texture2D->Destroy();
    return;
  }
  const bool inWindow = index >= m_windowFirst && index < m_windowEnd;
  if (!texture2D || !inWindow || !m_iconTemplate || !m_listContent) {
    // Scrolled away while it came: asked for again when it is back in view. None to be had: not again this build.
    m_slots[size_t(index)] = texture2D || !inWindow ? Slot::Empty : Slot::Failed;
    if (texture2D) texture2D->Destroy();
    return;
  }
  m_slots[size_t(index)] = Slot::Built;
  SceneObject* icon = Clone(*m_iconTemplate, &m_listContent->transform());
  icon->setName("Icon" + std::to_string(index));  // a path of its own in the UI map, for scripts to tap
  icon->SetActive(true);
  const auto* own = GetComponent<RectTransform>();
  const float side = own ? own->sizeDelta().y : 0;
  if (auto* rt = icon->GetComponent<RectTransform>()) {
    // In its own slot, so icons arriving in any order keep the display order.
    rt->setAnchorMin({0, 0.5f});
    rt->setAnchorMax({0, 0.5f});
    rt->setPivot({0.5f, 0.5f});
    rt->setSizeDelta({side, side});
    // The pivot is the icon's centre, hence the half side: at side 100 and spacing 10, icon 2 sits
    // at 10 + 2 * 110 + 50 = 280.
    rt->setAnchoredPosition({m_spacing + float(index) * (side + m_spacing) + side / 2, 0});
  }
  Icon entry;
  entry.object = icon;
  entry.texture = texture2D;
  entry.index = index;
  entry.sprite = Sprite::Create(texture2D, Rect{0, 0, float(texture2D->width()), float(texture2D->height())}, {0.5f, 0.5f});
  if (auto* image = icon->GetComponent<Image>()) image->setSprite(entry.sprite);
  // The index refers to ranList, which changes only in a rebuild that also destroys these icons.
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
  // Runs even with no button held, since dragging moves the strip too.
  UpdateWindow();
  if (scrollDir == 0 || !m_scrollRect) return;
  const float pos = m_scrollRect->horizontalNormalizedPosition();
  // The velocity is set anew each frame while a button is held, and no longer once the strip
  // reaches the end it is heading for. A negative direction moves the content left, towards
  // position 1.
  if ((scrollDir < 0 && pos < 1) || (scrollDir > 0 && pos > 0)) m_scrollRect->setVelocity({float(scrollDir) * kScrollSpeed, 0});
}

// Destroys the textures and sprites explicitly along with the icon objects, then resets slots,
// window and content width so nothing refers to the old strip.
void MoreGamesManager::ClearItem() {
  for (size_t i = ranArr.size(); i-- > 0;) {
    Icon& icon = ranArr[i];
    if (icon.texture) icon.texture->Destroy();
    if (icon.sprite) icon.sprite->Destroy();
    if (icon.object) SceneObject::Destroy(icon.object.get());
    icon = {};
  }
  ranArr.clear();
  m_slots.clear();
  m_windowFirst = m_windowEnd = 0;
  if (m_listContent) m_listContent->setSizeDelta({0, m_listContent->sizeDelta().y});
}

}  // namespace sp
