#pragma once
// The store a build is published on; it picks the catalogue file and the store that a tap opens.
namespace sp {

enum class Platforms { iOS = 0, googlePlay = 1, transsion = 2, amazon = 3, huawei = 4, onstore = 5 };

}  // namespace sp
