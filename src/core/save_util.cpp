/*
 * Counts a stored integer up with one read and one write.
 */
#include "core/save_util.h"

#include "platform/storage/preferences.h"

namespace sp {

void SaveUtil::SetInt(const std::string& key, int increment) {
  auto& prefs = Preferences::instance();
  prefs.SetInt(key, prefs.GetInt(key, 0) + increment);
}

}  // namespace sp
