/*
 * Holds the fixed colour table and queues one job that exports it twice, as JSON and as a strip of
 * circles. In the JSON, colors and names are parallel arrays in table order.
 */
#include "palette.h"

#include <nlohmann/json.hpp>

#include "bake_steps.h"
#include "canvas.h"
#include "sdf.h"
#include "job_list.h"
#include "output_dir.h"
#include "png_writer.h"

namespace sp::bake {

const std::vector<PaletteColor>& Palette() {
  // Position matters: it is the index in both JSON arrays, and neverRequested counts the basics
  // from the front, so they must stay first.
  static const std::vector<PaletteColor> colors = {
      {"white", Rgb(0xFAFAF7)},  {"charcoal", Rgb(0x3C3A46)}, {"grey", Rgb(0xA3A6B4)},
      {"brown", Rgb(0x9A6A4F)},  {"red", Rgb(0xF5525C)},      {"orange", Rgb(0xFF9A3C)},
      {"yellow", Rgb(0xFFD93D)}, {"green", Rgb(0x6CD35E)},    {"mint", Rgb(0x3FD0C0)},
      {"blue", Rgb(0x4F95F5)},   {"purple", Rgb(0xA678F0)},   {"pink", Rgb(0xFF7EB6)},
  };
  return colors;
}

void AddPalette(JobList& jobs, OutputDir& out) {
  // The job runs later, inside JobList::Run, so out must outlive that call.
  jobs.Add("palette", [&out] {
    nlohmann::json colors = nlohmann::json::array();
    nlohmann::json names = nlohmann::json::array();
    for (const auto& c : Palette()) {
      // Rounded to 1/255 steps so the JSON reads the same as the swatch pixels.
      nlohmann::json rgba = nlohmann::json::array();
      for (int k = 0; k < 4; ++k) rgba.push_back(std::round(c.rgba[k] * 255.0f) / 255.0f);
      colors.push_back(rgba);
      names.push_back(c.name);
    }
    nlohmann::json doc = {{"colors", colors}, {"names", names}, {"neverRequested", 4}};
    out.Write("palette.json", doc.dump(1) + "\n");

    // A strip of swatches for looking at the palette.
    const int n = static_cast<int>(Palette().size());
    // Twelve colours give a strip of 768 x 64; a radius of 27 leaves 5 pixels between a swatch and
    // its cell's edge.
    Image strip(n * 64, 64);
    Canvas canvas(strip);
    for (int i = 0; i < n; ++i)
      canvas.Fill([&](glm::vec2 p) { return sdf::Circle(p, {i * 64 + 32.0f, 32.0f}, 27.0f); },
                  Solid{Palette()[i].rgba});
    WritePng(out, "textures/palette.png", strip);
  });
}

}  // namespace sp::bake
