#pragma once
// What a tap on a promoted game does: open its store page for the catalogue's platform and log
// the click as the analytics event "ad_" + the text after the last "/" of the icon's or video's
// address (its file name, with any query).
#include <string>

#include "services/platforms.h"

namespace sp {

class CatalogueClick {
 public:
  static void Open(Platforms platform, const std::string& id, const std::string& address);  // no event for an empty address
  // The store jump of the store-links service (AndroidTool::JumpMarket).
  static void JumpMarket(Platforms platform, const std::string& appPackage);
};

}  // namespace sp
