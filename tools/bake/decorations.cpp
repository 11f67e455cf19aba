/*
 * Builds the neck and head decorations as lists of parts, each made of a surface, a placement and
 * a paint function that colours single surface points. Neck designs take their sizes from the
 * figure's collar and head designs from its head centre and radii, so the same designs fit
 * differently shaped figures. Everything is placed in the figure's model space, and each
 * decoration names the joint it belongs to. The paint functions capture their colours and sizes by
 * value, because they can run after the function that built them has returned.
 */
#include "decorations.h"

#include <cmath>

#include "image.h"
#include "paint.h"

namespace sp::bake {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
constexpr float kPi = 3.14159265f;

// Transform whose local +Z points along `forward`.
glm::mat4 Facing(vec3 at, vec3 forward, float spinDegrees = 0.0f) {
  // The spin is applied first, around local Z, and only then is Z turned towards `forward`.
  // Different spins therefore fan parts out around the same axis, as the flower petals need.
  const glm::quat q = RotationBetween(vec3(0, 0, 1), forward) * glm::angleAxis(glm::radians(spinDegrees), vec3(0, 0, 1));
  return Place(at) * glm::mat4_cast(q);
}

// Plain colour with a darker underside: no shading while normal.y is 0.3 or more, rising to the
// full `shade` where the surface faces straight down.
PaintFn Flat(vec4 c, float shade = 0.08f) {
  return [c, shade](const SurfacePoint& sp) {
    return paint::Shade(c, shade * paint::Smooth(0.3f, -1.0f, sp.normal.y));
  };
}

PaintFn Shiny(vec4 c) {
  return [c](const SurfacePoint& sp) {
    vec4 out = paint::Shade(c, 0.15f * paint::Smooth(0.3f, -1.0f, sp.normal.y));
    // The highlight is painted in rather than lit, so it stays put on the surface. It starts where
    // the normal is about 41 degrees from this up-and-front direction and is full within about 18
    // degrees.
    const float hi = paint::Smooth(0.75f, 0.95f, glm::dot(sp.normal, glm::normalize(vec3(-0.4f, 0.7f, 0.6f))));
    return paint::Layer(out, vec4(1.0f, 1.0f, 1.0f, 0.7f), hi);
  };
}

}  // namespace

std::vector<Decoration> NeckDecorations(const Figure& f) {
  std::vector<Decoration> list;
  // Everything hangs around the collar line, where the head meets the torso.
  const vec3 nc(0.0f, f.collarY, 0.0f);
  const float nr = f.collarRadii.x;
  // collarRadii.y is the depth of the collar, not a height. With radii of 0.10 and 0.08 the factor
  // is 0.8, and a round ring scaled by it in z fits the torso. The x radius must not be zero.
  const float zr = f.collarRadii.y / f.collarRadii.x;  // the ring is squashed front to back like the torso
  const float front = f.collarRadii.y;

  // Scarf: a soft striped roll with a tail hanging down the front.
  {
    Decoration d{"Scarf", "Neck", {}};
    const vec4 red = Rgb(0xFF6B6B), cream = Rgb(0xFFF4E6);
    auto stripes = [red, cream](float u, float aa) {
      // A negative band means cream. For u = 2.5 the fraction is 0.5 and the band -0.25, so cream;
      // for u = 2.1 it is 0.4 - 0.25 = 0.15, so red.
      const float band = std::fabs(std::fmod(u, 1.0f) - 0.5f) - 0.25f;
      return paint::Layer(red, cream, paint::Cover(band, aa));
    };
    d.parts.push_back(MakePart("Roll", TorusPatches(nr + 0.022f, 0.036f, 24, 8), Place(nc + vec3(0, -0.004f, 0), vec3(0), vec3(1, 0.8f, zr)),
                               [stripes](const SurfacePoint& sp) {
                                 const vec4 c = stripes(sp.st.x * 12.0f, 0.04f);
                                 return paint::Shade(c, 0.1f * paint::Smooth(0.3f, -1.0f, sp.normal.y));
                               }));
    d.parts.push_back(MakePart("Tail", BlobPatches(vec3(0.034f, 0.07f, 0.016f), 2.6f, 4),
                               Place(nc + vec3(0.05f, -0.075f, front + 0.035f), vec3(18.0f, 0.0f, 10.0f)),
                               [stripes](const SurfacePoint& sp) {
                                 vec4 c = stripes(sp.local.y * 25.0f, 0.08f);
                                 // Fringe at the end.
                                 if (sp.local.y < -0.055f)
                                   c = paint::Layer(c, Rgb(0xE04F5A), 0.5f + 0.5f * std::sin(sp.local.x * 300.0f));
                                 return c;
                               }));
    list.push_back(std::move(d));
  }
  // Bow tie: two pinched wings and a knot, polka-dotted.
  {
    Decoration d{"BowTie", "Neck", {}};
    const vec4 blue = Rgb(0x5AA9F0), dot = Rgb(0xFFFFFF);
    auto dots = [blue, dot](const SurfacePoint& sp) {
      // The dots are laid out by `position` instead of `local`, so one grid runs across both
      // wings. They are 1/90 of a unit apart.
      const vec2 q(sp.position.x * 90.0f, sp.position.y * 90.0f);
      // This is the offset to the nearest grid point, from -0.5 to 0.5: 2.7 becomes -0.3. A dot
      // covers offsets shorter than about 0.22.
      const vec2 cell = q - glm::floor(q + vec2(0.5f));
      return paint::Layer(paint::Shade(blue, 0.1f * paint::Smooth(0.3f, -1.0f, sp.normal.y)), dot,
                          paint::Cover(glm::length(cell) - 0.22f, 0.08f));
    };
    for (float sx : {-1.0f, 1.0f}) {
      auto pinch = [sx](vec3 q) {
        // `sx` makes the pinch a mirror image on the two wings. The height factor is 0.45 towards
        // the knot, 0.725 in the middle of the wing and 1 on its outer part.
        const float k = 0.45f + 0.55f * std::clamp(sx * q.x / 0.055f + 0.5f, 0.0f, 1.0f);
        return vec3(q.x, q.y * k, q.z * (0.6f + 0.4f * k));
      };
      d.parts.push_back(MakePart(sx > 0 ? "WingL" : "WingR", BlobPatches(vec3(0.055f, 0.042f, 0.02f), 2.6f, 4, pinch),
                                 Place(nc + vec3(sx * 0.05f, -0.018f, front + 0.012f), vec3(0.0f, sx * 12.0f, sx * -8.0f)), dots));
    }
    d.parts.push_back(MakePart("Knot", BlobPatches(vec3(0.024f, 0.028f, 0.022f), 2.4f, 3),
                               Place(nc + vec3(0.0f, -0.018f, front + 0.02f)), Flat(Rgb(0x3D86D6))));
    list.push_back(std::move(d));
  }
  // Necklace: a string of pearls dipping at the front, with a heart-pink gem.
  {
    Decoration d{"Necklace", "Neck", {}};
    // The count must stay odd for a bead to fall exactly at the front. With 17, i = 8 gives a =
    // kPi + 2 * kPi * 8.5 / 17, a full turn, where the sine is 0 and the cosine 1.
    const int count = 17;
    for (int i = 0; i < count; ++i) {
      const float a = kPi + 2.0f * kPi * (i + 0.5f) / count;
      const float dip = 0.5f + 0.5f * std::cos(a);  // 1 at the front
      // `dip` lowers the string from about 0.006 below the collar line at the back to 0.036 at the
      // front, and pushes the front out by 0.01 so that it lies over the chest.
      const vec3 at = nc + vec3(std::sin(a) * (nr + 0.012f), -0.006f - 0.03f * dip, std::cos(a) * (nr * zr + 0.012f + 0.01f * dip));
      // Sixteen pearls remain, and their names skip Pearl8.
      if (i == count / 2) continue;  // the gem hangs here
      d.parts.push_back(MakePart("Pearl" + std::to_string(i), BlobPatches(vec3(0.0145f), 2.0f, 2), Place(at), Shiny(Rgb(0xFFF3F6))));
    }
    d.parts.push_back(MakePart("Gem", BlobPatches(vec3(0.028f, 0.034f, 0.014f), 1.7f, 4), Place(nc + vec3(0.0f, -0.062f, front + 0.022f)),
                               Shiny(Rgb(0xFF5FA2))));
    list.push_back(std::move(d));
  }
  // Collar: a round white collar lying over the shoulders, with a trim and a small ribbon.
  {
    Decoration d{"Collar", "Neck", {}};
    const vec4 white = Rgb(0xFFFFFF), trim = Rgb(0x8E7CE6);
    // Pairs of radius and height that trace the cross-section. The last point repeats the first to
    // close the outline.
    const std::vector<vec2> ring = {{nr - 0.004f, 0.012f}, {nr + 0.016f, 0.012f}, {nr + 0.06f, -0.042f},
                                    {nr + 0.054f, -0.052f}, {nr - 0.004f, 0.0f}, {nr - 0.004f, 0.012f}};
    d.parts.push_back(MakePart("Ring", LathePatches(ring, {1, 2, 3, 4}, 32), Place(nc + vec3(0.0f, -0.004f, 0.0f), vec3(0), vec3(1, 1, zr)),
                               [white, trim, nr](const SurfacePoint& sp) {
                                 const float r = glm::length(vec2(sp.local.x, sp.local.z));
                                 vec4 c = paint::Shade(white, 0.06f * paint::Smooth(0.3f, -1.0f, sp.normal.y));
                                 // The trim starts at radius nr + 0.046 and the profile ends at nr
                                 // + 0.06, so it is a band 0.014 wide along the outer edge.
                                 return paint::Layer(c, trim, paint::Cover(nr + 0.046f - r, 0.002f));
                               }));
    d.parts.push_back(MakePart("Ribbon", BlobPatches(vec3(0.024f, 0.018f, 0.014f), 2.2f, 3), Place(nc + vec3(0.0f, -0.01f, front + 0.03f)),
                               Flat(Rgb(0xFF6B8E))));
    list.push_back(std::move(d));
  }
  return list;
}

std::vector<Decoration> HeadDecorations(const Figure& f) {
  std::vector<Decoration> list;
  const vec3 hc = f.headCenter, hr = f.headRadii;

  // Baseball cap: dome, brim and a top button.
  {
    Decoration d{"Cap", "Head", {}};
    const float R = hr.x * 1.13f, H = hr.y * 0.74f;  // wide enough to sit over the fullest hair
    std::vector<vec2> profile;
    // A quarter ellipse from the top (0, H) to the rim (R, 0). The two points added after the loop
    // run back to the axis and close the underside.
    for (int i = 0; i <= 10; ++i) {
      const float a = (kPi * 0.5f) * i / 10.0f;
      profile.push_back({R * std::sin(a), H * std::cos(a)});
    }
    profile.push_back({R * 0.5f, 0.0f});
    profile.push_back({0.0f, 0.0f});
    // Dome, brim and button all build on this matrix, so they move and tilt back together.
    const glm::mat4 at = Place(hc + vec3(0.0f, hr.y * 0.48f, -0.01f), vec3(-8.0f, 0.0f, 0.0f));
    const vec4 red = Rgb(0xFF7A59), white = Rgb(0xFFFFFF);
    d.parts.push_back(MakePart("Dome", LathePatches(profile, {10}, 24), at, [red, white, R, H](const SurfacePoint& sp) {
      const vec3 q = sp.local;
      vec4 c = red;
      // White front panel with a little star.
      const float az = std::atan2(q.x, q.z);
      // The panel reaches 0.55 radians, about 32 degrees, to each side of the front. The height
      // factor is 0 at the rim, which keeps the flat underside red.
      c = paint::Layer(c, white, paint::Cover(std::fabs(az) - 0.55f, 0.03f) * paint::Smooth(0.0f, 0.02f, q.y));
      const vec2 sp2(q.x / R, q.y / H - 0.45f);
      const float a = std::atan2(sp2.x, sp2.y);
      // Folds the angle into five equal sectors. `k` runs from cos(36 degrees) = 0.809 in the
      // notches to 1 at the tips, and the next line rescales it to 0..1, so the star's radius
      // swings between 0.121 and 0.22.
      const float k = std::cos(kPi / 5.0f) / std::cos(std::fmod(std::fabs(a) + kPi / 5.0f, 2.0f * kPi / 5.0f) - kPi / 5.0f);
      // The star is projected along z, so without this test it would show on the back of the cap
      // as well.
      if (q.z > 0.0f) c = paint::Layer(c, Rgb(0xFFC93D), paint::Cover(glm::length(sp2) - 0.22f * (0.55f + 0.45f * (k - 0.809f) / 0.191f), 0.02f));
      return paint::Shade(c, 0.1f * paint::Smooth(0.5f, 0.0f, q.y / H));
    }));
    // The brim is placed relative to `at`, pushed forward by 0.62 R, and its back part disappears
    // inside the dome.
    d.parts.push_back(MakePart("Brim", BlobPatches(vec3(R * 0.78f, 0.012f, R * 0.62f), 2.3f, 4),
                               at * Place(vec3(0.0f, 0.01f, R * 0.62f), vec3(-6.0f, 0.0f, 0.0f)), Flat(Rgb(0xE8573D))));
    d.parts.push_back(MakePart("Button", BlobPatches(vec3(0.018f, 0.012f, 0.018f), 2.0f, 2), at * Place(vec3(0.0f, H, 0.0f)),
                               Flat(Rgb(0xFFC93D))));
    list.push_back(std::move(d));
  }
  // Crown: a gold band with five ball-tipped points and gems.
  {
    Decoration d{"Crown", "Head", {}};
    const float R = hr.x * 0.64f, h = 0.055f, wall = 0.012f;
    const glm::mat4 at = Place(hc + vec3(0.0f, hr.y * 0.86f, 0.0f), vec3(-6.0f, 0.0f, 8.0f));
    const vec4 gold = Rgb(0xFFCB45);
    const std::vector<vec2> ring = {{R - wall, h}, {R, h}, {R, 0.0f}, {R - wall, 0.0f}, {R - wall, h}};
    d.parts.push_back(MakePart("Band", LathePatches(ring, {1, 2, 3}, 28), at, [gold, h](const SurfacePoint& sp) {
      // Shiny returns a paint function, which is called at once here so that the edge lines can be
      // layered over its result.
      vec4 c = Shiny(gold)(sp);
      // Distance to the nearer of two lines, at 15 % and 85 % of the band's height, each 0.006
      // wide.
      const float edge = std::min(std::fabs(sp.local.y - h * 0.15f), std::fabs(sp.local.y - h * 0.85f)) - 0.003f;
      return paint::Layer(c, Rgb(0xE59A14), paint::Cover(edge, 0.002f));
    }));
    for (int i = 0; i < 5; ++i) {
      const float a = 2.0f * kPi * i / 5.0f;
      // The points stand on the middle of the wall. Each cone sinks 0.004 into the band so that no
      // gap shows, which puts its tip at 0.051, inside the ball centred at 0.056.
      const vec3 base(std::sin(a) * (R - wall * 0.5f), h, std::cos(a) * (R - wall * 0.5f));
      const std::vector<vec2> cone = {{0.0f, 0.055f}, {0.022f, 0.0f}, {0.0f, 0.0f}};
      d.parts.push_back(MakePart("Point" + std::to_string(i), LathePatches(cone, {1}, 10), at * Place(base - vec3(0, 0.004f, 0)), Shiny(gold)));
      d.parts.push_back(MakePart("Ball" + std::to_string(i), BlobPatches(vec3(0.012f), 2.0f, 2), at * Place(base + vec3(0, 0.056f, 0)),
                                 Shiny(Rgb(0xFFF1B0))));
    }
    const vec4 gems[3] = {Rgb(0xFF4F79), Rgb(0x4FA8FF), Rgb(0x5CDB8E)};
    for (int i = 0; i < 3; ++i) {
      // The gems sit at -0.7, 0 and 0.7 radians, so the middle one faces forward and the others
      // are about 40 degrees to either side.
      const float a = (i - 1) * 0.7f;
      const vec3 n(std::sin(a), 0.0f, std::cos(a));
      // Facing turns the thin z axis of the gem outwards, so it lies flat against the band at half
      // height.
      d.parts.push_back(MakePart("Gem" + std::to_string(i), BlobPatches(vec3(0.014f, 0.014f, 0.007f), 1.8f, 2),
                                 at * Facing(n * R + vec3(0, h * 0.5f, 0), n), Shiny(gems[i])));
    }
    list.push_back(std::move(d));
  }
  // Bunny ears on a headband.
  {
    Decoration d{"BunnyEars", "Head", {}};
    const vec4 white = Rgb(0xFFFFFF), pink = Rgb(0xFFB3CD);
    const float band = hr.x * 1.06f;
    // The arc covers 1.15 * kPi, about 207 degrees, so the ends reach a little past the half
    // circle. The quarter turn around x stands the ring upright over the head.
    d.parts.push_back(MakePart("Headband", TorusPatches(band, 0.011f, 24, 6, kPi * 1.15f),
                               Place(hc + vec3(0.0f, 0.0f, -0.03f), vec3(90.0f, 0.0f, 0.0f)) * Place(vec3(0.0f), vec3(0.0f, 180.0f, 0.0f)),
                               Flat(Rgb(0xFF8DB4))));
    for (float sx : {-1.0f, 1.0f}) {
      const float tilt = sx * -14.0f;
      // The ear's half length is 0.14 but its centre is raised by only 0.11, so the root sinks in
      // instead of floating. The tilt leans each ear outwards.
      const glm::mat4 at = Place(hc + vec3(sx * hr.x * 0.38f, hr.y * 0.98f + 0.11f, -0.03f), vec3(-8.0f, 0.0f, tilt));
      d.parts.push_back(MakePart(sx > 0 ? "EarL" : "EarR", BlobPatches(vec3(0.045f, 0.14f, 0.022f), 2.1f, 4), at,
                                 [white, pink](const SurfacePoint& sp) {
                                   vec4 c = paint::Shade(white, 0.06f * paint::Smooth(0.0f, -1.0f, sp.local.y / 0.14f));
                                   if (sp.local.z > 0.0f) {
                                     // Negative inside an ellipse 0.026 by 0.1 in half size,
                                     // centred slightly below the middle of the ear. Only the
                                     // front half gets the pink.
                                     const float inner = glm::length(vec2(sp.local.x / 0.026f, (sp.local.y + 0.01f) / 0.1f)) - 1.0f;
                                     c = paint::Layer(c, pink, paint::Cover(inner, 0.08f));
                                   }
                                   return c;
                                 }));
    }
    list.push_back(std::move(d));
  }
  // A big flower clipped above the left ear.
  {
    Decoration d{"Flower", "Head", {}};
    const vec3 n = glm::normalize(vec3(0.62f, 0.62f, 0.48f));
    // `n` has length 1, so multiplying it by the radii gives a point on the head's ellipsoid. The
    // factor 1.13 lifts the flower 13 % further out.
    const vec3 at = hc + n * hr * 1.13f;
    const vec4 petal = Rgb(0xFF8FB1), tip = Rgb(0xFFD1E0);
    for (int i = 0; i < 5; ++i) {
      const float a = 2.0f * kPi * i / 5.0f;
      // The petal is shifted along its own y axis after the spin, so each moves outwards in its
      // own direction, 72 degrees from the next. Swapping the two matrices would not give this
      // ring.
      const glm::mat4 m = Facing(at, n, glm::degrees(a)) * Place(vec3(0.0f, 0.05f, 0.0f));
      d.parts.push_back(MakePart("Petal" + std::to_string(i), BlobPatches(vec3(0.036f, 0.052f, 0.014f), 2.2f, 3), m,
                                 [petal, tip](const SurfacePoint& sp) {
                                   return paint::Layer(petal, tip, paint::Smooth(-0.01f, 0.04f, sp.local.y));
                                 }));
    }
    // Raised by 0.01 along `n` so that it stands out above the inner ends of the petals.
    d.parts.push_back(MakePart("Centre", BlobPatches(vec3(0.03f, 0.03f, 0.018f), 2.0f, 3), Facing(at + n * 0.01f, n),
                               [](const SurfacePoint& sp) {
                                 vec4 c = Rgb(0xFFC93D);
                                 const vec2 q(sp.local.x * 250.0f, sp.local.y * 250.0f);
                                 const vec2 cell = q - glm::floor(q + vec2(0.5f));
                                 return paint::Layer(c, Rgb(0xF0A020), paint::Cover(glm::length(cell) - 0.2f, 0.1f));
                               }));
    list.push_back(std::move(d));
  }
  return list;
}

}  // namespace sp::bake
