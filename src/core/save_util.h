#pragma once
#include <string>

namespace sp {

class SaveUtil {
 public:
  static void SetInt(const std::string& key, int increment);  // adds to the stored value (missing counts as 0)
};

}  // namespace sp
