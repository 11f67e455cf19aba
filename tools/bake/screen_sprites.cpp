// Sprites of the screens: the store and privacy buttons, the win and lose ribbons, the photo
// frame, the toast, the collection slots and the pictures of the decorations they hold.
#include <cmath>
#include <functional>
#include <string>

#include "art_style.h"
#include "bake_steps.h"
#include "job_list.h"
#include "output_dir.h"
#include "png_writer.h"

namespace sp::bake {

namespace {

using glm::vec2;
using glm::vec4;
using namespace style;

// Queues one sprite under sprites/ui. The job runs after this function has returned, so name and
// make are copied into it; out is held by reference and must outlive JobList::Run.
void Job(JobList& jobs, OutputDir& out, const std::string& name, std::function<Image()> make) {
  jobs.Add("sprite " + name, [&out, name, make] { WritePng(out, "sprites/ui/" + name + ".png", make()); });
}

// Draws a round button with a white icon. The icon is a callable taking point, centre and size and
// returning a signed distance, so the same shape serves for both its shadow and its fill. The
// circle spans y from 11 to 179, leaving more room below than above.
template <class Icon>
Image IconButton(Tone tone, Icon icon) {
  Image img(200, 200);
  Canvas c(img);
  const vec2 center(100.0f, 95.0f);
  // Adding lift to the sample point moves the circle up by that many pixels, because y grows
  // downwards.
  ChunkyBase(c, [&](vec2 p, float lift) { return sdf::Circle(p + vec2(0.0f, lift), center, 84.0f); }, center - 84.0f, center + 84.0f, tone);
  auto shape = [&](vec2 p) { return icon(p, center, 120.0f); };
  c.Shadow(shape, {0.0f, 4.0f}, 3.0f, vec4(0.1f, 0.05f, 0.2f, 0.25f));
  c.Fill(shape, Solid{kWhite});
  return img;
}

// A shopping bag: a body wider at the bottom, a thin handle and two rivets.
float BagIcon(vec2 p, vec2 c, float s) {
  // Offsets are fractions of s: at size 120, 0.26 is 31.2 pixels. Subtracting 0.04 * s from the
  // distance grows the polygon and rounds its corners.
  const float body = sdf::Polygon(p, {c + vec2(-0.26f, -0.12f) * s, c + vec2(0.26f, -0.12f) * s, c + vec2(0.34f, 0.36f) * s,
                                      c + vec2(-0.34f, 0.36f) * s}) - 0.04f * s;
  // The angles run from pi to 2 pi, where sine is negative; with y down that is the upper half of
  // the circle.
  const float handle = sdf::Arc(p, c + vec2(0.0f, -0.12f) * s, 0.13f * s, 3.14159f, 6.28318f, 0.035f * s);
  const float rivets = sdf::Union(sdf::Circle(p, c + vec2(-0.13f, 0.0f) * s, 0.04f * s), sdf::Circle(p, c + vec2(0.13f, 0.0f) * s, 0.04f * s));
  // The rivets are cut out as holes, so the button's face shows through them.
  return sdf::Union(sdf::Subtract(body, rivets), handle);
}

// A shield with a tick cut out.
float ShieldIcon(vec2 p, vec2 c, float s) {
  const float shield = sdf::Polygon(p, {c + vec2(-0.30f, -0.34f) * s, c + vec2(0.30f, -0.34f) * s, c + vec2(0.28f, 0.06f) * s,
                                        c + vec2(0.0f, 0.38f) * s, c + vec2(-0.28f, 0.06f) * s}) - 0.04f * s;
  const float tick = sdf::Polyline(p, {c + vec2(-0.14f, -0.02f) * s, c + vec2(-0.03f, 0.10f) * s, c + vec2(0.16f, -0.14f) * s}, 0.055f * s);
  return sdf::Subtract(shield, tick);
}

// An arrow down into a tray: keep the photo.
float SaveIcon(vec2 p, vec2 c, float s) {
  const float shaft = sdf::Segment(p, c + vec2(0.0f, -0.34f) * s, c + vec2(0.0f, 0.02f) * s, 0.07f * s);
  // The head starts above the shaft's lower end, so the two overlap and leave no gap.
  const float head = sdf::Polygon(p, {c + vec2(-0.2f, -0.02f) * s, c + vec2(0.2f, -0.02f) * s, c + vec2(0.0f, 0.2f) * s}) - 0.02f * s;
  const float tray = sdf::Polyline(p, {c + vec2(-0.3f, 0.1f) * s, c + vec2(-0.3f, 0.3f) * s, c + vec2(0.3f, 0.3f) * s, c + vec2(0.3f, 0.1f) * s}, 0.06f * s);
  return sdf::Union(sdf::Union(shaft, head), tray);
}

// A ribbon banner with folded tails, a big star on the win one and a drop on the lose one.
Image Ribbon(Tone tone, bool win) {
  Image img(900, 300);
  Canvas c(img);
  auto band = [](vec2 p) { return sdf::Box(p, {450.0f, 150.0f}, {330.0f, 72.0f}, 24.0f); };
  auto tails = [](vec2 p) {
    // The last point, at x = 95, is the notch of the swallowtail. The inner side at x = 180 lies
    // behind the band, which begins at x = 120.
    const float l = sdf::Polygon(p, {{40.0f, 110.0f}, {180.0f, 110.0f}, {180.0f, 250.0f}, {40.0f, 250.0f}, {95.0f, 180.0f}});
    const float r = sdf::Polygon(p, {{860.0f, 110.0f}, {720.0f, 110.0f}, {720.0f, 250.0f}, {860.0f, 250.0f}, {805.0f, 180.0f}});
    return sdf::Union(l, r) - 6.0f;
  };
  c.Shadow([&](vec2 p) { return sdf::Union(band(p), tails(p)); }, {0.0f, 10.0f}, 10.0f, kShadow);
  // Tails go first so that the band covers their inner ends and they look folded behind it.
  c.Fill(tails, Solid{tone.rim});
  // The gradient's ends, 78 and 222, are the band's top and bottom (150 - 72 and 150 + 72); change
  // them together.
  c.Fill(band, LinearGradient{{0.0f, 78.0f}, {0.0f, 222.0f}, Lighter(tone.face, 0.3f), tone.face});
  // Adding 12 moves the contour 12 pixels inwards, and the absolute value minus 3 keeps 3 pixels
  // on either side: a 6-pixel line lying 9 to 15 pixels inside the edge.
  c.Fill([&](vec2 p) { return std::fabs(band(p) + 12.0f) - 3.0f; }, Solid{vec4(1.0f, 1.0f, 1.0f, 0.55f)});
  if (win) {
    std::vector<vec2> star;
    for (int i = 0; i < 10; ++i) {
      // Ten points 36 degrees apart, starting straight up, alternate between radius 70 and 30,
      // which makes five tips.
      const float a = -1.5708f + float(i) * 0.6283f, r = i % 2 == 0 ? 70.0f : 30.0f;
      star.push_back(vec2(450.0f, 60.0f) + r * vec2(std::cos(a), std::sin(a)));
    }
    auto s = [&](vec2 p) { return sdf::Polygon(p, star) - 4.0f; };
    c.Shadow(s, {0.0f, 5.0f}, 5.0f, kShadow);
    c.Fill(s, Solid{kSunDark});
    // Adding 7 to the distance shrinks the star by 7 pixels, leaving the darker fill visible as a
    // rim.
    c.Fill([&](vec2 p) { return s(p) + 7.0f; }, Solid{kSun});
  } else {
    auto drop = [](vec2 p) {
      // The triangle's apex at y = 14 forms the tip of the drop, and the smooth union blends its
      // sides into the circle.
      return sdf::SmoothUnion(sdf::Circle(p, {450.0f, 80.0f}, 34.0f), sdf::Polygon(p, {{424.0f, 62.0f}, {476.0f, 62.0f}, {450.0f, 14.0f}}), 8.0f);
    };
    c.Shadow(drop, {0.0f, 5.0f}, 5.0f, kShadow);
    c.Fill(drop, Solid{kSky});
  }
  return img;
}

// A white instant-photo frame; nine-slice with 60 px borders.
Image PhotoFrame() {
  Image img(300, 300);
  Canvas c(img);
  auto card = [](vec2 p) { return sdf::Box(p, {150.0f, 146.0f}, {134.0f, 130.0f}, 18.0f); };
  c.Shadow(card, {0.0f, 8.0f}, 10.0f, kShadow);
  c.Fill(card, Solid{kWhite});
  // The window spans 46 to 254 across and 46 to 246 down, so its edges fall inside the 60-pixel
  // borders and keep their thickness when the middle is stretched.
  c.Fill([](vec2 p) { return sdf::Box(p, {150.0f, 146.0f}, {104.0f, 100.0f}, 6.0f); }, Solid{Rgb(0xEDE6F5)});
  return img;
}

// The toast's dark pill; nine-slice with 50 px borders.
Image Toast() {
  Image img(300, 120);
  Canvas c(img);
  // The corner radius equals the half height of 50, so the ends are full half circles and fit
  // exactly in the 50-pixel borders.
  c.Fill([](vec2 p) { return sdf::Box(p, {150.0f, 60.0f}, {140.0f, 50.0f}, 50.0f); }, Solid{vec4(0.29f, 0.23f, 0.36f, 0.88f)});
  return img;
}

// A slot's overlay: frame 0 a plain card edge, frame 1 the same with a padlock over a veil.
Image SlotMask(bool locked) {
  Image img(220, 220);
  Canvas c(img);
  auto card = [](vec2 p) { return sdf::Box(p, {110.0f, 110.0f}, {98.0f, 98.0f}, 28.0f); };
  // The veil is filled before the edge and the padlock, so it dims neither of them.
  if (locked) c.Fill(card, Solid{vec4(0.29f, 0.23f, 0.36f, 0.45f)});
  // The absolute distance minus 5 gives a 10-pixel line centred on the card's outline.
  c.Fill([&](vec2 p) { return std::fabs(card(p)) - 5.0f; }, Solid{Rgb(0xE4D9F0)});
  if (locked) {
    auto body = [](vec2 p) { return sdf::Box(p, {110.0f, 124.0f}, {34.0f, 28.0f}, 8.0f); };
    auto shackle = [](vec2 p) { return sdf::Arc(p, {110.0f, 94.0f}, 22.0f, 3.14159f, 6.28318f, 7.0f); };
    // Body and shackle are joined into one shape so that they cast a single shadow and show no
    // seam.
    auto lock = [&](vec2 p) { return sdf::Union(body(p), shackle(p)); };
    c.Shadow(lock, {0.0f, 4.0f}, 4.0f, kShadow);
    c.Fill(lock, Solid{kSun});
    c.Fill([](vec2 p) { return sdf::Circle(p, {110.0f, 122.0f}, 6.0f); }, Solid{kSunDark});
  }
  return img;
}

}  // namespace

// The names given here become file names, so each must be unique; two jobs with one name would
// write the same path.
void AddScreenSprites(JobList& jobs, OutputDir& out) {
  Job(jobs, out, "button_store", [] { return IconButton(kYellow, BagIcon); });
  Job(jobs, out, "button_privacy", [] { return IconButton(kBlue, ShieldIcon); });
  Job(jobs, out, "button_save", [] { return IconButton(kPurple, SaveIcon); });
  Job(jobs, out, "banner_win", [] { return Ribbon(kRed, true); });
  Job(jobs, out, "banner_lose", [] { return Ribbon(kBlue, false); });
  Job(jobs, out, "photo_frame", PhotoFrame);
  Job(jobs, out, "toast", Toast);
  Job(jobs, out, "slot_mask", [] { return SlotMask(false); });
  Job(jobs, out, "slot_mask_lock", [] { return SlotMask(true); });
}

}  // namespace sp::bake
