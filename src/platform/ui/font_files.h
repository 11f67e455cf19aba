#pragma once
// Where a face with both Latin and Chinese letters is installed: WenQuanYi Micro Hei as the
// distributions package it, then Noto Sans CJK, then Android's system fonts. The baker uses the
// same list, so its sprites and the game's texts come from one face.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace sp {

inline const std::vector<std::string>& FontFiles() {
  static const std::vector<std::string> files = {
      "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",            // Debian, Ubuntu
      "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",            // Fedora
      "/usr/share/fonts/wenquanyi/wqy-microhei/wqy-microhei.ttc",  // Arch
      "/usr/share/fonts/truetype/wqy-microhei.ttc",                // openSUSE
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",    // Debian, Ubuntu
      "/usr/share/fonts/google-noto-cjk/NotoSansCJK-Regular.ttc",  // Fedora
      "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",         // Arch
      "/system/fonts/NotoSansCJK-Regular.ttc",                     // Android
      "/system/fonts/DroidSansFallback.ttf",                       // older Android
  };
  return files;
}

// The first of `candidates` that is a readable file, or "" when none is.
inline std::string FindFontFile(const std::vector<std::string>& candidates = FontFiles()) {
  for (const auto& path : candidates) {
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return path;
  }
  return {};
}

}  // namespace sp
