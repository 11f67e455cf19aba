#pragma once

namespace sp {

void RegisterMotionComponents();  // Clip, AnimOver; once per process, later calls do nothing

}  // namespace sp
