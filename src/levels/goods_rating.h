#pragma once
// How well the finished goods meets the buyer's request, decided once when the finish starts from
// what the player made: the goods chosen then, the color that covers most of its painted texels,
// and the decal on it.
#include <array>
#include <cstdint>
#include <string>

namespace sp {

struct BuyerRequest {
  int goods{0};  // each -1 when the request leaves that part out; that part then counts as met
  int color{0};  // a palette index
  int decal{0};
};

struct GoodsRating {
  bool goods{false};
  bool color{false};
  bool decal{false};
  int share{0};  // percent of the painted texels in the requested color, rounded down

  // labelCounts: texels per label of the goods' canvas, label = palette index + 1, 0 unpainted.
  // decal: the decal number on that goods, -1 for none.
  static GoodsRating Of(const BuyerRequest& request, int goods, const std::array<uint32_t, 256>& labelCounts, int decal);
  int flags() const { return int(goods) + int(color) + int(decal); }
  std::string LogLine(const BuyerRequest& request) const;
};

}  // namespace sp
