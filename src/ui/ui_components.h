#pragma once

namespace sp {

void RegisterGameUIComponents();  // TextLangeAdapter, UILangeAdapter, UIAdapter; once per process, later calls do nothing

}  // namespace sp
