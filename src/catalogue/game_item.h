#pragma once
// One promoted game of the catalogue.
#include <string>

#include "platform/scene/fields_fwd.h"

namespace sp {

struct GameItem {
  std::string id;        // the game's store package id
  std::string imgURL;    // icon: relative to the server base, or an absolute http(s) address
  std::string videoURL;  // relative to the server base; empty: no video
  std::string name;      // the icon's file name up to its first "."; set when the catalogue is accepted
  static void DescribeFields(Fields<GameItem>& f);  // id, imgURL, videoURL (name is derived, not read)
};

}  // namespace sp
