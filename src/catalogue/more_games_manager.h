#pragma once
// The horizontal strip of more games: one square icon per promoted game, in a fresh random order
// each time it is shown, leaving out this game. A tap opens the game's store page; two buttons
// scroll the strip while held. Each game has its slot; only the slots in view and one page either
// side hold an icon, so a long catalogue costs no more than a short one.
#include <memory>
#include <vector>

#include "catalogue/game_item.h"
#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class Button;
class MoreGamesSever;
class RectTransform;
class ScrollRect;
class Sprite;
class Texture;

class MoreGamesManager : public Behaviour {
 public:
  static constexpr float kScrollSpeed = 1000;  // canvas units per second while a scroll button is held

  // m_childs, m_scrollRect, m_listContent, m_iconTemplate, m_scrollButtons, m_scrollDirs, m_spacing
  static void DescribeFields(Fields<MoreGamesManager>& f);

  void OnClick(int id);  // id: index in ranList
  void OnScrollViewDown(int dir);  // negative: toward the end, positive: toward the start
  void OnScrollViewUp();

  struct Icon {
    Ref<SceneObject> object{};
    std::shared_ptr<Texture> texture{};
    std::shared_ptr<Sprite> sprite{};
    int index{-1};  // in ranList
  };
  const std::vector<GameItem>& listItems() const { return list; }
  const std::vector<GameItem>& displayOrder() const { return ranList; }
  const std::vector<Icon>& icons() const { return ranArr; }
  int scrollDirection() const { return scrollDir; }

  std::vector<Ref<SceneObject>> m_childs{};
  Ref<ScrollRect> m_scrollRect{};
  Ref<RectTransform> m_listContent{};
  Ref<SceneObject> m_iconTemplate{};
  std::vector<Ref<Button>> m_scrollButtons{};  // each scrolls by the matching entry of m_scrollDirs while held
  std::vector<int> m_scrollDirs{};
  float m_spacing{24};  // canvas units between icons

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  void LoadAllImgsCompleted();
  void RandomList();
  void ReadImgCallback(std::shared_ptr<Texture> texture2D, int index);
  void ClearItem();
  float SlotWidth() const;
  void UpdateWindow();  // drops icons out of the window, asks for those now in it

  // Per slot of ranList: whether its icon is asked for, built, or could not be had this build.
  enum class Slot : unsigned char { Empty, Asked, Built, Failed };

  std::vector<GameItem> list{};
  std::vector<GameItem> ranList{};
  std::vector<Icon> ranArr{};
  int scrollDir{0};
  int m_build{0};  // each build's icons answer to it; an earlier build's late icons are dropped
  std::vector<Slot> m_slots{};
  int m_windowFirst{0};  // slots [m_windowFirst, m_windowEnd) may hold an icon
  int m_windowEnd{0};
  Ref<MoreGamesSever> sever{};
};

}  // namespace sp
