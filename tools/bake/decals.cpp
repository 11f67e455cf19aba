// Decal images (projected onto goods), their small request pictures, and the two brush stamps.
#include <cmath>

#include "art_style.h"
#include "bake_steps.h"
#include "decal_art.h"
#include "job_list.h"
#include "output_dir.h"
#include "png_writer.h"

namespace sp::bake {

namespace {

using glm::vec2;
using glm::vec4;
using namespace style;
constexpr float kPi = 3.14159265f;

// A sticker: white border, dark outline, gradient fill and a gloss, around any shape.
template <class Shape>
void Sticker(Canvas& c, Shape shape, float s, vec4 top, vec4 bottom) {
  // `shape` returns a signed distance, negative inside, so subtracting grows the outline and
  // adding shrinks it. At s = 512 the border is about 18 pixels wide and the ink line about 6.
  const float border = s * 0.035f, line = s * 0.012f;
  // The layers are painted back to front, so their order matters. The shadow uses the grown
  // outline because it falls from the white border, not from the ink.
  c.Shadow([&](vec2 p) { return shape(p) - border; }, {0.0f, s * 0.012f}, s * 0.015f, vec4(0.2f, 0.1f, 0.3f, 0.3f));
  c.Fill([&](vec2 p) { return shape(p) - border; }, Solid{kWhite});
  c.Fill([&](vec2 p) { return shape(p); }, Solid{kInk});
  // The fill is inset by `line`, which leaves the ink below it visible as a ring.
  c.Fill([&](vec2 p) { return shape(p) + line; }, LinearGradient{{0.0f, s * 0.1f}, {0.0f, s * 0.9f}, top, bottom});
  // The gloss stays about 31 pixels inside the shape and ends at y = 215, so it covers only the
  // upper part.
  c.Fill([&](vec2 p) { return sdf::Intersect(shape(p) + s * 0.06f, p.y - s * 0.42f); }, Solid{vec4(1.0f, 1.0f, 1.0f, 0.3f)});
}

}  // namespace

// A position in this list is also the `index` of DrawDecal, so the names and the switch cases must
// keep the same order. The list is built on the first call and shared afterwards.
const std::vector<std::string>& DecalNames() {
  static const std::vector<std::string> names = {"star", "heart", "smiley", "lightning", "flower", "paw"};
  return names;
}

Image DrawDecal(int index, int size) {
  // Drawn at 512 and scaled, so every size shows the same picture.
  const float s = 512.0f;
  Image img(512, 512);
  Canvas c(img);
  const vec2 m(s * 0.5f, s * 0.5f);
  switch (index) {
    case 0: {
      const auto pts = sdf::StarPoints(m + vec2(0.0f, s * 0.03f), s * 0.36f, s * 0.18f, 5);
      // Taking s * 0.04 off the distance grows the star by about 20 pixels and rounds its points.
      Sticker(c, [&](vec2 p) { return sdf::Polygon(p, pts) - s * 0.04f; }, s, Rgb(0xFFE680), kSun);
      break;
    }
    case 1: {
      const auto pts = sdf::HeartPoints(m + vec2(0.0f, s * 0.02f), s * 0.36f);
      Sticker(c, [&](vec2 p) { return sdf::Polygon(p, pts) - s * 0.02f; }, s, Rgb(0xFF9AB5), Rgb(0xF0506E));
      break;
    }
    case 2: {
      Sticker(c, [&](vec2 p) { return sdf::Circle(p, m, s * 0.38f); }, s, Rgb(0xFFE680), kSun);
      // The face is drawn after Sticker, so the gloss does not wash over it. `sx` mirrors each
      // feature about the centre line.
      for (float sx : {-1.0f, 1.0f})
        c.Fill([&](vec2 p) { return sdf::Ellipse(p, m + vec2(sx * s * 0.13f, -s * 0.08f), vec2(s * 0.045f, s * 0.075f)); }, Solid{kInk});
      c.Fill([&](vec2 p) { return sdf::Arc(p, m + vec2(0.0f, s * 0.02f), s * 0.2f, 0.2f * kPi, 0.8f * kPi, s * 0.025f); }, Solid{kInk});
      for (float sx : {-1.0f, 1.0f})
        c.Fill([&](vec2 p) { return sdf::Ellipse(p, m + vec2(sx * s * 0.24f, s * 0.08f), vec2(s * 0.06f, s * 0.035f)); },
               Solid{vec4(1.0f, 0.5f, 0.55f, 0.6f)});
      break;
    }
    case 3: {
      // Corners are fractions of the canvas, going down the left side to the tip at 0.9 and back
      // up the right.
      const std::vector<vec2> bolt = {{s * 0.58f, s * 0.1f}, {s * 0.28f, s * 0.54f}, {s * 0.48f, s * 0.54f},
                                      {s * 0.38f, s * 0.9f}, {s * 0.74f, s * 0.42f}, {s * 0.53f, s * 0.42f}};
      Sticker(c, [&](vec2 p) { return sdf::Polygon(p, bolt) - s * 0.02f; }, s, Rgb(0xFFE066), Rgb(0xFF9A3C));
      break;
    }
    case 4: {
      auto flower = [&](vec2 p) {
        float d = 1e9f;
        for (int i = 0; i < 5; ++i) {
          // The first petal points straight up, as y grows downwards, and the others follow every
          // 72 degrees. Neighbouring centres are about 0.235 s apart, less than two radii (0.3 s),
          // so the petals overlap.
          const float a = -kPi * 0.5f + 2.0f * kPi * i / 5.0f;
          d = std::min(d, sdf::Circle(p, m + s * 0.2f * vec2(std::cos(a), std::sin(a)), s * 0.15f));
        }
        return sdf::SmoothUnion(d, sdf::Circle(p, m, s * 0.16f), s * 0.03f);
      };
      Sticker(c, flower, s, Rgb(0xFFB3CC), Rgb(0xFF6FA0));
      // The ink disc is 0.015 s larger than the yellow one drawn over it, which leaves an outline
      // of about 8 pixels.
      c.Fill([&](vec2 p) { return sdf::Circle(p, m, s * 0.105f); }, Solid{kInk});
      c.Fill([&](vec2 p) { return sdf::Circle(p, m, s * 0.09f); }, LinearGradient{m - s * 0.1f, m + s * 0.1f, Rgb(0xFFE680), kSunDark});
      break;
    }
    // Index 5 lands here, and so does any index without a case of its own.
    default: {
      auto paw = [&](vec2 p) {
        float d = sdf::Ellipse(p, m + vec2(0.0f, s * 0.12f), vec2(s * 0.19f, s * 0.16f));
        const vec2 toes[4] = {{-0.22f, -0.08f}, {-0.08f, -0.2f}, {0.08f, -0.2f}, {0.22f, -0.08f}};
        // The minimum joins pad and toes into one shape. Sticker then lays down every white border
        // before any ink, so the border of one toe cannot cover the outline of another.
        for (vec2 t : toes) d = std::min(d, sdf::Ellipse(p, m + t * s, vec2(s * 0.075f, s * 0.09f)));
        return d;
      };
      Sticker(c, paw, s, Rgb(0xC99A7A), Rgb(0x8E5F46));
      break;
    }
  }
  return size == 512 ? img : img.Resized(size, size);
}

void AddDecals(JobList& jobs, OutputDir& out) {
  for (int i = 0; i < static_cast<int>(DecalNames().size()); ++i) {
    // `i` is captured by value because the loop goes on changing it, while `out` must outlive the
    // job. The small picture is scaled from the big one, so the decal is drawn only once.
    jobs.Add("decal " + DecalNames()[i], [&out, i] {
      const Image big = DrawDecal(i, 512);
      WritePng(out, "textures/decals/" + DecalNames()[i] + ".png", big);
      WritePng(out, "sprites/decals/" + DecalNames()[i] + ".png", big.Resized(128, 128));
    });
  }
}

void AddBrushes(JobList& jobs, OutputDir& out) {
  jobs.Add("brushes", [&out] {
    // Spray: soft round falloff. Pen: hard round with a one-pixel edge. White; alpha is the stamp.
    Image spray(128, 128);
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        // The half pixel measures from pixel centres, which keeps the stamp symmetric. `r` is 1 at
        // the middle of each side and above 1 in the corners.
        const float r = glm::length(vec2(x + 0.5f - 64.0f, y + 0.5f - 64.0f)) / 64.0f;
        // At r = 0.5 this gives 0.368 * 0.996, about 0.37. The exponential alone would still be
        // 0.018 at the rim and leave a visible edge; the second factor takes it to zero there.
        const float a = r >= 1.0f ? 0.0f : std::exp(-r * r * 4.0f) * (1.0f - std::pow(r, 8.0f));
        // All four channels get the same value, which is white premultiplied by its alpha.
        spray.at(x, y) = vec4(a);
      }
    WritePng(out, "textures/brushes/spray.png", spray);
    Image pen(64, 64);
    Canvas c(pen);
    // A radius of 30 in a 64 pixel image leaves 2 pixels free on each side, so the soft edge is
    // not cut off.
    c.Fill([](vec2 p) { return sdf::Circle(p, {32.0f, 32.0f}, 30.0f); }, Solid{vec4(1.0f)});
    WritePng(out, "textures/brushes/pen.png", pen);
  });
}

}  // namespace sp::bake
