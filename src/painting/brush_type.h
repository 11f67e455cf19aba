#pragma once
// The two painting tools. The numbers index a level's brushes and stamp textures and name the
// palette in color unlock keys.
namespace sp {

enum class BrushType { Spray = 0, Pen = 1 };

}  // namespace sp
