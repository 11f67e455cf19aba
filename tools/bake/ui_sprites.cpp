// UI sprites: buttons, item frames, lock markers, stars, coins, sound toggle, title logos,
// loading bar, reward meter, the spray can and pen, droplets and tip panels.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <string>

#include "art_style.h"
#include "bake_steps.h"
#include "job_list.h"
#include "output_dir.h"
#include "png_writer.h"
#include "text_renderer.h"

namespace sp::bake {

namespace {

using glm::vec2;
using glm::vec4;
using namespace style;
// Angles below are in radians from +x. Since y grows downward in these images, a rising angle
// turns clockwise on screen, and pi to 2 pi is the upper half of a circle.
constexpr float kPi = 3.14159265f;

// ---- icons (white glyphs drawn on the buttons) ----

float ChevronIcon(vec2 p, vec2 c, float s, float dir) {
  // Icon functions return a signed distance in pixels, negative inside, for a glyph of nominal
  // size s around c. Multiplying x by dir mirrors the chevron: with s = 120 and dir = 1 the tip
  // lies 24 px right of c and the arm ends 26.4 px left, so it points right.
  const vec2 a = c + vec2(-0.22f * dir, -0.36f) * s, m = c + vec2(0.20f * dir, 0.0f) * s,
             b = c + vec2(-0.22f * dir, 0.36f) * s;
  return sdf::Union(sdf::Segment(p, a, m, 0.11f * s), sdf::Segment(p, m, b, 0.11f * s));
}

float ResetIcon(vec2 p, vec2 c, float s) {
  // The arc runs from -63 to 225 degrees, which leaves a gap of 72 degrees at the upper right for
  // the arrow head.
  const float r = 0.36f * s;
  const float arc = sdf::Arc(p, c, r, -0.35f * kPi, 1.25f * kPi, 0.085f * s);
  // Arrow head at the arc's start, pointing along the turn.
  const float a0 = -0.35f * kPi;
  // This point is the start of the arc, where the wide base of the head sits. The head's apex lies
  // 0.30 s further back against the tangent, inside the gap, so the arrow reads as turning
  // counterclockwise.
  const vec2 tip = c + r * vec2(std::cos(a0), std::sin(a0));
  const vec2 tangent(-std::sin(a0), std::cos(a0)), normal(std::cos(a0), std::sin(a0));
  const float head = sdf::Polygon(p, {tip - tangent * 0.02f * s + normal * 0.23f * s,
                                      tip - tangent * 0.02f * s - normal * 0.23f * s, tip - tangent * 0.30f * s}) -
                     0.03f * s;
  return sdf::Union(arc, head);
}

float GearIcon(vec2 p, vec2 c, float s) {
  const vec2 q = p - c;
  const float a = std::atan2(q.y, q.x);
  // cos(8a) gives eight teeth, and tanh squares the wave off into flat tops and valleys. The outer
  // radius swings between about 0.30 s and 0.40 s, or 36 and 48 px at s = 120.
  const float teeth = 0.5f + 0.5f * std::tanh(4.0f * std::cos(8.0f * a));
  const float outer = (0.30f + 0.10f * teeth) * s;
  // The radius changes with the angle, so the plain radial difference overstates the distance on
  // the tooth flanks; the factor 0.8 tones it down.
  const float body = (glm::length(q) - outer) * 0.8f;
  return sdf::Subtract(body, sdf::Circle(p, c, 0.14f * s));
}

float BackIcon(vec2 p, vec2 c, float s) {
  // A U-turn arrow: arc on the right, shaft to the left, head pointing left.
  const float w = 0.085f * s;
  // The arc's ends have to meet the two straight strokes: 0.04 - 0.22 = -0.18 and 0.04 + 0.22 =
  // 0.26 are the heights used for the top and bottom segments. Change the centre or the radius and
  // those heights must follow, or the strokes tilt.
  const vec2 ac = c + vec2(0.08f, 0.04f) * s;
  const float r = 0.22f * s;
  const float arc = sdf::Arc(p, ac, r, -0.5f * kPi, 0.5f * kPi, w);
  const float top = sdf::Segment(p, ac + vec2(0.0f, -r), c + vec2(-0.22f, -0.18f) * s, w);
  const float bottom = sdf::Segment(p, ac + vec2(0.0f, r), c + vec2(-0.12f, 0.26f) * s, w);
  const vec2 tip = c + vec2(-0.42f, -0.18f) * s;
  // The base of the head is at x = -0.42 + 0.24 = -0.18, past the shaft's end at -0.22, so the
  // overlap hides the joint. Subtracting 0.03 s grows the triangle and rounds its corners.
  const float head = sdf::Polygon(p, {tip, tip + vec2(0.24f, -0.22f) * s, tip + vec2(0.24f, 0.22f) * s}) - 0.03f * s;
  return sdf::Union(sdf::Union(arc, top), sdf::Union(bottom, head));
}

float CloseIcon(vec2 p, vec2 c, float s) {
  const float d = 0.26f * s, w = 0.1f * s;
  return sdf::Union(sdf::Segment(p, c + vec2(-d, -d), c + vec2(d, d), w),
                    sdf::Segment(p, c + vec2(d, -d), c + vec2(-d, d), w));
}

float PlayTriangle(vec2 p, vec2 c, float s) {
  return sdf::Polygon(p, {c + vec2(-0.28f, -0.34f) * s, c + vec2(0.36f, 0.0f) * s, c + vec2(-0.28f, 0.34f) * s}) -
         0.06f * s;
}

float VideoIcon(vec2 p, vec2 c, float s) {
  const float body = sdf::Box(p, c + vec2(-0.10f, 0.0f) * s, vec2(0.27f, 0.21f) * s, 0.08f * s);
  const float lens = sdf::Polygon(p, {c + vec2(0.16f, -0.02f) * s, c + vec2(0.42f, -0.2f) * s,
                                      c + vec2(0.42f, 0.2f) * s, c + vec2(0.16f, 0.02f) * s}) - 0.04f * s;
  // Draws the play triangle at 1/2.6 of its size by scaling the point up around the body's centre.
  // The result is divided by 2.6 again so that it is still a distance in pixels and can be
  // combined with the other shapes. The -0.10 offset must match the body's.
  const float hole = PlayTriangle((p - c - vec2(-0.10f, 0.0f) * s) * 2.6f + c, c, s) / 2.6f;
  return sdf::Subtract(sdf::Union(body, lens), hole);
}

float SpeakerIcon(vec2 p, vec2 c, float s) {
  const float box = sdf::Box(p, c + vec2(-0.24f, 0.0f) * s, vec2(0.09f, 0.12f) * s, 0.03f * s);
  const float cone = sdf::Polygon(p, {c + vec2(-0.22f, -0.1f) * s, c + vec2(0.02f, -0.3f) * s,
                                      c + vec2(0.02f, 0.3f) * s, c + vec2(-0.22f, 0.1f) * s}) - 0.03f * s;
  return sdf::Union(box, cone);
}

// Takes a callable from point to distance. The shadow goes down first so the flat icon covers its
// middle and leaves a soft edge showing below.
template <class Icon>
void DrawIcon(Canvas& c, Icon icon, vec4 color = kWhite) {
  c.Shadow(icon, {0.0f, 4.0f}, 3.0f, vec4(0.1f, 0.05f, 0.2f, 0.25f));
  c.Fill(icon, Solid{color});
}

// The disc sits 5 px above the middle, which leaves more room below it. At size 200 the centre is
// (100, 95) and the radius 84, so 11 px stay free at the top and 21 px at the bottom.
Image RoundButton(Tone tone, int size = 200) {
  Image img(size, size);
  Canvas c(img);
  const vec2 center(size * 0.5f, size * 0.5f - 5.0f);
  const float r = size * 0.5f - 16.0f;
  // Adding lift to p.y moves the shape up by that amount, which lets the base draw the same
  // outline at several heights.
  ChunkyBase(c, [&](vec2 p, float lift) { return sdf::Circle(p + vec2(0.0f, lift), center, r); },
             center - r, center + r, tone);
  return img;
}

// Repeats the centre computed in RoundButton, so the two must change together. Callers that rely
// on the default size get the right spot just for 200 px buttons.
vec2 ButtonCenter(int size = 200) { return {size * 0.5f, size * 0.5f - 5.0f}; }

Image WideButton(Tone tone, int w, int h) {
  Image img(w, h);
  Canvas c(img);
  const vec2 center(w * 0.5f, h * 0.5f - 5.0f);
  const vec2 half(w * 0.5f - 16.0f, h * 0.5f - 20.0f);
  // A corner radius equal to the half height makes the ends full semicircles. For 480 x 180 the
  // half size is 224 x 70.
  ChunkyBase(c, [&](vec2 p, float lift) { return sdf::Box(p + vec2(0.0f, lift), center, half, half.y); },
             center - half, center + half, tone);
  return img;
}

// ---- coins and stars ----

void DrawCoin(Canvas& c, vec2 center, float r, bool shadow = true) {
  // The coin is built from back to front: shadow, a dark disc lowered by 0.08 r that shows as the
  // rim, the face, a ring, the star and a highlight. Sizes are fractions of r, so the coin scales
  // as a whole.
  if (shadow) c.Shadow([&](vec2 p) { return sdf::Circle(p, center, r); }, {0.0f, r * 0.08f}, r * 0.1f, kShadow);
  c.Fill([&](vec2 p) { return sdf::Circle(p, center + vec2(0.0f, r * 0.08f), r); }, Solid{kSunDark});
  c.Fill([&](vec2 p) { return sdf::Circle(p, center, r); },
         LinearGradient{center - vec2(0.0f, r), center + vec2(0.0f, r), Rgb(0xFFE27A), kSun});
  c.Fill([&](vec2 p) { return std::fabs(sdf::Circle(p, center, r * 0.74f)) - r * 0.05f; },
         Solid{Darker(kSun, 0.12f)});
  // An embossed star in the middle.
  const auto star = sdf::StarPoints(center, r * 0.46f, r * 0.22f, 5);
  c.Fill([&](vec2 p) { return sdf::Polygon(p, star) - r * 0.04f; }, Solid{kSunDark}, c.Around(center, vec2(r)));
  // The same star again in a pale tone, 0.04 r higher; the sliver of dark star left below it makes
  // the relief.
  const auto starTop = sdf::StarPoints(center - vec2(0.0f, r * 0.04f), r * 0.46f, r * 0.22f, 5);
  c.Fill([&](vec2 p) { return sdf::Polygon(p, starTop) - r * 0.04f; }, Solid{Rgb(0xFFF0B0)}, c.Around(center, vec2(r)));
  c.Fill([&](vec2 p) { return sdf::Ellipse(p, center + vec2(-r * 0.42f, -r * 0.5f), vec2(r * 0.16f, r * 0.1f)); },
         Solid{vec4(1.0f, 1.0f, 1.0f, 0.6f)});
}

Image Star(bool lit, int size = 180) {
  Image img(size, size);
  Canvas c(img);
  const vec2 center(size * 0.5f, size * 0.52f);
  const float outer = size * 0.44f, inner = size * 0.22f, round = size * 0.05f;
  // The star is built smaller by the rounding and grown back by it in shape. At size 180 the tips
  // start at 79.2 - 9 = 70.2 px and end, rounded, at 79.2.
  const auto pts = sdf::StarPoints(center, outer - round, inner - round * 0.4f, 5);
  auto shape = [&](vec2 p) { return sdf::Polygon(p, pts) - round; };
  const vec4 face = lit ? kSun : Rgb(0xD9D3E3), rim = lit ? kSunDark : Rgb(0xB3A9C4);
  c.Shadow(shape, {0.0f, 7.0f}, 7.0f, kShadow);
  c.Fill([&](vec2 p) { return shape(p - vec2(0.0f, 7.0f)); }, Solid{rim});
  c.Fill(shape, LinearGradient{center - vec2(0.0f, outer), center + vec2(0.0f, outer), Lighter(face, 0.35f), face});
  // A shine on the upper part: 0.06 of the size inside the edge, and above a line just over the
  // centre. At size 180 that means 10.8 px in and y below 90.
  c.Fill([&](vec2 p) { return sdf::Intersect(shape(p) + size * 0.06f, p.y - center.y + size * 0.02f); },
         Solid{vec4(1.0f, 1.0f, 1.0f, lit ? 0.35f : 0.25f)});
  return img;
}

// ---- item frames and lock markers ----

Image ItemFrame() {
  Image img(220, 220);
  Canvas c(img);
  // LockMarker dims the same box on the same 220 px canvas, so the two must stay equal for the
  // overlay to cover the frame exactly.
  auto box = [&](vec2 p) { return sdf::Box(p, {110.0f, 106.0f}, {94.0f, 94.0f}, 30.0f); };
  c.Shadow(box, {0.0f, 6.0f}, 8.0f, kShadow);
  c.Fill(box, Solid{kWhite});
  c.Fill([&](vec2 p) { return std::fabs(sdf::Box(p, {110.0f, 106.0f}, {84.0f, 84.0f}, 22.0f)) - 2.0f; },
         Solid{Rgb(0xEDE6F5)});
  return img;
}

Image ItemHighlight() {
  Image img(220, 220);
  Canvas c(img);
  // The absolute value turns the box edge into a band 14 px wide, 89 to 103 px from the centre. It
  // therefore straddles the frame's edge at 94 px when the two sprites are stacked.
  auto ring = [&](vec2 p) { return std::fabs(sdf::Box(p, {110.0f, 106.0f}, {96.0f, 96.0f}, 32.0f)) - 7.0f; };
  c.Shadow(ring, {0.0f, 0.0f}, 7.0f, vec4(0.38f, 0.71f, 0.97f, 0.7f));
  c.Fill(ring, LinearGradient{{0.0f, 10.0f}, {0.0f, 210.0f}, Rgb(0x8FD0FF), kSkyDark});
  // A small tick badge in the corner says "chosen" even for colour-blind players.
  const vec2 bc(186.0f, 36.0f);
  c.Fill([&](vec2 p) { return sdf::Circle(p, bc, 26.0f); }, Solid{kSkyDark});
  c.Fill([&](vec2 p) {
           return sdf::Union(sdf::Segment(p, bc + vec2(-11.0f, 1.0f), bc + vec2(-3.0f, 9.0f), 4.5f),
                             sdf::Segment(p, bc + vec2(-3.0f, 9.0f), bc + vec2(12.0f, -8.0f), 4.5f));
         },
         Solid{kWhite});
  return img;
}

Image ColorSwatch() {
  // A round paint blob, white so the list can tint it with the item's colour.
  Image img(160, 160);
  Canvas c(img);
  auto blob = [&](vec2 p) {
    const vec2 q = p - vec2(80.0f, 80.0f);
    const float a = std::atan2(q.y, q.x);
    // Two waves of five and nine lobes make the edge uneven. The radius stays between 52 and 64
    // px, so the blob keeps clear of the 160 px image's border.
    const float r = 58.0f + 4.0f * std::sin(5.0f * a + 0.6f) + 2.0f * std::sin(9.0f * a);
    return (glm::length(q) - r) * 0.9f;
  };
  c.Fill(blob, Solid{kWhite});
  c.Fill([&](vec2 p) { return sdf::Ellipse(p, {58.0f, 54.0f}, {16.0f, 10.0f}); }, Solid{vec4(1.0f)});
  // A faint dark line along the edge, 3 px wide; being black, it stays dark under a multiplying
  // tint.
  c.Fill([&](vec2 p) { return std::fabs(blob(p)) - 1.5f; }, Solid{vec4(0.0f, 0.0f, 0.0f, 0.12f)});
  return img;
}

Image LockMarker(int price) {
  Image img(220, 220);
  Canvas c(img);
  // Dim the item under it, then a padlock with a price tag.
  c.Fill([&](vec2 p) { return sdf::Box(p, {110.0f, 106.0f}, {94.0f, 94.0f}, 30.0f); },
         Solid{vec4(0.25f, 0.18f, 0.35f, 0.45f)});
  const vec2 lc(110.0f, 84.0f);
  // Half a ring for the top of the shackle; the straight sides continue from its ends at x = -24
  // and 24. They run down to lc.y + 8 while the body starts at lc.y - 4, so the body has to be
  // drawn later to hide their ends.
  auto shackle = [&](vec2 p) { return sdf::Arc(p, lc + vec2(0.0f, -8.0f), 24.0f, kPi, 2.0f * kPi, 7.0f); };
  auto shackleSides = [&](vec2 p) {
    return sdf::Union(sdf::Segment(p, lc + vec2(-24.0f, -8.0f), lc + vec2(-24.0f, 8.0f), 7.0f),
                      sdf::Segment(p, lc + vec2(24.0f, -8.0f), lc + vec2(24.0f, 8.0f), 7.0f));
  };
  auto body = [&](vec2 p) { return sdf::Box(p, lc + vec2(0.0f, 24.0f), {38.0f, 28.0f}, 10.0f); };
  c.Shadow(body, {0.0f, 5.0f}, 6.0f, kShadow);
  c.Fill([&](vec2 p) { return sdf::Union(shackle(p), shackleSides(p)); }, Solid{Rgb(0xC9C2D6)});
  c.Fill([&](vec2 p) { return body(p - vec2(0.0f, 5.0f)); }, Solid{kSunDark});
  // The gradient ends at the body's bottom edge, 24 + 28 = 52 px below lc.
  c.Fill(body, LinearGradient{lc, lc + vec2(0.0f, 52.0f), Rgb(0xFFE27A), kSun});
  c.Fill([&](vec2 p) {
           return sdf::Union(sdf::Circle(p, lc + vec2(0.0f, 19.0f), 7.0f),
                             sdf::Segment(p, lc + vec2(0.0f, 20.0f), lc + vec2(0.0f, 33.0f), 3.5f));
         },
         Solid{kSunDark});
  // Price tag: pill with a coin and the number.
  const vec2 tc(110.0f, 170.0f);
  auto tag = [&](vec2 p) { return sdf::Box(p, tc, {78.0f, 26.0f}, 26.0f); };
  c.Shadow(tag, {0.0f, 4.0f}, 5.0f, kShadow);
  c.Fill(tag, Solid{kCream});
  // The coin takes the left end of the pill, from x = 41 to 79, and the number is centred 16 px
  // right of the middle to balance it. The tag has a shadow already, so the coin goes without.
  DrawCoin(c, tc + vec2(-50.0f, 0.0f), 19.0f, false);
  LabelStyle s;
  s.size = 40.0f;
  s.bold = 1.6f;
  s.top = s.bottom = kInk;
  Font().Draw(c, std::to_string(price), tc + vec2(16.0f, 0.0f), s);
  return img;
}

// ---- counters, toggles, bars ----

Image CoinCounter() {
  Image img(360, 120);
  Canvas c(img);
  // The pill starts at x = 32 while the coin covers 8 to 104, so the coin overhangs the left end
  // and must be drawn after it. The fill is translucent and lets the scene show through.
  auto pill = [&](vec2 p) { return sdf::Box(p, {190.0f, 62.0f}, {158.0f, 40.0f}, 40.0f); };
  c.Shadow(pill, {0.0f, 5.0f}, 7.0f, kShadow);
  c.Fill(pill, Solid{vec4(0.29f, 0.23f, 0.36f, 0.72f)});
  c.Fill([&](vec2 p) { return std::fabs(pill(p)) - 2.0f; }, Solid{vec4(1.0f, 1.0f, 1.0f, 0.35f)});
  DrawCoin(c, {56.0f, 60.0f}, 48.0f);
  return img;
}

Image SoundToggle(bool on) {
  Image img = RoundButton(on ? kBlue : Tone{Rgb(0xB9B1C9), Rgb(0x8E84A3)});
  Canvas c(img);
  const vec2 ic = ButtonCenter();
  const float s = 120.0f;
  // Waves or cross are joined to the speaker into one distance, so a single shadow and a single
  // fill cover the whole icon. The two arcs open 50.4 degrees either way, with radii of 19.2 and
  // 36 px.
  DrawIcon(c, [&](vec2 p) {
    float d = SpeakerIcon(p, ic, s);
    if (on) {
      d = sdf::Union(d, sdf::Arc(p, ic + vec2(0.02f, 0.0f) * s, 0.16f * s, -0.28f * kPi, 0.28f * kPi, 0.045f * s));
      d = sdf::Union(d, sdf::Arc(p, ic + vec2(0.02f, 0.0f) * s, 0.3f * s, -0.28f * kPi, 0.28f * kPi, 0.045f * s));
    } else {
      d = sdf::Union(d, sdf::Segment(p, ic + vec2(0.14f, -0.13f) * s, ic + vec2(0.38f, 0.13f) * s, 0.05f * s));
      d = sdf::Union(d, sdf::Segment(p, ic + vec2(0.38f, -0.13f) * s, ic + vec2(0.14f, 0.13f) * s, 0.05f * s));
    }
    return d;
  });
  return img;
}

Image Logo(const std::string& text, float size, const std::string& subtitle) {
  Image img(960, 420);
  Canvas c(img);
  // A paint splash behind the words.
  auto splash = [&](vec2 p) {
    // Dividing y by 0.42 squeezes a wavy circle into an ellipse, about 450 px by 189 px in half
    // size. Distances measured in that stretched space are too long vertically, so the result is
    // scaled by 0.42.
    const vec2 q = (p - vec2(480.0f, 200.0f)) / vec2(1.0f, 0.42f);
    const float a = std::atan2(q.y, q.x);
    const float r = 450.0f + 22.0f * std::sin(7.0f * a) + 14.0f * std::sin(13.0f * a + 1.0f);
    return (glm::length(q) - r) * 0.42f;
  };
  c.Shadow(splash, {0.0f, 10.0f}, 14.0f, kShadow);
  c.Fill(splash, LinearGradient{{0.0f, 30.0f}, {0.0f, 380.0f}, Rgb(0xFFB3D1), Rgb(0xFF7EB6)});
  // The first entry spells out std::tuple so that the list's element type can be deduced for the
  // bare braces after it.
  for (auto [x, y, r] : {std::tuple{70.0f, 90.0f, 22.0f}, {900.0f, 300.0f, 26.0f}, {860.0f, 70.0f, 14.0f},
                         {110.0f, 330.0f, 16.0f}})
    c.Fill([&](vec2 p) { return sdf::Circle(p, {x, y}, r); }, Solid{Rgb(0xFF7EB6)});
  // Shrink long titles to fit inside the splash.
  size = std::min(size, size * 800.0f / std::max(1.0f, Font().Width(text, size, size * 0.045f)));
  LabelStyle s;
  s.size = size;
  s.bold = size * 0.045f;
  s.top = Rgb(0xFFF4A8);
  s.bottom = Rgb(0xFFB13D);
  s.outline = size * 0.085f;
  s.outlineColor = kInk;
  s.shadowOffset = {0.0f, 10.0f};
  s.shadowBlur = 6.0f;
  s.shadowColor = vec4(0.2f, 0.1f, 0.3f, 0.45f);
  Font().Draw(c, text, {480.0f, subtitle.empty() ? 200.0f : 180.0f}, s);
  if (!subtitle.empty()) {
    LabelStyle t;
    t.size = 50.0f;
    t.bold = 1.8f;
    t.top = t.bottom = kWhite;
    t.outline = 6.0f;
    t.outlineColor = kInk;
    Font().Draw(c, subtitle, {480.0f, 330.0f}, t);
  }
  return img;
}

Image LoadingBarBack() {
  Image img(840, 90);
  Canvas c(img);
  auto bar = [&](vec2 p) { return sdf::Box(p, {420.0f, 42.0f}, {404.0f, 30.0f}, 30.0f); };
  c.Shadow(bar, {0.0f, 5.0f}, 7.0f, kShadow);
  c.Fill(bar, Solid{kWhite});
  // The groove is 784 x 38 px with its corner at (28, 23), the exact size of the LoadingBarFill
  // image. Change one and the other has to follow.
  c.Fill([&](vec2 p) { return sdf::Box(p, {420.0f, 42.0f}, {392.0f, 19.0f}, 19.0f); }, Solid{Rgb(0xE9E1F2)});
  return img;
}

Image LoadingBarFill() {
  // Drawn to fill the back's inner groove; stretch or crop it horizontally for progress.
  Image img(784, 38);
  Canvas c(img);
  // The bar touches the image's edges without a margin, so the sprite can be laid straight onto
  // the groove.
  auto bar = [&](vec2 p) { return sdf::Box(p, {392.0f, 19.0f}, {392.0f, 19.0f}, 19.0f); };
  c.Fill(bar, LinearGradient{{0.0f, 0.0f}, {0.0f, 38.0f}, Rgb(0x8EE8C4), kMintDark});
  // Fourteen stripes at a pitch of 56 px span the 784 px width. They lean 20 px to the left on the
  // way down, so starting at x = 20 puts the first one's lower corner at 0. Intersecting with the
  // bar trims them at the round ends.
  for (int i = 0; i < 14; ++i) {
    const float x = 20.0f + i * 56.0f;
    c.Fill([&](vec2 p) {
             return sdf::Intersect(bar(p), sdf::Polygon(p, {{x, 0.0f}, {x + 24.0f, 0.0f}, {x + 4.0f, 38.0f},
                                                            {x - 20.0f, 38.0f}}));
           },
           Solid{vec4(1.0f, 1.0f, 1.0f, 0.22f)});
  }
  c.Fill([&](vec2 p) { return sdf::Intersect(bar(p) + 5.0f, p.y - 12.0f); }, Solid{vec4(1.0f, 1.0f, 1.0f, 0.3f)});
  return img;
}

// Seven equal segments; the segment numbers must match the meter's ratios.
Image RewardMeter() {
  // Labels and colours are read with the same index and mirror each other around the middle, where
  // the highest value sits.
  const char* labels[7] = {"x1.5", "x2", "x2.5", "x3", "x2.5", "x2", "x1.5"};
  const vec4 colors[7] = {kSky, kMint, kSun, kCoral, kSun, kMint, kSky};
  const float segW = 110.0f, x0 = 20.0f, h = 100.0f, y0 = 20.0f;
  Image img(static_cast<int>(segW * 7 + 2 * x0), 140);
  Canvas c(img);
  const vec2 bc(img.width * 0.5f, y0 + h * 0.5f);
  auto bar = [&](vec2 p) { return sdf::Box(p, bc, {segW * 3.5f, h * 0.5f}, 26.0f); };
  c.Shadow(bar, {0.0f, 6.0f}, 8.0f, kShadow);
  c.Fill([&](vec2 p) { return bar(p - vec2(0.0f, 6.0f)); }, Solid{Rgb(0x8E84A3)});
  for (int i = 0; i < 7; ++i) {
    // Centre of segment i: 75 for the first, 185 for the second, 735 for the last.
    const vec2 sc(x0 + segW * (i + 0.5f), bc.y);
    // The cutting box is taller than the bar, so it limits the segment sideways while the bar
    // supplies the rounded outer corners.
    c.Fill([&](vec2 p) { return sdf::Intersect(bar(p), sdf::Box(p, sc, {segW * 0.5f, h}, 0.0f)); },
           LinearGradient{{0.0f, y0}, {0.0f, y0 + h}, Lighter(colors[i], 0.3f), colors[i]});
    // The divider lies half over the previous segment, so it is drawn after this segment's fill;
    // drawn one pass earlier, half of it would be painted over.
    if (i > 0)
      c.Fill([&](vec2 p) { return sdf::Box(p, {x0 + segW * i, bc.y}, {2.0f, h * 0.5f}, 0.0f); },
             Solid{vec4(1.0f, 1.0f, 1.0f, 0.8f)});
    LabelStyle s;
    s.size = 44.0f;
    s.bold = 1.8f;
    s.top = s.bottom = kWhite;
    s.outline = 5.0f;
    s.outlineColor = kInk;
    Font().Draw(c, labels[i], sc, s);
  }
  // The shine runs across the finished bar, labels included, from 8 px inside the top edge down to
  // y = 50.
  c.Fill([&](vec2 p) { return sdf::Intersect(bar(p) + 8.0f, p.y - (y0 + 30.0f)); }, Solid{vec4(1.0f, 1.0f, 1.0f, 0.22f)});
  return img;
}

Image RewardArrow() {
  Image img(80, 100);
  Canvas c(img);
  auto arrow = [&](vec2 p) {
    // Growing the triangle by 6 px gives the dark shape. The white fill adds the 6 back and so
    // returns to the plain triangle, leaving an even dark border around it.
    return sdf::Polygon(p, {{12.0f, 14.0f}, {68.0f, 14.0f}, {40.0f, 80.0f}}) - 6.0f;
  };
  c.Shadow(arrow, {0.0f, 4.0f}, 4.0f, kShadow);
  c.Fill(arrow, Solid{kInk});
  c.Fill([&](vec2 p) { return arrow(p) + 6.0f; }, LinearGradient{{0.0f, 10.0f}, {0.0f, 80.0f}, kWhite, Rgb(0xF1E9FA)});
  return img;
}

// ---- tools (drawn light so the brush can tint them with the paint colour) ----

Image SprayCan() {
  // Upright can with a domed top and a push cap whose nozzle points right; tip at (176, 58).
  Image img(220, 320);
  Canvas c(img);
  const vec4 body = Rgb(0xF7F5FA), shade = Rgb(0xD4CFE0), metal = Rgb(0xC4C0CF), dark = Rgb(0x6E6680);
  // Body and dome melt together over a 14 px blend, which avoids a crease at the shoulder. The
  // body spans x = 34 to 166, the same range as its side-to-side gradient.
  auto can = [&](vec2 p) {
    return sdf::SmoothUnion(sdf::Box(p, {100.0f, 214.0f}, {66.0f, 92.0f}, 22.0f),
                            sdf::Ellipse(p, {100.0f, 130.0f}, {62.0f, 30.0f}), 14.0f);
  };
  c.Shadow(can, {0.0f, 6.0f}, 7.0f, kShadow);
  c.Fill(can, LinearGradient{{34.0f, 0.0f}, {166.0f, 0.0f}, body, shade});
  // Label band and a shine stripe.
  c.Fill([&](vec2 p) { return sdf::Intersect(can(p), std::fabs(p.y - 222.0f) - 34.0f); }, Solid{vec4(1.0f, 1.0f, 1.0f, 0.7f)});
  c.Fill([&](vec2 p) { return sdf::Segment(p, {62.0f, 150.0f}, {62.0f, 280.0f}, 7.0f); }, Solid{vec4(1.0f, 1.0f, 1.0f, 0.75f)});
  c.Fill([&](vec2 p) { return std::fabs(can(p)) - 3.0f; }, Solid{dark});
  // Neck ring, a domed push cap and its short nozzle.
  c.Fill([&](vec2 p) { return sdf::Box(p, {100.0f, 100.0f}, {36.0f, 8.0f}, 6.0f); }, Solid{metal});
  c.Fill([&](vec2 p) { return std::fabs(sdf::Box(p, {100.0f, 100.0f}, {36.0f, 8.0f}, 6.0f)) - 2.5f; }, Solid{dark});
  // The upper half of an ellipse, cut flat at y = 92 where the neck ring begins. It is painted
  // over the nozzle, whose left end at x = 124 disappears under the cap's side.
  auto cap = [&](vec2 p) {
    return sdf::Intersect(sdf::Ellipse(p, {100.0f, 92.0f}, {34.0f, 40.0f}), p.y - 92.0f);
  };
  auto nozzle = [&](vec2 p) { return sdf::Box(p, {136.0f, 72.0f}, {12.0f, 8.0f}, 4.0f); };
  c.Fill(nozzle, Solid{metal});
  c.Fill([&](vec2 p) { return std::fabs(nozzle(p)) - 2.5f; }, Solid{dark});
  c.Fill(cap, LinearGradient{{66.0f, 0.0f}, {134.0f, 0.0f}, Rgb(0xE4E0EC), metal});
  c.Fill([&](vec2 p) { return std::fabs(cap(p)) - 2.5f; }, Solid{dark});
  c.Fill([&](vec2 p) { return sdf::Circle(p, {146.0f, 72.0f}, 5.0f); }, Solid{Rgb(0x3C3A46)});
  // A paint splat printed on the label.
  c.Fill([&](vec2 p) {
           const vec2 q = p - vec2(104.0f, 222.0f);
           const float a = std::atan2(q.y, q.x);
           return (glm::length(q) - (22.0f + 5.0f * std::sin(6.0f * a))) * 0.85f;
         },
         Solid{Rgb(0xB8B1C8)});
  return img;
}

Image Pen() {
  // A chunky felt pen lying diagonally; its tip is the bottom-left corner at (26, 294).
  Image img(240, 320);
  Canvas c(img);
  const vec2 a(44.0f, 272.0f), b(204.0f, 40.0f);
  // The parts are placed along dir, which runs from the tip towards the far end, and n, which
  // points across the pen. Moving a or b turns the whole drawing with them.
  const vec2 dir = glm::normalize(b - a), n(-dir.y, dir.x);
  const vec4 body = Rgb(0xF7F5FA), dark = Rgb(0x6E6680);
  auto barrel = [&](vec2 p) { return sdf::Segment(p, a + dir * 48.0f, b, 30.0f); };
  c.Shadow(barrel, {0.0f, 6.0f}, 7.0f, kShadow);
  // The gradient runs across the barrel from one long edge to the other, shading the upper left
  // side.
  c.Fill(barrel, LinearGradient{a - n * 30.0f, a + n * 30.0f, Rgb(0xD4CFE0), body});
  c.Fill([&](vec2 p) { return std::fabs(barrel(p)) - 3.0f; }, Solid{dark});
  // Cone and tip.
  const vec2 coneBase = a + dir * 48.0f;
  // Narrows from 26 px to 8 px on either side, plus 2 px of rounding. It covers the barrel's round
  // end, which bulges 30 px towards the tip, so it must come after the barrel.
  auto cone = [&](vec2 p) {
    return sdf::Polygon(p, {coneBase + n * 26.0f, coneBase - n * 26.0f, a - n * 8.0f, a + n * 8.0f}) - 2.0f;
  };
  c.Fill(cone, Solid{Rgb(0xE6E1EE)});
  c.Fill([&](vec2 p) { return std::fabs(cone(p)) - 2.5f; }, Solid{dark});
  c.Fill([&](vec2 p) { return sdf::Segment(p, a, a - dir * 22.0f, 8.0f); }, Solid{Rgb(0x3C3A46)});
  // A segment has round ends, so this collar reaches 31 px past both points, from 11 px before
  // coneBase to 65 px after it. It is painted over the cone and the barrel's contour.
  c.Fill([&](vec2 p) { return sdf::Segment(p, coneBase + dir * 20.0f, coneBase + dir * 34.0f, 31.0f); },
         Solid{Rgb(0xCFC8DC)}, Bounds{0, 0, 240, 320});
  c.Fill([&](vec2 p) { return sdf::Segment(p, b - dir * 40.0f, b - dir * 4.0f, 31.5f); }, Solid{Rgb(0xCFC8DC)});
  return img;
}

Image Droplet(int kind) {
  Image img(48, 48);
  Canvas c(img);
  // Kind 0 is the round drop; any other value gives the teardrop.
  if (kind == 0) {
    c.Fill([&](vec2 p) { return sdf::Circle(p, {24.0f, 24.0f}, 18.0f); }, Solid{kWhite});
  } else {
    // Teardrop pointing along +x, the way droplets fly.
    c.Fill([&](vec2 p) {
             // The thin tail ends at x = 42 + 3 = 45, just inside the 48 px image, and the blend
             // turns the step from disc to tail into a smooth taper.
             return sdf::SmoothUnion(sdf::Circle(p, {20.0f, 24.0f}, 14.0f),
                                     sdf::Segment(p, {20.0f, 24.0f}, {42.0f, 24.0f}, 3.0f), 10.0f);
           },
           Solid{kWhite});
  }
  c.Fill([&](vec2 p) { return sdf::Ellipse(p, {17.0f, 18.0f}, {5.0f, 3.5f}); }, Solid{vec4(1.0f)});
  return img;
}

// ---- panels ----

Image Panel() {
  // A dialog card; nine-slice with 80 px borders.
  Image img(400, 400);
  Canvas c(img);
  // At the left, right and top the rounding ends 20 + 56 = 76 px from the image's edge, within the
  // 80 px border. A larger radius or inset could push the curve into the part that gets stretched.
  auto card = [&](vec2 p) { return sdf::Box(p, {200.0f, 196.0f}, {180.0f, 176.0f}, 56.0f); };
  c.Shadow(card, {0.0f, 10.0f}, 12.0f, kShadow);
  // The same card 8 px lower in a darker tone; what shows below the cream face reads as the card's
  // thickness.
  c.Fill([&](vec2 p) { return card(p - vec2(0.0f, 8.0f)); }, Solid{Rgb(0xE4D9F0)});
  c.Fill(card, Solid{kCream});
  return img;
}

Image TipsPanel() {
  // A speech bubble with its tail at the bottom centre.
  Image img(640, 300);
  Canvas c(img);
  auto bubble = [&](vec2 p) {
    // The tail starts at y = 220, above the box's lower edge at 232, so the shapes overlap and
    // merge without a gap.
    return sdf::SmoothUnion(sdf::Box(p, {320.0f, 128.0f}, {290.0f, 104.0f}, 60.0f),
                            sdf::Polygon(p, {{290.0f, 220.0f}, {360.0f, 220.0f}, {320.0f, 276.0f}}) - 6.0f, 12.0f);
  };
  c.Shadow(bubble, {0.0f, 8.0f}, 10.0f, kShadow);
  c.Fill(bubble, Solid{kWhite});
  c.Fill([&](vec2 p) { return std::fabs(bubble(p) + 10.0f) - 2.5f; }, Solid{Rgb(0xFFD3E5)});
  return img;
}

Image TapHand() {
  Image img(200, 220);
  Canvas c(img);
  auto hand = [&](vec2 p) {
    float d = sdf::Segment(p, {92.0f, 40.0f}, {92.0f, 120.0f}, 17.0f);  // pointing finger
    // The hand grows by blending one part after another into d: palm, three folded fingers, then
    // the thumb. The blend width sets how soft each joint looks.
    d = sdf::SmoothUnion(d, sdf::Box(p, {110.0f, 160.0f}, {44.0f, 40.0f}, 26.0f), 12.0f);
    for (int i = 0; i < 3; ++i)
      d = sdf::SmoothUnion(d, sdf::Segment(p, {118.0f + i * 16.0f, 118.0f}, {122.0f + i * 16.0f, 140.0f}, 14.0f), 6.0f);
    d = sdf::SmoothUnion(d, sdf::Segment(p, {70.0f, 150.0f}, {52.0f, 128.0f}, 14.0f), 8.0f);
    return d;
  };
  // A tap ring over the fingertip, from -162 to -18 degrees. It is drawn before the hand, so the
  // hand stays in front.
  c.Fill([&](vec2 p) { return sdf::Arc(p, {92.0f, 36.0f}, 34.0f, -0.9f * kPi, -0.1f * kPi, 5.0f); },
         Solid{vec4(1.0f, 1.0f, 1.0f, 0.9f)});
  c.Shadow(hand, {0.0f, 6.0f}, 6.0f, kShadow);
  c.Fill(hand, Solid{kInk});
  c.Fill([&](vec2 p) { return hand(p) + 6.0f; }, Solid{kWhite});
  return img;
}

// Queues the drawing and does not run it here. The name and the maker are copied into the job, but
// the output directory is held by reference and must outlive the job list's run. The name is also
// the file's stem, so two equal names would write to the same path.
void Job(JobList& jobs, OutputDir& out, const std::string& name, std::function<Image()> make) {
  jobs.Add("sprite " + name, [&out, name, make] { WritePng(out, "sprites/ui/" + name + ".png", make()); });
}

template <class Icon>
std::function<Image()> IconButton(Tone tone, Icon icon) {
  // Tone and icon are captured by value because the returned function outlives this call. The
  // inner lambda can refer to them since it is used up before the image is returned.
  return [tone, icon] {
    Image img = RoundButton(tone);
    Canvas c(img);
    DrawIcon(c, [&](vec2 p) { return icon(p, ButtonCenter(), 120.0f); });
    return img;
  };
}

}  // namespace

// Registers the sprites, one job per image. The jobs share no image or canvas; labels go through
// the common Font(), which takes its own lock. The strings passed here become the file names.
void AddUiSprites(JobList& jobs, OutputDir& out) {
  Job(jobs, out, "button_next", IconButton(kGreen, [](vec2 p, vec2 c, float s) { return ChevronIcon(p, c + vec2(6, 0), s, 1.0f); }));
  Job(jobs, out, "button_prev", IconButton(kGreen, [](vec2 p, vec2 c, float s) { return ChevronIcon(p, c - vec2(6, 0), s, -1.0f); }));
  Job(jobs, out, "button_reset", IconButton(kYellow, ResetIcon));
  Job(jobs, out, "button_settings", IconButton(kPurple, GearIcon));
  Job(jobs, out, "button_back", IconButton(kBlue, BackIcon));
  Job(jobs, out, "button_close", IconButton(kRed, CloseIcon));
  Job(jobs, out, "button_play_ad", [] {
    Image img = RoundButton(kGreen);
    Canvas c(img);
    DrawIcon(c, [&](vec2 p) { return VideoIcon(p, ButtonCenter() + vec2(0.0f, 4.0f), 130.0f); });
    // "AD" badge on the corner.
    const vec2 bc(150.0f, 46.0f);
    c.Shadow([&](vec2 p) { return sdf::Box(p, bc, {34.0f, 22.0f}, 16.0f); }, {0, 3}, 4.0f, kShadow);
    c.Fill([&](vec2 p) { return sdf::Box(p, bc, {34.0f, 22.0f}, 16.0f); }, Solid{kCoral});
    LabelStyle s;
    s.size = 30.0f;
    s.bold = 1.2f;
    Font().Draw(c, "AD", bc, s);
    return img;
  });
  Job(jobs, out, "button_wide_green", [] { return WideButton(kGreen, 480, 180); });
  Job(jobs, out, "button_wide_blue", [] { return WideButton(kBlue, 480, 180); });
  Job(jobs, out, "button_wide_orange", [] { return WideButton(kYellow, 480, 180); });
  Job(jobs, out, "button_wide_play_ad", [] {
    Image img = WideButton(kGreen, 480, 180);
    Canvas c(img);
    // The icon takes roughly x = 48 to 173 of the 480 px, which leaves the rest of the pill's face
    // free.
    DrawIcon(c, [&](vec2 p) { return VideoIcon(p, {104.0f, 82.0f}, 150.0f); });
    return img;
  });
  Job(jobs, out, "item_frame", ItemFrame);
  Job(jobs, out, "item_highlight", ItemHighlight);
  Job(jobs, out, "color_swatch", ColorSwatch);
  // The price is captured by value, since the loop variable is gone by the time a queued job may
  // run. The same number goes into the file name and onto the tag.
  for (int price : {200, 300, 400, 500})
    Job(jobs, out, "lock_" + std::to_string(price), [price] { return LockMarker(price); });
  Job(jobs, out, "star_off", [] { return Star(false); });
  Job(jobs, out, "star_on", [] { return Star(true); });
  Job(jobs, out, "coin", [] {
    Image img(128, 128);
    Canvas c(img);
    // With radius 54 the rim reaches y = 60 + 54 + 4.3 = 118.3, so the coin sits 4 px above the
    // middle to leave space for its shadow.
    DrawCoin(c, {64.0f, 60.0f}, 54.0f);
    return img;
  });
  Job(jobs, out, "coin_counter", CoinCounter);
  Job(jobs, out, "sound_on", [] { return SoundToggle(true); });
  Job(jobs, out, "sound_off", [] { return SoundToggle(false); });
  // The sizes are upper limits, as Logo shrinks a title that measures wider than 800 px.
  Job(jobs, out, "logo_en", [] { return Logo("Spray Shop", 190.0f, ""); });
  Job(jobs, out, "logo_zh", [] { return Logo("喷漆小店", 200.0f, ""); });
  Job(jobs, out, "loading_bar_back", LoadingBarBack);
  Job(jobs, out, "loading_bar_fill", LoadingBarFill);
  Job(jobs, out, "reward_meter", RewardMeter);
  Job(jobs, out, "reward_arrow", RewardArrow);
  Job(jobs, out, "spray_can", SprayCan);
  Job(jobs, out, "pen", Pen);
  Job(jobs, out, "droplet_round", [] { return Droplet(0); });
  Job(jobs, out, "droplet_tear", [] { return Droplet(1); });
  Job(jobs, out, "panel", Panel);
  Job(jobs, out, "tips_panel", TipsPanel);
  Job(jobs, out, "tap_hand", TapHand);
}

}  // namespace sp::bake
