#pragma once
namespace sp {
void RegisterLevelsComponents();  // the levels, characters, goods and buyers
}
