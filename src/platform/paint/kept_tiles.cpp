/*
 * Remembers old image contents so that a change can be measured, looked behind or undone. Keep has
 * to run before the image is written and copies the tiles about to change; the first copy of a
 * tile stands until Reset or PutBack drops it. Read, Differences and PutBack combine those copies
 * with the image passed in, which must have the size given to Reset. One index addresses a tile,
 * row by row, and a tile counts as kept when its pixels are not empty.
 */
#include "platform/paint/kept_tiles.h"

#include <algorithm>
#include <cstring>

namespace sp {

namespace {
// Copies a w x h block of `bytes`-per-texel rows between images of widths fromWidth and toWidth.
void CopyBlock(const uint8_t* from, int fromWidth, int fromX, int fromY, uint8_t* to, int toWidth, int toX, int toY, int w, int h,
               int bytes) {
  for (int r = 0; r < h; ++r)
    std::memcpy(to + (size_t(toY + r) * size_t(toWidth) + size_t(toX)) * size_t(bytes),
                from + (size_t(fromY + r) * size_t(fromWidth) + size_t(fromX)) * size_t(bytes), size_t(w) * size_t(bytes));
}
}  // namespace

void KeptTiles::Reset(int width, int height) {
  m_width = std::max(width, 0);
  m_height = std::max(height, 0);
  // Rounded up so that a partial column counts: a width of 100 gives (100 + 31) / 32 = 4 columns.
  // The tile array itself waits for the first Keep, so an unchanged image costs no tile memory.
  m_columns = (m_width + kTile - 1) / kTile;
  std::vector<Tile>().swap(m_tiles);  // frees; clear() would keep the capacity
  m_kept = 0;
}

// Tiles at the far edges are cut to the image: at width 100, column 3 starts at x 96 and is 4
// wide. The index is divided by m_columns, so the width must not be zero.
PixelRect KeptTiles::TileArea(size_t index) const {
  const int x = int(index % size_t(m_columns)) * kTile, y = int(index / size_t(m_columns)) * kTile;
  return {x, y, std::min(kTile, m_width - x), std::min(kTile, m_height - y)};
}

void KeptTiles::Keep(PixelRect area, const uint8_t* pixels, const uint8_t* labels) {
  const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
  const int x1 = std::min(area.x + area.width, m_width), y1 = std::min(area.y + area.height, m_height);
  if (x0 >= x1 || y0 >= y1 || !pixels) return;
  if (m_tiles.empty()) m_tiles.resize(size_t(m_columns) * size_t((m_height + kTile - 1) / kTile));
  // The last tile comes from the last texel inside, x1 - 1: an area ending at x1 = 64 stops at
  // column 1 and leaves column 2 alone.
  for (int ty = y0 / kTile; ty <= (y1 - 1) / kTile; ++ty)
    for (int tx = x0 / kTile; tx <= (x1 - 1) / kTile; ++tx) {
      const size_t index = size_t(ty) * size_t(m_columns) + size_t(tx);
      Tile& tile = m_tiles[index];
      // A second copy would pick up texels already changed, so the first one stays. It also
      // settles the labels: a tile kept without them gets none later.
      if (!tile.pixels.empty()) continue;
      const PixelRect t = TileArea(index);
      tile.pixels.resize(size_t(t.width) * size_t(t.height) * 4);
      CopyBlock(pixels, m_width, t.x, t.y, tile.pixels.data(), t.width, 0, 0, t.width, t.height, 4);
      if (labels) {
        tile.labels.resize(size_t(t.width) * size_t(t.height));
        CopyBlock(labels, m_width, t.x, t.y, tile.labels.data(), t.width, 0, 0, t.width, t.height, 1);
      }
      ++m_kept;
    }
}

void KeptTiles::KeepTilesOf(const KeptTiles& other, const uint8_t* pixels, const uint8_t* labels) {
  // Tile numbers stand for the same areas only when both sizes agree.
  if (other.m_width != m_width || other.m_height != m_height) return;
  for (size_t index = 0; index < other.m_tiles.size(); ++index)
    if (!other.m_tiles[index].pixels.empty()) Keep(TileArea(index), pixels, labels);
}

void KeptTiles::Read(PixelRect area, const uint8_t* imagePixels, const uint8_t* imageLabels, uint8_t* pixels, uint8_t* labels) const {
  if (area.empty()) return;
  // The image goes in first and kept tiles are laid over it. Nothing is clipped here, so `area`
  // must lie inside the image.
  CopyBlock(imagePixels, m_width, area.x, area.y, pixels, area.width, 0, 0, area.width, area.height, 4);
  if (labels) CopyBlock(imageLabels, m_width, area.x, area.y, labels, area.width, 0, 0, area.width, area.height, 1);
  if (m_tiles.empty()) return;
  for (int ty = area.y / kTile; ty <= (area.y + area.height - 1) / kTile; ++ty)
    for (int tx = area.x / kTile; tx <= (area.x + area.width - 1) / kTile; ++tx) {
      const size_t index = size_t(ty) * size_t(m_columns) + size_t(tx);
      const Tile& tile = m_tiles[index];
      if (tile.pixels.empty()) continue;
      const PixelRect t = TileArea(index);
      // The overlap of tile and area in image texels. For an area from x 30 to 40, tile column 1
      // gives 32 to 40, read from the tile's x 0 and written at x 2 of the output.
      const int x0 = std::max(t.x, area.x), y0 = std::max(t.y, area.y);
      const int x1 = std::min(t.x + t.width, area.x + area.width), y1 = std::min(t.y + t.height, area.y + area.height);
      CopyBlock(tile.pixels.data(), t.width, x0 - t.x, y0 - t.y, pixels, area.width, x0 - area.x, y0 - area.y, x1 - x0, y1 - y0, 4);
      if (labels && !tile.labels.empty())
        CopyBlock(tile.labels.data(), t.width, x0 - t.x, y0 - t.y, labels, area.width, x0 - area.x, y0 - area.y, x1 - x0, y1 - y0, 1);
    }
}

std::vector<TexelBlock> KeptTiles::Differences(const uint8_t* pixels, const uint8_t* labels) const {
  std::vector<TexelBlock> out;
  for (size_t index = 0; index < m_tiles.size(); ++index) {
    const Tile& tile = m_tiles[index];
    if (tile.pixels.empty()) continue;
    const PixelRect t = TileArea(index);
    const bool withLabels = labels && !tile.labels.empty();
    // Inside out at first, so the first differing texel sets the bounds and x1 stays -1 for an
    // unchanged tile. x1 and y1 are inclusive, hence the + 1 in the block's size.
    int x0 = t.width, y0 = t.height, x1 = -1, y1 = -1;
    for (int r = 0; r < t.height; ++r) {
      const size_t row = size_t(t.y + r) * size_t(m_width) + size_t(t.x);
      const uint8_t* now = pixels + row * 4;
      const uint8_t* was = tile.pixels.data() + size_t(r) * size_t(t.width) * 4;
      const uint8_t* nowLabels = withLabels ? labels + row : nullptr;
      const uint8_t* wasLabels = withLabels ? tile.labels.data() + size_t(r) * size_t(t.width) : nullptr;
      // Whole rows are compared first, so the texel loop runs only on rows that differ.
      if (std::memcmp(now, was, size_t(t.width) * 4) == 0 && (!withLabels || std::memcmp(nowLabels, wasLabels, size_t(t.width)) == 0))
        continue;
      y0 = std::min(y0, r), y1 = r;
      for (int i = 0; i < t.width; ++i)
        if (std::memcmp(now + size_t(i) * 4, was + size_t(i) * 4, 4) != 0 || (withLabels && nowLabels[i] != wasLabels[i])) {
          x0 = std::min(x0, i);
          x1 = std::max(x1, i);
        }
    }
    if (x1 < 0) continue;
    TexelBlock b;
    b.area = {t.x + x0, t.y + y0, x1 - x0 + 1, y1 - y0 + 1};
    b.pixels.resize(size_t(b.area.width) * size_t(b.area.height) * 4);
    CopyBlock(tile.pixels.data(), t.width, x0, y0, b.pixels.data(), b.area.width, 0, 0, b.area.width, b.area.height, 4);
    if (withLabels) {
      b.labels.resize(size_t(b.area.width) * size_t(b.area.height));
      CopyBlock(tile.labels.data(), t.width, x0, y0, b.labels.data(), b.area.width, 0, 0, b.area.width, b.area.height, 1);
    }
    out.push_back(std::move(b));
  }
  return out;
}

// The returned rectangle encloses all kept tiles, so it may also span tiles in between that were
// not written.
PixelRect KeptTiles::PutBack(uint8_t* pixels, uint8_t* labels) {
  int x0 = m_width, y0 = m_height, x1 = 0, y1 = 0;
  for (size_t index = 0; index < m_tiles.size(); ++index) {
    const Tile& tile = m_tiles[index];
    if (tile.pixels.empty()) continue;
    const PixelRect t = TileArea(index);
    CopyBlock(tile.pixels.data(), t.width, 0, 0, pixels, m_width, t.x, t.y, t.width, t.height, 4);
    if (labels && !tile.labels.empty()) CopyBlock(tile.labels.data(), t.width, 0, 0, labels, m_width, t.x, t.y, t.width, t.height, 1);
    x0 = std::min(x0, t.x), y0 = std::min(y0, t.y);
    x1 = std::max(x1, t.x + t.width), y1 = std::max(y1, t.y + t.height);
  }
  // Only after the loop, because this frees the tiles being copied from. The size stays, so Keep
  // can start afresh.
  Reset(m_width, m_height);
  if (x1 <= x0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace sp
