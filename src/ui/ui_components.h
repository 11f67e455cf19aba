#pragma once

namespace sp {

void RegisterGameUIComponents();  // TextLangeAdapter, UILangeAdapter, UIAdapter

}  // namespace sp
