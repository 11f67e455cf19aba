/*
 * Looks up color names by palette position in a fixed table and tells whether the game's language
 * is Chinese, answering false when there is no app.
 */
#include "items/palette_names.h"

#include "core/app.h"

namespace sp {

namespace {
struct Names {
  const char* en;
  const char* cn;
};
// In palette order; named by looking at the swatches.
constexpr Names kNames[PaletteNames::kCount] = {
    {"White", "白色"},        {"Charcoal", "炭灰色"}, {"Peach", "浅桃色"},  {"Brown", "棕色"},      {"Rose", "玫红色"},
    {"Coral", "珊瑚色"},      {"Gold", "金黄色"},     {"Yellow", "黄色"},   {"Light green", "浅绿色"}, {"Green", "绿色"},
    {"Sky blue", "天蓝色"},   {"Blue", "蓝色"},       {"Purple", "紫色"},   {"Pink", "粉色"},
};
}  // namespace

std::string PaletteNames::Name(int index, bool chinese) {
  if (index >= 0 && index < kCount) return chinese ? kNames[index].cn : kNames[index].en;
  // Index 14, the first past the table, reads "Color 15"; negative indexes land here too.
  return (chinese ? "颜色 " : "Color ") + std::to_string(index + 1);
}

bool PaletteNames::Chinese() { return App::instance() && App::instance()->Language() == App::Languages::CN; }

}  // namespace sp
