/*
 * Compares a painted item with a buyer's request, using the counts per paint label, and formats
 * the result for the log. A negative number in the request means no preference, so that part
 * passes.
 */
#include "levels/goods_rating.h"

#include <fmt/format.h>

#include <algorithm>

namespace sp {

GoodsRating GoodsRating::Of(const BuyerRequest& request, int goods, const std::array<uint32_t, 256>& labelCounts, int decal) {
  GoodsRating r;
  r.goods = request.goods < 0 || goods == request.goods;
  r.decal = request.decal < 0 || decal == request.decal;
  uint64_t painted = 0;
  uint32_t most = 0;
  for (size_t label = 1; label < labelCounts.size(); ++label) {
    painted += labelCounts[label];
    most = std::max(most, labelCounts[label]);
  }
  // Color c is counted under label c + 1, and label 0 stays out of the total.
  const int label = request.color + 1;
  const uint32_t requested = label > 0 && label < int(labelCounts.size()) ? labelCounts[size_t(label)] : 0;
  // Counts of 30 requested, 50 and 20 give share 30, but color fails because 50 is the largest.
  r.share = painted ? int(uint64_t(requested) * 100 / painted) : 0;
  // A tie for the largest share still counts: the buyer sees that color as much as any other.
  r.color = request.color < 0 || (requested > 0 && requested == most);
  return r;
}

std::string GoodsRating::LogLine(const BuyerRequest& request) const {
  auto yes = [](bool v) { return v ? "yes" : "no"; };
  return fmt::format("Rating: goods {} {}, color {} {} (share {} %), decal {} {}", request.goods, yes(goods), request.color, yes(color), share,
                     request.decal, yes(decal));
}

}  // namespace sp
