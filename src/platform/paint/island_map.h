#pragma once
// Which part of a texture atlas each texel belongs to. An island is a piece of the mesh that is
// laid out in one piece in texture space; a few texels of bleed margin around it count as its own.
// Where two islands (or two edges of one) meet on the model but lie apart in the atlas, a seam
// records how one edge maps onto the other, so paint near it can continue on the far side.
#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/math.h"

namespace sp {

class IslandMap {
 public:
  static constexpr int kMargin = 3;  // texels of bleed around each island

  // A seam edge of `island`, in texels: a point p near it shows on `other` at Map(p).
  struct Seam {
    int island{-1};
    int other{-1};
    Vector2 a0{0};
    Vector2 a1{0};
    Vector2 origin{0};      // Map(p) = origin + rotate/scale(p - a0), mirrored when `mirror`
    Vector2 axis{1, 0};     // the complex factor taking a1 - a0 onto the other edge
    bool mirror{false};
    float scale{1};         // texels on the far side per texel on this one
    Vector2 Map(Vector2 p) const;
    float Distance(Vector2 p) const;  // from p to this edge
  };

  // From the triangles `triangles` (indices into the mesh's triangle list) of a mesh drawn with a
  // width x height texture. Triangles without texture coordinates in 0..1 get no island.
  void Build(std::span<const Vector3> positions, std::span<const Vector2> uv, std::span<const uint32_t> indices,
             std::span<const int> triangles, int width, int height);
  // The same map, built on a worker from copies of the inputs, so a scene's activating frame does
  // not pay for it. Size and trianglesOutside() are known at once; any other read waits for it.
  void BuildInBackground(std::span<const Vector3> positions, std::span<const Vector2> uv, std::span<const uint32_t> indices,
                         std::span<const int> triangles, int width, int height);

  int width() const { return m_width; }
  int height() const { return m_height; }
  int islandCount() const { return Finished().m_islands; }
  bool empty() const { return Finished().m_islands == 0; }
  int trianglesOutside() const { return m_outside; }  // left out for coordinates outside 0..1

  int IslandOfTriangle(int triangle) const;  // -1 when it has none
  int IslandAt(int x, int y) const;          // -1 outside every island and its margin
  std::span<const Seam> SeamsOf(int island) const;

  // Texels [x0, x1) of one row that belong to island id - 1. A row's runs go left to right and two
  // runs side by side have different ids, so a stamp walks these instead of testing every texel.
  struct Run {
    int x0{0};
    int x1{0};
    uint16_t id{0};
  };
  std::span<const Run> RunsOfRow(int y) const {  // empty outside the map
    Finished();
    if (y < 0 || size_t(y) + 1 >= m_rowStart.size()) return {};
    return {m_runs.data() + m_rowStart[size_t(y)], m_runs.data() + m_rowStart[size_t(y) + 1]};
  }

 private:
  // Takes a background build's result. Const because reads are; the maps themselves never are.
  const IslandMap& Finished() const {
    if (m_pending.valid()) const_cast<IslandMap*>(this)->TakeBuilt();
    return *this;
  }
  void TakeBuilt();

  std::shared_future<std::shared_ptr<const IslandMap>> m_pending{};
  int m_width{0};
  int m_height{0};
  int m_islands{0};
  int m_outside{0};
  std::vector<uint16_t> m_ids{};        // per texel, rows from the bottom: island + 1, 0 for none
  std::vector<Run> m_runs{};            // row after row
  std::vector<uint32_t> m_rowStart{};   // per row into m_runs, and one past the last
  std::vector<int> m_triangleIsland{};  // by mesh triangle number
  std::vector<Seam> m_seams{};          // grouped by island
  std::vector<uint32_t> m_seamStart{};  // per island, and one past the last
};

}  // namespace sp
