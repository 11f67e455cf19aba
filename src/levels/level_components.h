#pragma once

namespace sp {

void RegisterLevelComponents();  // DragDrop

}  // namespace sp
