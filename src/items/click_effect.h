#pragma once
// The sound every button of the game plays first.
namespace sp {

void PlayClickEffect();

}  // namespace sp
