#pragma once
// Hands a web address to the desktop's URL opener, started directly (no shell sees the address).
#include <string>

namespace sp {

bool XdgOpen(const std::string& url, std::string* error);  // false with *error when it cannot start

}  // namespace sp
