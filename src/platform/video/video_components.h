#pragma once

namespace sp {

void RegisterVideoComponents();  // VideoPlayer

}  // namespace sp
