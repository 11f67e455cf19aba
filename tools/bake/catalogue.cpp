// The sample cross-promotion catalogue: one JSON file per store under jsons/, square icons
// (PNG and JPEG) under imgs/ and short portrait videos under videos/, all below catalogue/app/.
#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "art_style.h"
#include "bake_steps.h"
#include "job_list.h"
#include "output_dir.h"
#include "png_writer.h"
#include "text_renderer.h"
#include "video_encoder.h"

namespace sp::bake {

namespace {

using glm::vec2;
using glm::vec4;
using namespace style;
constexpr float kPi = 3.14159265f;
// Paths are joined by plain concatenation, so the closing slash is needed.
constexpr const char* kRoot = "catalogue/app/";

// ---- motifs, drawn around a centre at a size, animated by t (seconds) ----

void Bubbles(Canvas& c, vec2 m, float s, float t) {
  const vec4 colors[5] = {Rgb(0x7FDDBE), Rgb(0xFF9AB5), Rgb(0x8FC7FF), Rgb(0xFFE27A), Rgb(0xC7A6FF)};
  for (int i = 0; i < 9; ++i) {
    // Runs from 0 to 1 and wraps, taking the bubble from 0.55 s below the centre to 0.55 s above.
    // The three speeds repeat a rise about every 5.6, 4.8 and 4.2 seconds, which keeps the bubbles
    // out of step.
    const float phase = std::fmod(t * (0.18f + 0.03f * (i % 3)) + i * 0.137f, 1.0f);
    const vec2 p = m + vec2((std::fmod(i * 0.37f, 1.0f) - 0.5f) * s * 0.9f + std::sin(t * 2.0f + i) * s * 0.03f, (0.55f - phase * 1.1f) * s);
    const float r = s * (0.07f + 0.025f * (i % 4));
    c.Fill([&](vec2 q) { return sdf::Circle(q, p, r); }, Solid{Mix(colors[i % 5], kWhite, 0.15f)}, c.Around(p, vec2(r + 2)));
    // The absolute distance less a half width turns the disc into a ring, 0.012 s wide and centred
    // on its edge.
    c.Fill([&](vec2 q) { return std::fabs(sdf::Circle(q, p, r)) - s * 0.006f; }, Solid{vec4(1, 1, 1, 0.8f)}, c.Around(p, vec2(r + 4)));
    c.Fill([&](vec2 q) { return sdf::Circle(q, p + vec2(-r * 0.35f, -r * 0.35f), r * 0.22f); }, Solid{vec4(1, 1, 1, 0.85f)}, c.Around(p, vec2(r)));
  }
}

void Flower(Canvas& c, vec2 m, float s) {
  for (int i = 0; i < 6; ++i) {
    const float a = i * kPi / 3.0f;
    const vec2 p = m + s * 0.14f * vec2(std::cos(a), std::sin(a));
    c.Fill([&](vec2 q) { return sdf::Circle(q, p, s * 0.1f); }, Solid{Rgb(0xFF8FB1)}, c.Around(p, vec2(s * 0.12f)));
  }
  // Drawn last to cover the place where the petals meet.
  c.Fill([&](vec2 q) { return sdf::Circle(q, m, s * 0.1f); }, Solid{kSun}, c.Around(m, vec2(s * 0.12f)));
}

void CatFace(Canvas& c, vec2 m, float s, float blink) {
  const vec4 fur = Rgb(0xFFB35C), ink = kInk;
  // One distance function serves shadow, outline and fur, so the three always match.
  auto head = [&](vec2 q) {
    float d = sdf::Ellipse(q, m, vec2(s * 0.34f, s * 0.28f));
    for (float sx : {-1.0f, 1.0f})
      d = sdf::SmoothUnion(d, sdf::Polygon(q, {m + vec2(sx * 0.32f, -0.05f) * s, m + vec2(sx * 0.28f, -0.38f) * s, m + vec2(sx * 0.08f, -0.24f) * s}) - s * 0.02f, s * 0.03f);
    return d;
  };
  c.Shadow(head, {0.0f, s * 0.02f}, s * 0.02f, kShadow, c.Around(m, vec2(s * 0.5f)));
  c.Fill([&](vec2 q) { return head(q); }, Solid{ink}, c.Around(m, vec2(s * 0.5f)));
  // Adding to the distance shrinks the head by 0.015 s, and the ink fill beneath shows as an
  // outline of that width.
  c.Fill([&](vec2 q) { return head(q) + s * 0.015f; }, LinearGradient{m - vec2(0, s * 0.3f), m + vec2(0, s * 0.3f), Lighter(fur, 0.2f), fur}, c.Around(m, vec2(s * 0.5f)));
  for (float sx : {-1.0f, 1.0f}) {
    const vec2 e = m + vec2(sx * 0.13f, -0.02f) * s;
    // Blink goes from 0, open, to 1, shut. At s = 300 the half height falls from 18.5 to 2.3
    // pixels, so a shut eye remains as a thin line.
    c.Fill([&](vec2 q) { return sdf::Ellipse(q, e, vec2(s * 0.045f, s * 0.06f * (1.0f - 0.9f * blink) + 0.5f)); }, Solid{ink}, c.Around(e, vec2(s * 0.08f)));
    c.Fill([&](vec2 q) { return sdf::Ellipse(q, m + vec2(sx * 0.22f, 0.1f) * s, vec2(s * 0.05f, s * 0.03f)); }, Solid{vec4(1, 0.5f, 0.55f, 0.6f)}, c.Around(m, vec2(s * 0.4f)));
  }
  c.Fill([&](vec2 q) { return sdf::Polygon(q, {m + vec2(-0.03f, 0.05f) * s, m + vec2(0.03f, 0.05f) * s, m + vec2(0.0f, 0.085f) * s}) - s * 0.01f; },
         Solid{Rgb(0xFF7A8A)}, c.Around(m, vec2(s * 0.2f)));
}

void Candy(Canvas& c, vec2 p, float s, float spin, vec4 color) {
  const vec2 d(std::cos(spin), std::sin(spin)), n(-d.y, d.x);
  // The wrapper ends go first: their tips reach in to 0.3 s and are hidden by the body, whose
  // radius is 0.45 s.
  for (float sx : {-1.0f, 1.0f})
    c.Fill([&](vec2 q) { return sdf::Polygon(q, {p + sx * d * s * 0.9f + n * s * 0.5f, p + sx * d * s * 0.9f - n * s * 0.5f, p + sx * d * s * 0.3f}) - 1.0f; },
           Solid{Lighter(color, 0.3f)}, c.Around(p, vec2(s * 1.2f)));
  c.Fill([&](vec2 q) { return sdf::Circle(q, p, s * 0.45f); }, Solid{color}, c.Around(p, vec2(s)));
  c.Fill([&](vec2 q) { return sdf::Circle(q, p - vec2(s * 0.15f), s * 0.12f); }, Solid{vec4(1, 1, 1, 0.6f)}, c.Around(p, vec2(s)));
}

// Kept apart from RocketBody because it flickers, while the body can be drawn once and pasted.
// Draw it before the body: its top reaches up to about 0.25 s below the centre and the hull,
// ending at 0.3 s, covers that.
void RocketFlame(Canvas& c, vec2 m, float s, float flame) {
  const Bounds b = c.Around(m, vec2(s * 0.5f));
  const vec2 f = m + vec2(0.0f, s * 0.34f);
  c.Fill([&](vec2 q) { return sdf::Ellipse(q, f + vec2(0, s * 0.06f * flame), vec2(s * 0.08f, s * (0.1f + 0.05f * flame))); }, Solid{Rgb(0xFF9A3C)}, b);
  c.Fill([&](vec2 q) { return sdf::Ellipse(q, f + vec2(0, s * 0.03f), vec2(s * 0.045f, s * 0.07f)); }, Solid{Rgb(0xFFE27A)}, b);
}

void RocketBody(Canvas& c, vec2 m, float s) {
  auto fins = [&](vec2 q) {
    // The smaller of two distances joins the fins into one shape; subtracting 0.02 s rounds their
    // corners.
    return std::min(sdf::Polygon(q, {m + vec2(-0.12f, 0.08f) * s, m + vec2(-0.26f, 0.3f) * s, m + vec2(-0.1f, 0.26f) * s}),
                    sdf::Polygon(q, {m + vec2(0.12f, 0.08f) * s, m + vec2(0.26f, 0.3f) * s, m + vec2(0.1f, 0.26f) * s})) - s * 0.02f;
  };
  const Bounds b = c.Around(m, vec2(s * 0.5f));
  c.Fill(fins, Solid{kCoral}, b);
  c.Fill([&](vec2 q) { return sdf::Ellipse(q, m, vec2(s * 0.14f, s * 0.3f)); }, LinearGradient{m - vec2(s * 0.14f, 0), m + vec2(s * 0.14f, 0), kWhite, Rgb(0xD8D2E8)}, b);
  c.Fill([&](vec2 q) { return sdf::Circle(q, m - vec2(0, s * 0.06f), s * 0.075f); }, Solid{kInk}, b);
  c.Fill([&](vec2 q) { return sdf::Circle(q, m - vec2(0, s * 0.06f), s * 0.055f); }, Solid{kSky}, b);
  // The pup at the window: two ears and a nose.
  for (float sx : {-1.0f, 1.0f})
    c.Fill([&](vec2 q) { return sdf::Ellipse(q, m + vec2(sx * 0.035f, -0.1f) * s, vec2(s * 0.014f, s * 0.025f)); }, Solid{Rgb(0x8E5F46)}, b);
  c.Fill([&](vec2 q) { return sdf::Circle(q, m - vec2(0, s * 0.05f), s * 0.012f); }, Solid{kInk}, b);
}

// A motif part drawn once on its own transparent layer, for pasting into every video frame.
template <class Draw>
Image Layer(float s, Draw draw) {
  // The layer is a square of side s, so anything a motif draws further than s / 2 from its centre
  // is cut off.
  Image img(static_cast<int>(s), static_cast<int>(s));
  Canvas c(img);
  draw(c, vec2(s * 0.5f));
  return img;
}

void Paste(Canvas& c, const Image& layer, vec2 center) {
  // The position is rounded to whole pixels, so the layer is copied without resampling and its
  // motion goes in pixel steps.
  c.image().Over(layer, static_cast<int>(std::lround(center.x - layer.width * 0.5f)),
                 static_cast<int>(std::lround(center.y - layer.height * 0.5f)));
}

void Stars(Canvas& c, float w, float h, float t, int count) {
  for (int i = 0; i < count; ++i) {
    // Multiples of a fraction taken modulo 1 scatter the stars without a random source: stars 1
    // and 2 fall at 0.618 w and 0.236 w. Every frame gets the same stars, whatever order frames
    // are drawn in.
    const float x = std::fmod(i * 0.618f, 1.0f) * w;
    // Stars drift down at 40, 70 or 100 pixels a second by size, the larger the faster, and wrap
    // at the bottom.
    const float y = std::fmod(std::fmod(i * 0.377f, 1.0f) * h + t * (40.0f + (i % 3) * 30.0f), h);
    const float r = 2.0f + (i % 3) * 1.5f;
    const auto pts = sdf::StarPoints({x, y}, r * 2.2f, r, 4, t * (i % 2 ? 1.0f : -1.0f));
    c.Fill([&](vec2 q) { return sdf::Polygon(q, pts); }, Solid{vec4(1, 1, 0.85f, 0.9f)}, c.Around({x, y}, vec2(r * 3.0f)));
  }
}

void Sushi(Canvas& c, vec2 p, float s, vec4 topping) {
  const Bounds b = c.Around(p, vec2(s));
  // Rice and topping are each an ink box with a slightly smaller coloured box over it, which
  // leaves the outline. The topping comes second as it overlaps the rice.
  c.Fill([&](vec2 q) { return sdf::Box(q, p + vec2(0, s * 0.12f), vec2(s * 0.5f, s * 0.22f), s * 0.2f); }, Solid{kInk}, b);
  c.Fill([&](vec2 q) { return sdf::Box(q, p + vec2(0, s * 0.12f), vec2(s * 0.47f, s * 0.19f), s * 0.18f); }, Solid{kWhite}, b);
  c.Fill([&](vec2 q) { return sdf::Box(q, p - vec2(0, s * 0.1f), vec2(s * 0.55f, s * 0.14f), s * 0.14f); }, Solid{kInk}, b);
  c.Fill([&](vec2 q) { return sdf::Box(q, p - vec2(0, s * 0.1f), vec2(s * 0.52f, s * 0.11f), s * 0.11f); }, Solid{topping}, b);
  for (int i = -1; i <= 1; ++i)
    c.Fill([&](vec2 q) { return sdf::Segment(q, p + vec2(i * 0.2f - 0.05f, -0.17f) * s, p + vec2(i * 0.2f + 0.05f, -0.03f) * s, s * 0.015f); },
           Solid{vec4(1, 1, 1, 0.6f)}, b);
}

void Farm(Canvas& c, float w, float h, float t) {
  // The circle's centre lies below the picture, so only its cap shows as a hill, with the crest at
  // 1.35 h - 0.75 h = 0.6 h.
  c.Fill([&](vec2 q) { return sdf::Circle(q, {w * 0.5f, h * 1.35f}, h * 0.75f); }, LinearGradient{{0, h * 0.6f}, {0, h}, Rgb(0x8FE07A), Rgb(0x4FB85A)});
  const vec2 barn(w * 0.5f, h * 0.58f);
  const float s = w * 0.22f;
  c.Fill([&](vec2 q) { return sdf::Box(q, barn, vec2(s, s * 0.8f), s * 0.08f); }, Solid{kInk});
  c.Fill([&](vec2 q) { return sdf::Box(q, barn, vec2(s * 0.93f, s * 0.74f), s * 0.06f); }, Solid{Rgb(0xF26B5B)});
  c.Fill([&](vec2 q) { return sdf::Polygon(q, {barn + vec2(-1.15f, -0.7f) * s, barn + vec2(0.0f, -1.45f) * s, barn + vec2(1.15f, -0.7f) * s}) - s * 0.05f; }, Solid{kInk});
  // This roof is smaller than the ink one before it, and the rim left over is its outline.
  c.Fill([&](vec2 q) { return sdf::Polygon(q, {barn + vec2(-1.05f, -0.74f) * s, barn + vec2(0.0f, -1.36f) * s, barn + vec2(1.05f, -0.74f) * s}); }, Solid{Rgb(0xC9483E)});
  c.Fill([&](vec2 q) { return sdf::Box(q, barn + vec2(0, s * 0.35f), vec2(s * 0.3f, s * 0.4f), s * 0.04f); }, Solid{kCream});
  c.Fill([&](vec2 q) { return std::min(sdf::Segment(q, barn + vec2(-0.3f, -0.05f) * s, barn + vec2(0.3f, 0.75f) * s, s * 0.04f),
                                       sdf::Segment(q, barn + vec2(0.3f, -0.05f) * s, barn + vec2(-0.3f, 0.75f) * s, s * 0.04f)); },
         Solid{Rgb(0xC9483E)});
  const vec2 sun(w * 0.8f + std::sin(t) * 4.0f, h * 0.2f);
  c.Fill([&](vec2 q) { return sdf::Circle(q, sun, w * 0.09f); }, Solid{kSun});
}

void JellyCube(Canvas& c, vec2 m, float s, float squash) {
  // Width grows as height shrinks. With squash 1 the half sizes are 0.345 s and 0.255 s, with -1
  // they swap.
  const vec2 half(s * 0.3f * (1.0f + 0.15f * squash), s * 0.3f * (1.0f - 0.15f * squash));
  // Moves the centre so the bottom stays at 0.3 s below m however much the cube is squashed;
  // without this it would lift off its ground line.
  const vec2 at = m + vec2(0.0f, s * 0.3f - half.y);
  const Bounds b = c.Around(m, vec2(s * 0.6f));
  c.Fill([&](vec2 q) { return sdf::Box(q, at, half, s * 0.12f); }, Solid{kInk}, b);
  c.Fill([&](vec2 q) { return sdf::Box(q, at, half - s * 0.02f, s * 0.1f); }, LinearGradient{at - half, at + half, Rgb(0xD7B8FF), kGrape}, b);
  c.Fill([&](vec2 q) { return sdf::Ellipse(q, at + vec2(-0.15f, -0.17f) * s, vec2(s * 0.07f, s * 0.04f)); }, Solid{vec4(1, 1, 1, 0.7f)}, b);
  for (float sx : {-1.0f, 1.0f})
    c.Fill([&](vec2 q) { return sdf::Ellipse(q, at + vec2(sx * 0.1f, -0.02f) * s, vec2(s * 0.03f, s * 0.045f)); }, Solid{kInk}, b);
  c.Fill([&](vec2 q) { return sdf::Arc(q, at + vec2(0, 0.03f) * s, s * 0.06f, 0.15f * kPi, 0.85f * kPi, s * 0.012f); }, Solid{kInk}, b);
}

void SprayMark(Canvas& c, vec2 m, float s, float t) {
  // Our own icon: a spray can puffing paint splats.
  const vec4 splat[4] = {kPink, kSky, kSun, kMint};
  for (int i = 0; i < 4; ++i) {
    // Splats open one after another, 0.35 / 1.5 or about 0.23 seconds apart, and the last is full
    // size after about 1.37 seconds.
    const float grow = std::clamp(t * 1.5f - i * 0.35f, 0.0f, 1.0f);
    if (grow <= 0.0f) continue;
    const vec2 p = m + vec2(0.12f + 0.12f * (i % 2), -0.28f + 0.17f * i) * s;
    const float r = s * (0.08f + 0.02f * (i % 3)) * grow;
    c.Fill([&](vec2 q) {
             const vec2 d = q - p;
             const float a = std::atan2(d.y, d.x);
             // The sine gives the edge seven lobes, and adding i turns them differently on each
             // splat. A wavy radius is not a true distance, so the factor 0.9 softens its slope
             // for the edge ramp in Fill.
             return (glm::length(d) - r * (1.0f + 0.15f * std::sin(7.0f * a + i))) * 0.9f;
           },
           Solid{splat[i]}, c.Around(p, vec2(r * 1.4f)));
  }
  const vec2 can = m + vec2(-0.16f, 0.08f) * s;
  const Bounds b = c.Around(can, vec2(s * 0.4f));
  c.Fill([&](vec2 q) { return sdf::Box(q, can, vec2(s * 0.14f, s * 0.24f), s * 0.06f); }, Solid{kInk}, b);
  c.Fill([&](vec2 q) { return sdf::Box(q, can, vec2(s * 0.125f, s * 0.225f), s * 0.05f); }, LinearGradient{can - vec2(s * 0.14f, 0), can + vec2(s * 0.14f, 0), kCoral, kCoralDark}, b);
  c.Fill([&](vec2 q) { return sdf::Box(q, can + vec2(0, s * 0.02f), vec2(s * 0.125f, s * 0.06f), 0.0f); }, Solid{kCream}, b);
  c.Fill([&](vec2 q) { return sdf::Box(q, can - vec2(0, s * 0.29f), vec2(s * 0.06f, s * 0.05f), s * 0.02f); }, Solid{kInk}, b);
  c.Fill([&](vec2 q) { return sdf::Box(q, can - vec2(-s * 0.07f, s * 0.3f), vec2(s * 0.04f, s * 0.02f), s * 0.01f); }, Solid{kInk}, b);
}

struct Game {
  std::string key{};       // file name stem
  std::string title{};
  std::string androidId{};
  std::string iosId{};
  std::string icon{};      // path below app/, may carry a query string
  std::string video{};     // path below app/, empty for none
  bool nullVideo{false};   // write "videoURL": null instead of leaving it out
  vec4 top{1.0f}, bottom{1.0f};
  // Selects the case in DrawMotif; values without a case of their own draw the spray mark.
  // MakeLayers tests the same numbers for 1 and 2, so renumbering must change both.
  int motif{0};
};

std::vector<Game> Games() {
  return {
      {"bubble_garden", "Bubble Garden", "com.sprayshop.bubblegarden", "6450001001", "imgs/bubble_garden.png", "videos/bubble_garden.mp4", false, Rgb(0x9BF0D0), Rgb(0x3FBFA0), 0},
      {"candy_cat", "Candy Cat", "com.sprayshop.candycat", "6450001002", "imgs/candy_cat.jpg", "videos/candy_cat.mp4", false, Rgb(0xFFC3DA), Rgb(0xFF7EB6), 1},
      {"rocket_pup", "Rocket Pup", "com.sprayshop.rocketpup", "6450001003", "imgs/rocket_pup.png?v=2", "videos/rocket_pup.mp4", false, Rgb(0x6A7BE0), Rgb(0x2B3472), 2},
      {"sushi_stack", "Sushi Stack", "com.sprayshop.sushistack", "6450001004", "imgs/sushi_stack.png", "", false, Rgb(0xFFD59A), Rgb(0xFF9A5C), 3},
      {"tiny_farm", "Tiny Farm", "com.sprayshop.tinyfarm", "6450001005", "imgs/tiny_farm.jpg", "", true, Rgb(0xB8E6FF), Rgb(0x6FC3F5), 4},
      {"jelly_jump", "Jelly Jump", "com.sprayshop.jellyjump", "6450001006", "imgs/jelly_jump.png", "", false, Rgb(0xFFF1A8), Rgb(0xFFC93D), 5},
      // This game itself: its icon's name is the last segment of the package identifier.
      {"game", "Spray Shop", "com.sprayshop.game", "6450001000", "imgs/game.png", "videos/game.mp4", false, Rgb(0xFFE3EF), Rgb(0xFFB3D1), 6},
  };
}

// Heavy, unchanging parts of a motif, drawn once per video.
struct MotifLayers {
  Image cat{}, catBlink{}, rocket{};
};

// The size must equal the s later given to DrawMotif with these layers, since Paste does not
// scale. Motifs other than 1 and 2 leave all the images empty, and DrawMotif does not touch them
// then.
MotifLayers MakeLayers(const Game& g, float s) {
  MotifLayers l;
  if (g.motif == 1) {
    l.cat = Layer(s, [&](Canvas& c, vec2 m) { CatFace(c, m, s, 0.0f); });
    l.catBlink = Layer(s, [&](Canvas& c, vec2 m) { CatFace(c, m, s, 1.0f); });
  }
  if (g.motif == 2) l.rocket = Layer(s, [&](Canvas& c, vec2 m) { RocketBody(c, m, s); });
  return l;
}

// Draws the motif for time t centred in a w by h area. The picture depends on the arguments alone,
// with nothing carried over between frames. Without layers the cat and the rocket are drawn
// directly, as Icon needs at its own size.
void DrawMotif(Canvas& c, const Game& g, float w, float h, float t, float s, const MotifLayers* layers = nullptr) {
  const vec2 m(w * 0.5f, h * 0.5f);
  switch (g.motif) {
    case 0: Bubbles(c, m, s, t); Flower(c, m + vec2(0, s * 0.18f), s * 0.7f); break;
    case 1:
      for (int i = 0; i < 5; ++i) {
        const vec4 colors[3] = {kSky, kSun, kMint};
        // Each candy falls in its own column, at 60 to 120 pixels a second, and returns to the top
        // after h.
        const vec2 p(w * (0.15f + 0.18f * i), std::fmod(h * 0.1f + t * (60.0f + i * 15.0f) + i * 97.0f, h));
        Candy(c, p, s * 0.07f, t * 2.0f + i, colors[i % 3]);
      }
      {
        // Since y grows downwards, the negative factor makes the cat hop up, by 15 pixels at s =
        // 300, and land about every 1.05 seconds.
        const vec2 at = m + vec2(0, std::fabs(std::sin(t * 3.0f)) * -s * 0.05f);
        // Eyes are shut for the last 0.15 seconds of every two.
        const bool blink = std::fmod(t, 2.0f) > 1.85f;
        if (layers) Paste(c, blink ? layers->catBlink : layers->cat, at);
        else CatFace(c, at, s, blink ? 1.0f : 0.0f);
      }
      break;
    case 2: {
      Stars(c, w, h, t, 18);
      const vec2 at = m + vec2(std::sin(t * 2.0f) * s * 0.05f, 0);
      RocketFlame(c, at, s, 0.5f + 0.5f * std::sin(t * 25.0f));
      if (layers) Paste(c, layers->rocket, at);
      else RocketBody(c, at, s);
      break;
    }
    case 3:
      for (int i = 0; i < 3; ++i) {
        // Pieces start at 0, 0.42 and 0.83 seconds and each takes 0.83 to land, so the stack is
        // complete after about 1.67 seconds.
        const float drop = std::clamp(t * 1.2f - i * 0.5f, 0.0f, 1.0f);
        const vec4 tops[3] = {Rgb(0xFF8A65), Rgb(0xFFD166), Rgb(0x7FDDBE)};
        // At drop 0 a piece sits a full h above its place. The lowest piece has index 0, so it
        // lands first and is drawn beneath the others.
        Sushi(c, m + vec2(0.0f, s * (0.22f - 0.2f * i) - (1.0f - drop) * h), s * 0.6f, tops[i]);
      }
      break;
    case 4: Farm(c, w, h, t); break;
    case 5: JellyCube(c, m, s, std::sin(t * 5.0f)); break;
    default: SprayMark(c, m, s, t); break;
  }
}

Image Icon(const Game& g) {
  Image img(300, 300);
  Canvas c(img);
  // A constant distance of -1 counts as inside everywhere, so the gradient covers the whole image.
  c.Fill([](vec2) { return -1.0f; }, LinearGradient{{0, 0}, {0, 300}, g.top, g.bottom});
  c.Fill([](vec2 p) { return sdf::Circle(p, {80.0f, 60.0f}, 120.0f); }, Solid{vec4(1, 1, 1, 0.15f)});
  DrawMotif(c, g, 300.0f, 300.0f, 3.0f, 260.0f);  // a moment when every motif has settled
  return img;
}

// A frame is worked out from its index alone, so any single frame can be drawn by itself, as the
// preview does.
Image VideoFrame(const Game& g, int i, int fps, const MotifLayers& layers) {
  const float t = static_cast<float>(i) / fps;
  Image img(360, 640);
  Canvas c(img);
  c.Fill([](vec2) { return -1.0f; }, LinearGradient{{0, 0}, {0, 640}, g.top, g.bottom});
  // The height given is 560 of the 640 pixels, which centres the motif higher up and leaves room
  // for the banner.
  DrawMotif(c, g, 360.0f, 560.0f, t, 300.0f, &layers);
  // A name banner that slides in, and a pulsing call to play.
  const float in = std::clamp(t * 2.0f, 0.0f, 1.0f);
  // The banner rises from y = 680, almost wholly below the picture, to 560 during the first half
  // second.
  const vec2 bc(180.0f, 560.0f + (1.0f - in) * 120.0f);
  c.Shadow([&](vec2 p) { return sdf::Box(p, bc, {150.0f, 46.0f}, 46.0f); }, {0, 6}, 8.0f, kShadow);
  c.Fill([&](vec2 p) { return sdf::Box(p, bc, {150.0f, 46.0f}, 46.0f); }, Solid{kWhite});
  LabelStyle s;
  // Only shrinks: a title 325 pixels wide gets 260 / 325 = 0.8, a short one stays at 1. The inner
  // maximum avoids dividing by zero for an empty title.
  const float fit = std::min(1.0f, 260.0f / std::max(1.0f, Font().Width(g.title, 44.0f, 1.6f)));
  // The pulse adds at most 4 percent, so a title fitted to 260 pixels reaches about 270 and stays
  // within the 300 pixel banner.
  s.size = 44.0f * fit * (1.0f + 0.04f * std::sin(t * 6.0f));
  s.bold = 1.6f;
  s.top = s.bottom = kInk;
  Font().Draw(c, g.title, bc, s);
  return img;
}

// Only the identifier depends on the platform; the order and the rest of each entry are the same
// in every store's list.
nlohmann::json Catalogue(bool ios) {
  nlohmann::json list = nlohmann::json::array();
  for (const Game& g : Games()) {
    nlohmann::json e = {{"id", ios ? g.iosId : g.androidId}, {"imgURL", g.icon}};
    // Gives three forms: a path, an explicit null, or no key at all when the video is empty and
    // nullVideo is false.
    if (!g.video.empty()) e["videoURL"] = g.video;
    else if (g.nullVideo) e["videoURL"] = nullptr;
    list.push_back(e);
  }
  return {{"updated", 3}, {"moreGamesList", list}};
}

// Without a question mark find returns npos and the whole path is kept; imgs/rocket_pup.png?v=2
// becomes imgs/rocket_pup.png.
std::string StripQuery(const std::string& path) { return path.substr(0, path.find('?')); }

}  // namespace

void AddCatalogue(JobList& jobs, OutputDir& out) {
  jobs.Add("catalogue json", [&out] {
    // Only ios gets the iOS identifiers; the other five files come out identical.
    for (const char* platform : {"ios", "android", "transsion", "amazon", "huawei", "onestore"})
      out.Write(std::string(kRoot) + "jsons/" + platform + ".json", Catalogue(std::string(platform) == "ios").dump(2) + "\n");
  });
  for (const Game& g : Games()) {
    // The job copies g, as the list it belongs to is a temporary that ends with the loop.
    jobs.Add("icon " + g.key, [&out, g] {
      const Image icon = Icon(g);
      const std::string path = std::string(kRoot) + StripQuery(g.icon);
      // Tests the path with the query removed, as a query would hide the extension. JPEG holds no
      // transparency, which costs nothing here because the icon's background fills every pixel.
      if (path.ends_with(".jpg")) out.Write(path, EncodeJpeg(icon, 90));
      else WritePng(out, path, icon);
    });
    // Games without a video still get their icon, so this check must stay after that job.
    if (g.video.empty()) continue;
    jobs.Add("video " + g.key, [&out, g] {
      const int fps = 30;
      // Built once before encoding and then only read, at the same 300 that VideoFrame passes as
      // the motif size.
      const MotifLayers layers = MakeLayers(g, 300.0f);
      // Four seconds, 120 frames. The width and height must match the image that VideoFrame
      // returns.
      out.Write(std::string(kRoot) + g.video, EncodeMp4(360, 640, fps, 4 * fps, [&](int i) { return VideoFrame(g, i, fps, layers); }));
      // Frame 60 is two seconds in, when the banner is in place and the splats are fully open.
      if (Preview()) WritePng(out, "preview/video_" + g.key + ".png", VideoFrame(g, 60, fps, layers));
    });
  }
}

}  // namespace sp::bake
