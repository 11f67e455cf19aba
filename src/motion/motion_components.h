#pragma once

namespace sp {

void RegisterMotionComponents();  // Clip, AnimOver, CameraFollow, SteeringWheel, the colour scheme switchers

}  // namespace sp
