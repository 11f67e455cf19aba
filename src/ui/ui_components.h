#pragma once

namespace sp {

void RegisterGameUIComponents();  // the screens, the HUD, the adapters and StoreIcon

}  // namespace sp
