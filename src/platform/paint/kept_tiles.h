#pragma once
// What an image held before it changed, kept in 32 x 32 tiles, each copied just before it first
// changes: the cost is the area touched, not the image. Pixels are RGBA8 and labels one byte a
// texel, laid out as PaintCanvas keeps them (rows from the bottom).
#include <cstdint>
#include <vector>

#include "platform/paint/stamp_blend.h"

namespace sp {

// A rectangle of an image: its pixels (RGBA8) and labels, row by row.
struct TexelBlock {
  PixelRect area{};
  std::vector<uint8_t> pixels{};
  std::vector<uint8_t> labels{};
};

class KeptTiles {
 public:
  static constexpr int kTile = 32;

  void Reset(int width, int height);  // forgets every tile; the image's size from now on
  // Copies the tiles under `area` not kept yet from the image as it is now; labels may be nullptr.
  void Keep(PixelRect area, const uint8_t* pixels, const uint8_t* labels);
  // Copies, from the image as it is now, the tiles `other` (same size) keeps that are not kept here yet.
  void KeepTilesOf(const KeptTiles& other, const uint8_t* pixels, const uint8_t* labels);
  // What `area` held when kept, row by row, into `pixels` (and `labels` if not nullptr); a texel of
  // a tile never kept is taken from the image, which has not changed there.
  void Read(PixelRect area, const uint8_t* imagePixels, const uint8_t* imageLabels, uint8_t* pixels, uint8_t* labels) const;
  // Where the image differs from what was kept: per tile, the smallest rectangle around its changed
  // texels with what they held; none when nothing changed. Labels only when kept.
  std::vector<TexelBlock> Differences(const uint8_t* pixels, const uint8_t* labels) const;
  // Writes every kept tile back into the image (labels too if kept and not nullptr) and forgets them;
  // returns the rectangle written.
  PixelRect PutBack(uint8_t* pixels, uint8_t* labels);
  bool empty() const { return m_kept == 0; }

 private:
  struct Tile {
    std::vector<uint8_t> pixels{};
    std::vector<uint8_t> labels{};
  };
  PixelRect TileArea(size_t index) const;

  int m_width{0};
  int m_height{0};
  int m_columns{0};
  std::vector<Tile> m_tiles{};  // by tile, row by row from the bottom; empty pixels when not kept
  size_t m_kept{0};
};

}  // namespace sp
