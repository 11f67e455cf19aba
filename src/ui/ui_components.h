#pragma once

namespace sp {

void RegisterGameUIComponents();  // the screens, the HUD, the adapters and StoreIcon; once per process, later calls do nothing

}  // namespace sp
