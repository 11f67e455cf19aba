#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

namespace sp::bake {

class OutputDir;

// Fixed zlib level and filter choice, so the same pixels always give the same bytes.
std::vector<uint8_t> EncodePng(const Image& image);
std::vector<uint8_t> EncodeJpeg(const Image& image, int quality);

// Sprites and decals: transparent pixels take the colour of their neighbours so filtering
// never pulls a dark fringe in.
void WritePng(OutputDir& out, const std::string& path, const Image& image);

}  // namespace sp::bake
