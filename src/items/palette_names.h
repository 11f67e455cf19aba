#pragma once
// What the player calls each color of the game's palette (`Game.colors` in the Main scene), in
// English and Chinese: palette labels, the order card, the sale bubble and the verdict share it.
#include <string>

namespace sp {

struct PaletteNames {
  static constexpr int kCount = 14;  // the palette's length in the Main scene
  // "Color N" (1-based) past the named colors, so a longer palette still reads.
  static std::string Name(int index, bool chinese);
  static bool Chinese();  // the game shows Chinese now
};

}  // namespace sp
