#pragma once

namespace sp {

void RegisterCoreHelperComponents();  // UIDebugHelper, TestGame; once per process, later calls do nothing

}  // namespace sp
