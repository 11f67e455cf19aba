#pragma once
// A collection slot picture: a frame clip that also owns one picture clip per kind of goods and a
// mask clip, and shows the slot blank, locked or unlocked. The slot's state follows the unlock
// flags of the current character each time it is shown and whenever the balance changes.
#include <vector>

#include "core/game_msg.h"
#include "motion/clip.h"

namespace sp {

class StoreIcon : public Clip {
 public:
  enum class Types { Skin = 0, Scarf = 1 };  // Skin: a head decoration, Scarf: a neck decoration
  enum class States { Blank = 0, Lock = 1, Unlock = 2 };

  static void DescribeFields(Fields<StoreIcon>& f);  // Clip's fields, m_type, num, m_mask, m_itemIcons

  Types type() const { return m_type; }
  void setType(Types t) { m_type = t; }
  States state() const { return m_state; }
  void setState(States s) { m_state = s; }
  void UpdateIcon();     // shows the picture and overlay the state asks for
  void RefreshState();   // the state from the unlock flags (Blank for a negative num), then UpdateIcon

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnUpdateInfo(const GameMsg& msg);

  Types m_type{Types::Skin};
  States m_state{States::Blank};
  int num{0};
  Ref<Clip> m_mask{};                  // frame 0: plain overlay, frame 1: lock overlay
  std::vector<Ref<Clip>> m_itemIcons{};  // one picture clip per kind, indexed by Types
};

}  // namespace sp
