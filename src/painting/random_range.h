#pragma once
// Uniform float draws with both ends included, from one generator shared by the game's effects.
namespace sp {

float RandomRange(float min, float max);  // min..max inclusive; the ends may come in either order
void SeedRandomRange(unsigned seed);      // makes the following draws repeatable

}  // namespace sp
