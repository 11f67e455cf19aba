#pragma once
// The store platforms a catalogue and a store link are for.
namespace sp {

enum class Platforms : int { iOS = 0, googlePlay = 1, transsion = 2, amazon = 3, huawei = 4, onstore = 5 };

}  // namespace sp
