/*
 * Compile-time coin figures, all positive, as Game::Buy needs of a price, since it refuses one
 * below zero.
 */
#pragma once
// Prices and rewards.
namespace sp {

struct GameSettings {
  static constexpr int UNLOCK_COLOR_COIN = 200;
  static constexpr int UNLOCK_DECORATION_COIN = 400;
  static constexpr int UNLOCK_GOODS_COIN = 500;
  static constexpr int SOLD_GOODS_COIN = 30;
  static constexpr int SOLD_GOODS_RATE_COIN = 25;
  static constexpr int REWARD_COIN = 300;
};

}  // namespace sp
