/*
 * Builds a chibi figure from shape and look settings, then makes its animation clips. BuildFigure
 * first derives a layout and a joint skeleton. It then appends mesh parts, each with a skin
 * function that binds points to joints and a paint function that colours surface points
 * procedurally. Paint works by layering signed-distance shapes, negative inside, so later layers
 * cover earlier ones. The second half turns a phase from 0 to 1 into a pose, starting from the
 * rest skeleton and adding turns or a two-bone arm reach. Model space has +y up, +z at the face
 * and +x on the figure's left.
 */
#include "figure.h"

#include <cmath>

#include "paint.h"

namespace sp::bake {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
constexpr float kPi = 3.14159265f;

// The order carries meaning. Parents come before children, and a limb's three joints are
// consecutive from root to tip, so code reaches them as base, base + 1 and base + 2. Reordering
// breaks AddJoints, the skin functions and the poses.
enum JointId {
  kRoot, kHips, kSpine, kChest, kNeck, kHead,
  kUpperArmL, kLowerArmL, kHandL, kUpperArmR, kLowerArmR, kHandR,
  kUpperLegL, kLowerLegL, kFootL, kUpperLegR, kLowerLegR, kFootR, kJointCount
};

// Rigid binding to one joint. It fills in the joint index alone and relies on the default weights
// of Influence.
Influence One(int j) {
  Influence inf;
  inf.joints[0] = j;
  return inf;
}

Influence Two(int a, int b, float wb) {
  Influence inf;
  inf.joints[0] = a;
  inf.joints[1] = b;
  inf.weights[0] = 1.0f - wb;
  inf.weights[1] = wb;
  return inf;
}

// Blend weight along a limb: 0 at `from`, 1 at `to`, eased around the joint at `mid`.
float LimbBlend(vec3 p, vec3 from, vec3 to, float mid, float width) {
  // Projecting onto the limb axis gives a fraction that ignores the distance from the axis, so a
  // whole ring of the limb bends together. With mid 0.5 and width 0.18 the blend starts at 0.32
  // and is complete at 0.68. `from` and `to` must differ, or the division is by zero.
  const vec3 axis = to - from;
  const float t = glm::dot(p - from, axis) / glm::dot(axis, axis);
  return paint::Smooth(mid - width, mid + width, t);
}

// Direction on the unit sphere of a point around the head.
vec3 HeadDir(const Figure& f, vec3 p) { return glm::normalize((p - f.headCenter) / f.headRadii); }

// Height of the hairline for a head direction's azimuth (0 at the front).
float Hairline(Hair hair, float az) {
  // The absolute azimuth makes the hairline the same on both sides. Heights are the y of a unit
  // head direction, so 1 is the crown and -1 the chin side.
  const float a = std::fabs(az);
  float front = 0.40f, side = 0.05f, back = -0.62f;
  switch (hair) {
    case Hair::Buns: front = 0.42f; side = -0.05f; back = -0.55f; break;
    case Hair::Tuft: front = 0.50f; side = 0.18f; back = -0.35f; break;
    case Hair::Bob: front = 0.36f; side = -0.55f; back = -0.75f; break;
    case Hair::Short: front = 0.55f; side = 0.25f; back = -0.25f; break;
    case Hair::Ponytail: front = 0.48f; side = -0.15f; back = -0.4f; break;
  }
  // Soft scallops of a fringe across the forehead.
  const float fringe = a < 1.0f ? 0.06f * std::fabs(std::sin(az * 5.5f)) * (1.0f - a) : 0.0f;
  // The side blend ends at 1.5 rad, before the back blend begins at 1.6, so the line passes
  // through exactly `side` in between. For Buns that is 0.42 at the front, -0.05 near 1.55 rad and
  // -0.55 behind 2.8 rad.
  const float toSide = paint::Smooth(0.55f, 1.5f, a), toBack = paint::Smooth(1.6f, 2.8f, a);
  return glm::mix(glm::mix(front - fringe, side, toSide), back, toBack);
}

// 1 above the hairline, 0 below it, with a soft edge of `aa` to either side. The head's paint and
// the hair shell's shape both use this mask, which keeps the coloured scalp and the raised hair
// aligned.
float HairMask(Hair hair, vec3 d, float aa) {
  const float az = std::atan2(d.x, d.z);
  return paint::Smooth(-aa, aa, d.y - Hairline(hair, az));
}

// Matches by name, so these strings must stay equal to the ones AddTorso and AddArms pass in. The
// arms count as clothes even where a short sleeve leaves them skin-coloured.
bool IsClothes(const std::string& part) {
  return part == "Torso" || part == "ArmL" || part == "ArmR";
}

// Heights and directions of the bind pose, from the ground up.
struct Layout {
  float footH{0.0f};
  float ankleY{0.0f};
  float hipY{0.0f};
  float torsoBottom{0.0f};
  float torsoTop{0.0f};
  float hipX{0.0f};
  float shoulderY{0.0f};
  float shoulderX{0.0f};
  vec3 armDirL{0.0f};
  vec3 armDirR{0.0f};
};

// Appends parts in order; with `split`, clothes go to primitive 0 and the rest to primitive 1.
class PartAdder {
 public:
  PartAdder(Figure& f, bool split) : m_figure(&f), m_split(split) {}

  // Returns the stored part so that the caller can still set its paint or density. Treat the
  // reference as good only until the next call, because push_back may move the parts.
  Part& operator()(const std::string& name, std::vector<Patch> patches, glm::mat4 transform, SkinFn skin) {
    Part p;
    p.name = name;
    p.patches = std::move(patches);
    p.transform = transform;
    p.skin = std::move(skin);
    // Without `split` the whole figure shares primitive 0.
    p.primitive = m_split ? (IsClothes(name) ? 0 : 1) : 0;
    m_figure->parts.push_back(std::move(p));
    return m_figure->parts.back();
  }

 private:
  Figure* m_figure{nullptr};
  bool m_split{false};
};

// Also sets the figure's landmarks.
Layout LayOut(const FigureShape& s, Figure& f) {
  // Stacks the body upwards from the ground at y = 0, so later lines need the earlier ones. A leg
  // radius of 0.1 gives a foot half-height of 0.085 and an ankle at 0.102.
  Layout at;
  at.footH = s.legRadius * 0.85f;
  at.ankleY = at.footH * 1.2f;
  at.hipY = at.ankleY + s.legLength;
  // The torso starts a little below the hip joints, so the tops of the legs are buried in it and
  // leave no gap when they swing.
  at.torsoBottom = at.hipY - s.legRadius * 0.6f;
  at.torsoTop = at.torsoBottom + s.torsoHeight;
  at.hipX = s.torsoWidth * 0.5f;
  f.headRadii = vec3(s.headRadius, s.headRadius * s.headTall, s.headRadius * 0.96f);
  // At 0.86 of its radius above the torso, the head sinks 0.14 of that radius below the torso's
  // top, which hides the join.
  f.headCenter = vec3(0.0f, at.torsoTop + f.headRadii.y * 0.86f, 0.01f);
  f.neckCenter = vec3(0.0f, at.torsoTop, 0.0f);
  f.neckRadius = s.torsoWidth * 0.62f;
  f.chestFrontZ = s.torsoDepth;
  // The extra 8 % leaves room for a hair shell scaled to 1.075. A tuft stands higher, since its
  // centre is already at 1.08.
  f.height = f.headCenter.y + f.headRadii.y * 1.08f;
  {
    // Finds how wide the torso is at the collar, just under the head. The torso is a blob of power
    // 2.6, so at normalised height h its section shrinks by (1 - h^2.6)^(1/2.6); h = 0.8 gives
    // about 0.73. The power must match the one AddTorso passes. The max keeps pow from a negative
    // base and yields zero radii if the collar falls outside the torso.
    const float torsoCenter = (at.torsoTop + at.torsoBottom) * 0.5f, half = s.torsoHeight * 0.5f;
    f.collarY = f.headCenter.y - f.headRadii.y - 0.008f;
    const float k = std::pow(std::max(0.0f, 1.0f - std::pow(std::fabs((f.collarY - torsoCenter) / half), 2.6f)), 1.0f / 2.6f);
    f.collarRadii = glm::vec2(s.torsoWidth, s.torsoDepth) * k;
  }
  at.shoulderY = at.torsoTop - s.armRadius * 1.4f;
  at.shoulderX = s.torsoWidth * 0.78f;
  // The arms hang 22 degrees out from straight down, about (0.37, -0.93, 0) on the left. The right
  // arm is its mirror image.
  at.armDirL = glm::normalize(vec3(std::sin(glm::radians(22.0f)), -std::cos(glm::radians(22.0f)), 0.0f));
  at.armDirR = vec3(-at.armDirL.x, at.armDirL.y, 0.0f);
  return at;
}

void AddJoints(const FigureShape& s, const Layout& at, Skeleton& skeleton) {
  // Joint heads are stored as bind-pose positions in model space, not as offsets from the parent;
  // code that needs a bone vector subtracts two heads.
  auto& J = skeleton.joints;
  J.resize(kJointCount);
  J[kRoot] = {"Root", -1, vec3(0.0f)};
  J[kHips] = {"Hips", kRoot, vec3(0.0f, at.hipY, 0.0f)};
  J[kSpine] = {"Spine", kHips, vec3(0.0f, at.torsoBottom + s.torsoHeight * 0.35f, 0.0f)};
  J[kChest] = {"Chest", kSpine, vec3(0.0f, at.torsoBottom + s.torsoHeight * 0.7f, 0.0f)};
  J[kNeck] = {"Neck", kChest, vec3(0.0f, at.torsoTop - 0.005f, 0.0f)};
  J[kHead] = {"Head", kNeck, vec3(0.0f, at.torsoTop + 0.02f, 0.0f)};
  for (int side = 0; side < 2; ++side) {
    const float sx = side == 0 ? 1.0f : -1.0f;
    const vec3 dir = side == 0 ? at.armDirL : at.armDirR;
    const vec3 shoulder(sx * at.shoulderX, at.shoulderY, 0.0f);
    const std::string n = side == 0 ? ".L" : ".R";
    const int base = side == 0 ? kUpperArmL : kUpperArmR;
    J[base] = {"UpperArm" + n, kChest, shoulder};
    // The elbow is at half the arm, which is why AddArms centres its skin blend on 0.5.
    J[base + 1] = {"LowerArm" + n, base, shoulder + dir * (s.armLength * 0.5f)};
    J[base + 2] = {"Hand" + n, base + 1, shoulder + dir * s.armLength};
    const int leg = side == 0 ? kUpperLegL : kUpperLegR;
    J[leg] = {"UpperLeg" + n, kHips, vec3(sx * at.hipX, at.hipY, 0.0f)};
    J[leg + 1] = {"LowerLeg" + n, leg, vec3(sx * at.hipX, at.ankleY + s.legLength * 0.45f, 0.0f)};
    J[leg + 2] = {"Foot" + n, leg + 1, vec3(sx * at.hipX, at.ankleY, 0.0f)};
  }
}

// Head with the face painted on its front.
void AddHead(const Figure& f, PartAdder& add, const FigureLook& look) {
  Part& head = add("Head", BlobPatches(f.headRadii, 2.3f, 6), Place(f.headCenter), [](vec3) { return One(kHead); });
  // Applies to the head part alone, so the other parts keep the default density.
  head.density = 1.25f;  // a little extra detail for the face
  const Figure* fig = &f;
  head.paint = [fig, look](const SurfacePoint& sp) {
    const vec3 d = HeadDir(*fig, sp.position);
    // Face shapes are measured in head directions, not model units, so the texel size is divided
    // by the head radius to get a matching edge width.
    const float aa = sp.texel / fig->headRadii.x * 1.2f;
    vec4 c = paint::Shade(look.skin, 0.06f * paint::Smooth(0.2f, -1.0f, d.y));
    // The face is drawn from x and y alone, so without this test it would appear again on the back
    // of the head.
    if (d.z > 0.0f) {
      const vec2 q(d.x, d.y);
      // Blush.
      for (float sx : {-1.0f, 1.0f}) {
        // The wide range from 0.04 to -0.03 gives the blush a soft rim, unlike the texel-sharp
        // edges of the eyes and mouth.
        const float e = paint::Ellipse(q, {sx * 0.56f, -0.3f}, {0.13f, 0.07f});
        c = paint::Layer(c, look.blush, paint::Smooth(0.04f, -0.03f, e));
      }
      // Eyes: tall ovals with two shines.
      for (float sx : {-1.0f, 1.0f}) {
        const vec2 ec(sx * 0.34f, -0.1f);
        c = paint::Layer(c, look.eyes, paint::Cover(paint::Ellipse(q, ec, {0.11f, 0.15f}), aa));
        // The shines have the same offset in both eyes instead of being mirrored, so the light
        // seems to come from one side.
        c = paint::Layer(c, vec4(1.0f), paint::Cover(paint::Circle(q, ec + vec2(-0.03f, 0.06f), 0.045f), aa));
        c = paint::Layer(c, vec4(1.0f), paint::Cover(paint::Circle(q, ec + vec2(0.04f, -0.065f), 0.021f), aa));
        if (look.lashes) {
          const vec2 a = ec + vec2(sx * 0.09f, 0.09f), b = ec + vec2(sx * 0.15f, 0.14f);
          c = paint::Layer(c, look.eyes, paint::Cover(paint::Segment(q, a, b) - 0.014f, aa));
        }
        // Brows.
        const float brow = std::fabs(paint::Circle(q, ec + vec2(0.0f, 0.02f), 0.215f)) - 0.014f;
        // The brow is a thin ring around the eye, cut down here to its top. The ring peaks 0.235
        // above the eye centre; the mask fades in from 0.18 to 0.21 and fades out sideways between
        // 0.02 and 0.12 from the middle.
        const float browMask = paint::Smooth(0.18f, 0.21f, q.y - ec.y) * paint::Smooth(0.1f, 0.0f, std::fabs(q.x - ec.x) - 0.02f);
        c = paint::Layer(c, paint::Shade(look.hairColor, 0.35f), paint::Cover(brow, aa) * browMask);
      }
      // Mouth.
      const vec2 mc(0.0f, -0.3f);
      if (look.smile == Smile::Open) {
        // The max of two distances is their intersection: a disc cut flat at the top, spanning y
        // from -0.36 to -0.27.
        const float open = std::max(paint::Circle(q, mc + vec2(0.0f, 0.04f), 0.1f), q.y - (mc.y + 0.03f));
        c = paint::Layer(c, vec4(0.55f, 0.18f, 0.25f, 1.0f), paint::Cover(open, aa));
        // Intersecting with `open` keeps the tongue inside the mouth. Its disc reaches down to
        // -0.445, but nothing below the lip at -0.36 is drawn.
        const float tongue = std::max(paint::Circle(q, mc + vec2(0.0f, -0.085f), 0.06f), open);
        c = paint::Layer(c, vec4(1.0f, 0.5f, 0.55f, 1.0f), paint::Cover(tongue, aa));
      } else if (look.smile == Smile::Small) {
        // A thin ring cut off above y = -0.27, which leaves its lower arc as the smile.
        const float arc = std::max(std::fabs(paint::Circle(q, mc + vec2(0.0f, 0.05f), 0.075f)) - 0.013f, q.y - (mc.y + 0.03f));
        c = paint::Layer(c, look.eyes, paint::Cover(arc, aa));
      } else {
        // Two half rings side by side form a w. The min joins them, so the start value has to be
        // larger than any real distance.
        float w = 1e9f;
        for (float sx : {-1.0f, 1.0f}) {
          const float arc = std::max(std::fabs(paint::Circle(q, mc + vec2(sx * 0.04f, 0.02f), 0.04f)) - 0.011f, q.y - (mc.y + 0.02f));
          w = std::min(w, arc);
        }
        c = paint::Layer(c, look.eyes, paint::Cover(w, aa));
      }
    }
    // Hair colour under the hair line, so the hair shell never shows a skin gap.
    c = paint::Layer(c, look.hairColor, HairMask(look.hair, d, 0.02f) * (d.z < 0.3f || d.y > 0.3f ? 1.0f : 0.0f));
    return c;
  };
}

// Hair: a shell around the head that dives under the skin outside the hair region.
void AddHair(const Figure& f, PartAdder& add, const FigureLook& look) {
  const Figure* fig = &f;
  const Hair hair = look.hair;
  const vec3 radii = f.headRadii;
  // Scales a point along its own ray, so its head direction, and with it the hairline, stays put.
  // Mask 0 gives 0.9, below the skin; mask 1 gives 1.075, or 1.1 for a bob. The shell therefore
  // breaks through the skin at a mask of about 0.57, slightly above the hairline, and the head's
  // painted hair colour fills that strip.
  auto deform = [hair, radii](vec3 q) {
    const vec3 d = glm::normalize(q / radii);
    const float m = HairMask(hair, d, 0.07f);
    const float puff = hair == Hair::Bob ? 1.1f : 1.075f;
    return q * (0.9f + (puff - 0.9f) * m);
  };
  Part& shell = add("Hair", BlobPatches(radii, 2.3f, 6, deform), Place(f.headCenter), [](vec3) { return One(kHead); });
  shell.paint = [fig, look](const SurfacePoint& sp) {
    const vec3 d = HeadDir(*fig, sp.position);
    const float az = std::atan2(d.x, d.z);
    vec4 c = look.hairColor;
    // Strands and a glossy band.
    c = paint::Shade(c, 0.1f * paint::Smooth(0.2f, -0.8f, d.y));
    // The gloss band dips towards the middle of the front: its centre is at y = 0.54 for azimuth 0
    // and about 0.59 at 1.2 rad, where it is cut off. It is 0.05 wide to either side before
    // softening.
    const float band = std::fabs(d.y - 0.62f + 0.08f * std::cos(az)) - 0.05f;
    c = paint::Layer(c, vec4(1.0f, 1.0f, 1.0f, 0.22f), paint::Smooth(0.03f, -0.02f, band) * (std::fabs(az) < 1.2f ? 1.0f : 0.0f));
    return c;
  };
  // Adds a separate blob that moves rigidly with the head. The helper may capture by reference
  // since it is used within this function, but the paint function outlives the call and so copies
  // `look`.
  auto hairPiece = [&](const std::string& name, vec3 radii2, vec3 at, vec3 euler) {
    Part& p = add(name, BlobPatches(radii2, 2.2f, 4), Place(at, euler), [](vec3) { return One(kHead); });
    p.paint = [look](const SurfacePoint& sp) {
      const float az = std::atan2(sp.local.x, sp.local.z);
      (void)az;
      return paint::Shade(look.hairColor, 0.08f * paint::Smooth(0.2f, -1.0f, sp.local.y / glm::length(sp.local)));
    };
  };
  const vec3 hc = f.headCenter, hr = f.headRadii;
  if (hair == Hair::Buns)
    for (float sx : {-1.0f, 1.0f})
      hairPiece(sx < 0 ? "BunR" : "BunL", vec3(hr.x * 0.36f), hc + vec3(sx * hr.x * 0.62f, hr.y * 0.78f, -hr.z * 0.1f), vec3(0.0f));
  if (hair == Hair::Tuft)
    hairPiece("Tuft", vec3(hr.x * 0.16f, hr.y * 0.3f, hr.x * 0.12f), hc + vec3(hr.x * 0.1f, hr.y * 1.08f, hr.z * 0.15f), vec3(-25.0f, 0.0f, -30.0f));
  if (hair == Hair::Ponytail)
    hairPiece("Ponytail", vec3(hr.x * 0.3f, hr.y * 0.55f, hr.x * 0.28f), hc + vec3(0.0f, hr.y * 0.05f, -hr.z * 1.0f), vec3(-25.0f, 0.0f, 0.0f));
}

void AddEars(const Figure& f, PartAdder& add, const FigureShape& s, const FigureLook& look) {
  for (float sx : {-1.0f, 1.0f}) {
    // Slightly less than one head radius out, so the inner part of the ear is sunk into the head.
    const vec3 at = f.headCenter + vec3(sx * f.headRadii.x * 0.97f, -f.headRadii.y * 0.08f, -0.01f);
    // The ear size is given for a head radius of 0.25 and scales in proportion; a radius of 0.5
    // doubles it.
    Part& ear = add(sx > 0 ? "EarL" : "EarR", BlobPatches(vec3(0.03f, 0.055f, 0.04f) * (s.headRadius / 0.25f), 2.0f, 3),
                    Place(at, vec3(0.0f, 0.0f, -sx * 10.0f)), [](vec3) { return One(kHead); });
    ear.paint = [look](const SurfacePoint&) { return paint::Shade(look.skin, 0.04f); };
  }
}

void AddNeck(PartAdder& add, const FigureShape& s, const Layout& at, const FigureLook& look) {
  // The height is fixed while the width follows the torso. The blob reaches from 0.03 below the
  // torso's top to 0.05 above it, bridging torso and head.
  Part& neck = add("Neck", BlobPatches(vec3(s.torsoWidth * 0.45f, 0.04f, s.torsoWidth * 0.45f), 2.0f, 3),
                   Place(vec3(0.0f, at.torsoTop + 0.01f, 0.0f)), [](vec3) { return One(kNeck); });
  neck.paint = [look](const SurfacePoint&) { return paint::Shade(look.skin, 0.1f); };
}

// The outfit over the torso, between the hem at `bottom` and the neck at `top`.
PaintFn OutfitPaint(const FigureLook& look, float top, float bottom, float depth, float width) {
  return [look, top, bottom, depth, width](const SurfacePoint& sp) {
    const vec3 p = sp.position;
    const float aa = sp.texel * 1.2f;
    // `t` has no unit but `aa` is in model units. Distances in `t` are therefore multiplied by
    // (top - bottom) before they are compared with `aa`; leaving that out would change the
    // softness of the edge.
    const float t = (p.y - bottom) / (top - bottom);  // 0 hem, 1 neck
    // Buttons, pockets and prints are laid out in x and y, so they would also show up on the back
    // without this test.
    const bool front = sp.normal.z > 0.3f;
    const vec2 fp(p.x, p.y);
    vec4 c = look.top;
    switch (look.outfit) {
      case Outfit::Dress:
      case Outfit::Skirt: {
        // Lighter bodice, a waist ribbon, white hem trim with scallops, buttons.
        if (look.outfit == Outfit::Skirt) c = paint::Layer(c, look.bottom, paint::Cover(t - 0.45f, aa / (top - bottom)));
        // Covers `t` from 0.43 to 0.53 and so hides the edge between skirt and bodice at 0.45.
        const float ribbon = std::fabs(t - 0.48f) - 0.05f;
        c = paint::Layer(c, look.accent, paint::Cover(ribbon * (top - bottom), aa));
        const float az = std::atan2(p.x, p.z);
        // The hem is white below 0.1 to 0.13. The absolute sine of eight times the azimuth gives
        // 16 scallops around the body, and whole periods make them meet at the back.
        const float hem = t - (0.1f + 0.03f * std::fabs(std::sin(az * 8.0f)));
        c = paint::Layer(c, vec4(1.0f), paint::Cover(hem * (top - bottom), aa));
        if (front)
          for (int i = 0; i < 2; ++i) {
            const float d = paint::Circle(fp, {0.0f, bottom + (0.68f + i * 0.14f) * (top - bottom)}, width * 0.07f);
            c = paint::Layer(c, vec4(1.0f), paint::Cover(d, aa));
          }
        break;
      }
      case Outfit::Hoodie: {
        // Kangaroo pocket, drawstrings and a ribbed hem.
        if (front) {
          const float pocket = paint::Ellipse(fp, {0.0f, bottom + 0.3f * (top - bottom)}, {width * 0.55f, (top - bottom) * 0.17f});
          c = paint::Layer(c, paint::Shade(look.top, 0.12f), paint::Cover(pocket, aa));
          // The absolute value turns the filled pocket into its outline. The width follows the
          // texel size, so the line stays about equally thick in texels.
          c = paint::Layer(c, paint::Shade(look.top, 0.25f), paint::Cover(std::fabs(pocket) - aa * 0.6f, aa));
          for (float sx : {-1.0f, 1.0f}) {
            const float cord = paint::Segment(fp, {sx * width * 0.2f, top - 0.01f}, {sx * width * 0.24f, bottom + 0.68f * (top - bottom)}) - width * 0.035f;
            c = paint::Layer(c, vec4(1.0f), paint::Cover(cord, aa));
            c = paint::Layer(c, look.accent, paint::Cover(paint::Circle(fp, {sx * width * 0.24f, bottom + 0.66f * (top - bottom)}, width * 0.06f), aa));
          }
        }
        c = paint::Layer(c, paint::Shade(look.top, 0.12f), paint::Cover((t - 0.12f) * (top - bottom), aa));
        break;
      }
      case Outfit::Overalls: {
        // Bib and trousers over a shirt, with straps and two buttons.
        const float lower = (t - 0.42f) * (top - bottom);
        const float bib = std::max(std::fabs(p.x) - width * 0.5f, (t - 0.8f) * (top - bottom));
        float strap = 1e9f;
        for (float sx : {-1.0f, 1.0f})
          strap = std::min(strap, std::fabs(p.x - sx * width * 0.45f) - width * 0.1f);
        float overall = lower;
        if (front) overall = std::min(overall, bib);
        if (t > 0.75f) overall = std::min(overall, std::max(strap, -(t - 0.75f)));
        c = paint::Layer(c, look.bottom, paint::Cover(overall, aa));
        if (front)
          for (float sx : {-1.0f, 1.0f}) {
            const float b = paint::Circle(fp, {sx * width * 0.42f, bottom + 0.76f * (top - bottom)}, width * 0.07f);
            c = paint::Layer(c, look.accent, paint::Cover(b, aa));
          }
        if (front) {
          const float pocket = std::max(std::fabs(p.x) - width * 0.22f, std::fabs(p.y - (bottom + 0.6f * (top - bottom))) - (top - bottom) * 0.08f);
          c = paint::Layer(c, paint::Shade(look.bottom, 0.15f), paint::Cover(std::fabs(pocket) - aa * 0.5f, aa));
        }
        break;
      }
      case Outfit::Shirt: {
        // A collared shirt with a button line and trousers' belt at the bottom.
        c = paint::Layer(c, look.bottom, paint::Cover((t - 0.18f) * (top - bottom), aa));
        if (front) {
          // The button strip stops at 0.18, where the trousers begin; the second term is negative
          // above that height.
          const float placket = std::max(std::fabs(p.x) - width * 0.02f, -(t - 0.18f) * (top - bottom));
          c = paint::Layer(c, paint::Shade(look.top, 0.15f), paint::Cover(placket, aa));
          for (int i = 0; i < 3; ++i)
            c = paint::Layer(c, vec4(1.0f), paint::Cover(paint::Circle(fp, {0.0f, bottom + (0.35f + 0.2f * i) * (top - bottom)}, width * 0.045f), aa));
          const float collar = std::max(paint::Segment(fp, {-width * 0.35f, top}, {0.0f, top - (top - bottom) * 0.18f}),
                                        0.0f) - width * 0.08f;
          const float collar2 = paint::Segment(fp, {width * 0.35f, top}, {0.0f, top - (top - bottom) * 0.18f}) - width * 0.08f;
          c = paint::Layer(c, look.accent, paint::Cover(std::min(collar, collar2), aa));
        }
        // The belt spans 0.165 to 0.235 and is painted last, over the edge between shirt and
        // trousers and the lower end of the button strip.
        c = paint::Layer(c, look.accent, paint::Cover((std::fabs(t - 0.2f) - 0.035f) * (top - bottom), aa));
        break;
      }
      case Outfit::Tee: {
        c = paint::Layer(c, look.bottom, paint::Cover((t - 0.22f) * (top - bottom), aa));
        if (front) {
          // A big star on the chest.
          const vec2 sc(0.0f, bottom + 0.6f * (top - bottom));
          const float r = width * 0.38f;
          const vec2 q = fp - sc;
          const float a = std::atan2(q.x, q.y);
          // Folds the angle into one 72 degree sector, repeated five times. At angle 0 `k` is
          // 0.809 and the radius below becomes 0.55 r; at 36 degrees `k` is 1 and the radius is
          // the full r. The constants 0.809 and 0.191 are cos 36 degrees and its remainder to 1.
          const float k = std::cos(kPi / 5.0f) / std::cos(std::fmod(std::fabs(a) + kPi / 5.0f, 2.0f * kPi / 5.0f) - kPi / 5.0f);
          c = paint::Layer(c, look.accent, paint::Cover(glm::length(q) - r * (0.55f + 0.45f * (k - 0.809f) / 0.191f), aa));
        }
        break;
      }
    }
    // Shades the finished outfit towards the hem, trims included; from 0.6 upwards it adds
    // nothing.
    return paint::Shade(c, 0.07f * paint::Smooth(0.6f, 0.0f, t));
  };
}

// Torso with the outfit painted on.
void AddTorso(PartAdder& add, const FigureShape& s, const Layout& at, const FigureLook& look) {
  const float flare = s.flare, h = s.torsoHeight;
  // Widens the skirt part of the blob while leaving its heights unchanged, so the paint's `t`
  // still holds. A flare of 0.5 makes the hem 1.5 times as wide and 1.4 times as deep; above 0.3 h
  // the shape is untouched, which keeps the collar size from LayOut valid there.
  auto deform = [flare, h](vec3 q) {
    const float t = paint::Smooth(0.3f * h, -0.5f * h, q.y);  // 0 at the chest, 1 at the hem
    return vec3(q.x * (1.0f + flare * t), q.y, q.z * (1.0f + flare * 0.8f * t));
  };
  const vec3 center(0.0f, (at.torsoTop + at.torsoBottom) * 0.5f, 0.0f);
  Part& torso = add("Torso", BlobPatches(vec3(s.torsoWidth, h * 0.5f, s.torsoDepth), 2.6f, 5, deform), Place(center),
                    [bottom = at.torsoBottom, h](vec3 p) {
                      // Both branches give full weight to the spine at t = 0.35, so the skin does
                      // not tear where they meet. If one limit moves, the other has to follow.
                      const float t = (p.y - bottom) / h;
                      if (t < 0.35f) return Two(kHips, kSpine, paint::Smooth(0.1f, 0.35f, t));
                      return Two(kSpine, kChest, paint::Smooth(0.35f, 0.75f, t));
                    });
  torso.paint = OutfitPaint(look, at.torsoTop, at.torsoBottom, s.torsoDepth, s.torsoWidth);
}

// Arms: one blob per arm bending at the elbow, with a round hand.
void AddArms(const Figure& f, PartAdder& add, const FigureShape& s, const FigureLook& look) {
  const auto& J = f.skeleton.joints;
  for (int side = 0; side < 2; ++side) {
    const int base = side == 0 ? kUpperArmL : kUpperArmR;
    const vec3 shoulder = J[base].head, hand = J[base + 2].head;
    const vec3 dir = glm::normalize(hand - shoulder);
    const float len = s.armLength;
    // The blob is modelled along y, so it is turned from straight down onto the arm's direction.
    const glm::quat q = RotationBetween(vec3(0, -1, 0), dir);
    // The centre at 0.45 and half-length of 0.56 make the arm run from 0.11 of its length above
    // the shoulder joint to 0.01 past the hand joint. That buries its top in the torso and its end
    // in the hand.
    const glm::mat4 m = Place(shoulder + dir * (len * 0.45f)) * glm::mat4_cast(q);
    Part& arm = add(side == 0 ? "ArmL" : "ArmR", BlobPatches(vec3(s.armRadius, len * 0.56f, s.armRadius), 2.0f, 4), m,
                    [base, shoulder, hand](vec3 p) { return Two(base, base + 1, LimbBlend(p, shoulder, hand, 0.5f, 0.18f)); });
    const Outfit outfit = look.outfit;
    arm.paint = [look, outfit, shoulder, hand](const SurfacePoint& sp) {
      const vec3 axis = hand - shoulder;
      const float t = glm::dot(sp.position - shoulder, axis) / glm::dot(axis, axis);
      const float aa = sp.texel * 1.2f / glm::length(axis);
      const bool longSleeve = outfit == Outfit::Hoodie || outfit == Outfit::Shirt;
      // A full sleeve ends at 1.2, beyond the blob's own end near 1.01, so no skin is left. Its
      // cuff is then set by hand at 0.88 to 0.98, while the other sleeves place theirs just inside
      // their end: 0.78 to 0.88 for long, 0.36 to 0.42 for short.
      const float sleeveEnd = look.fullSleeves ? 1.2f : longSleeve ? 0.88f : 0.42f;
      vec4 c = look.skin;
      c = paint::Layer(c, look.top, paint::Cover(t - sleeveEnd, aa));
      if (look.fullSleeves) c = paint::Layer(c, paint::Shade(look.top, 0.14f), paint::Cover(std::fabs(t - 0.93f) - 0.05f, aa));
      else if (longSleeve) c = paint::Layer(c, paint::Shade(look.top, 0.14f), paint::Cover(std::fabs(t - sleeveEnd + 0.05f) - 0.05f, aa));
      else c = paint::Layer(c, vec4(1.0f), paint::Cover(std::fabs(t - sleeveEnd + 0.03f) - 0.03f, aa));
      return c;
    };
    // Set half a radius past the hand joint, so the hand overlaps the arm's end and still turns
    // about the wrist.
    Part& h = add(side == 0 ? "HandL" : "HandR", BlobPatches(vec3(s.handRadius), 2.0f, 3),
                  Place(hand + dir * (s.handRadius * 0.5f)), [base](vec3) { return One(base + 2); });
    h.paint = [look](const SurfacePoint& sp) { return paint::Shade(look.skin, 0.06f * paint::Smooth(0.0f, -1.0f, sp.local.y / glm::length(sp.local))); };
  }
}

// Legs and feet.
void AddLegs(const Figure& f, PartAdder& add, const FigureShape& s, const FigureLook& look) {
  const auto& J = f.skeleton.joints;
  for (int side = 0; side < 2; ++side) {
    const int base = side == 0 ? kUpperLegL : kUpperLegR;
    const vec3 hip = J[base].head, ankle = J[base + 2].head;
    const float len = hip.y - ankle.y;
    // A half-length of 0.62 overshoots hip and ankle by about 0.12 of the leg, pushing the ends
    // into torso and foot.
    Part& leg = add(side == 0 ? "LegL" : "LegR", BlobPatches(vec3(s.legRadius, len * 0.62f, s.legRadius), 2.2f, 4),
                    Place((hip + ankle) * 0.5f + vec3(0.0f, 0.01f, 0.0f)),
                    [base, hip, ankle](vec3 p) { return Two(base, base + 1, LimbBlend(p, hip, ankle, 0.5f, 0.2f)); });
    const Outfit outfit = look.outfit;
    leg.paint = [look, outfit, hip, ankle](const SurfacePoint& sp) {
      const float t = (hip.y - sp.position.y) / (hip.y - ankle.y);  // 0 hip, 1 ankle
      const float aa = sp.texel * 1.2f / (hip.y - ankle.y);
      vec4 c = look.skin;
      // How far down the trousers reach, as a fraction from hip to ankle. A negative value marks
      // outfits with bare legs and skips the trousers.
      float covered = 0.0f;
      switch (outfit) {
        case Outfit::Overalls: covered = 0.8f; break;
        case Outfit::Shirt: covered = 0.85f; break;
        case Outfit::Hoodie: case Outfit::Tee: covered = 0.45f; break;
        default: covered = -1.0f; break;
      }
      // A leg colour with zero alpha means unset, and the outfit's bottom colour is used instead.
      const vec4 trousers = look.legs.a > 0.0f ? look.legs : look.bottom;
      if (covered > 0.0f) c = paint::Layer(c, trousers, paint::Cover(t - covered, aa));
      if (outfit == Outfit::Overalls) c = paint::Layer(c, paint::Shade(trousers, 0.15f), paint::Cover(std::fabs(t - covered + 0.06f) - 0.06f, aa));
      // Socks.
      c = paint::Layer(c, vec4(1.0f), paint::Cover(0.72f - t, aa) * (covered < 0.72f ? 1.0f : 0.0f));
      return c;
    };
    // Must equal footH in LayOut. The foot's centre height and its half-height are both this
    // value, so the sole touches y = 0.
    const float footH = s.legRadius * 0.85f;
    Part& foot = add(side == 0 ? "FootL" : "FootR", BlobPatches(vec3(s.legRadius * 1.12f, footH, s.footLength), 2.6f, 4),
                     Place(vec3(ankle.x * 1.05f, footH, s.footLength * 0.3f)), [base](vec3) { return One(base + 2); });
    const float soleTop = footH * 0.6f;
    foot.paint = [look, soleTop](const SurfacePoint& sp) {
      vec4 c = look.shoes;
      c = paint::Layer(c, vec4(1.0f), paint::Cover(sp.position.y - soleTop, sp.texel * 1.2f));
      const float toe = glm::length(vec2(sp.local.x, sp.local.z - 0.7f * 0.09f)) - 0.045f;
      c = paint::Layer(c, vec4(1.0f, 1.0f, 1.0f, 0.25f), paint::Cover(toe, sp.texel * 1.2f) * (sp.local.y > 0.0f ? 1.0f : 0.0f));
      return c;
    };
  }
}

}  // namespace

Figure BuildFigure(const FigureShape& s, const FigureLook& look, bool split) {
  Figure f;
  // The layout comes first, since the joints and the head's placement depend on it, and the
  // skeleton comes before the arms and legs, which read their joint positions from it. The order
  // of the calls below is the order of the parts in the figure.
  const Layout at = LayOut(s, f);
  AddJoints(s, at, f.skeleton);
  PartAdder add(f, split);
  AddHead(f, add, look);
  AddHair(f, add, look);
  AddEars(f, add, s, look);
  AddNeck(add, s, at, look);
  AddTorso(add, s, at, look);
  AddArms(f, add, s, look);
  AddLegs(f, add, s, look);
  return f;
}


// ---- animation ----

namespace {

// Smoothstep: maps 0..1 to 0..1 with zero slope at both ends, so motions start and stop gently.
float Ease(float x) { return x * x * (3.0f - 2.0f * x); }
// 0 before `a`, 1 after `b`, eased in between; `b` must be greater than `a`. Window(0.3, 0.25,
// 0.45) is a quarter of the way through and gives about 0.16.
float Window(float x, float a, float b) { return Ease(std::clamp((x - a) / (b - a), 0.0f, 1.0f)); }
// Rises from 0 at `a` to 1 at `peak` and falls to 0 at `b`. Outside that span it is 0, so bumps
// can be added up without disturbing the rest of the clip.
float Bump(float x, float a, float peak, float b) { return x < peak ? Window(x, a, peak) : 1.0f - Window(x, peak, b); }


// Working state for one pose. It refers to the figure rather than copying it, and starts from the
// rest pose, to which the pose functions add their turns.
struct PoseMaker {
  const Figure& f;
  Pose pose;
  explicit PoseMaker(const Figure& fig) : f(fig), pose(fig.skeleton.Rest()) {}

  // Multiplies from the left, so a new turn acts after the earlier ones, in the parent's axes.
  // Turns of one joint about different axes therefore depend on call order.
  void Turn(int joint, float pitch, float yaw, float roll) { pose.rotation[joint] = Euler(pitch, yaw, roll) * pose.rotation[joint]; }

  // Two-bone reach of an arm's hand joint towards `target`, elbow bending towards `pole`.
  void Reach(int upper, vec3 target, vec3 pole) {
    const auto& J = f.skeleton.joints;
    // Uses the pose as it stands, with `target` in model space. Turn the hips, spine and chest
    // before calling; doing so afterwards carries the hand off its target. The arm's two rotations
    // are replaced below, so earlier turns of them, such as those from Breathe, are lost.
    const auto world = f.skeleton.World(pose);
    const glm::quat parentRot = glm::quat_cast(glm::mat3(world[J[upper].parent]));
    const vec3 shoulder = vec3(world[upper][3]);
    const float a = glm::length(J[upper + 1].head - J[upper].head);
    const float b = glm::length(J[upper + 2].head - J[upper + 1].head);
    vec3 toTarget = target - shoulder;
    // A target out of range is pulled back along the same line. The lower bound avoids dividing by
    // zero further down, and 0.999 keeps the elbow slightly bent. The target must not coincide
    // with the shoulder, which would leave no direction.
    const float d = std::clamp(glm::length(toTarget), 0.05f * (a + b), (a + b) * 0.999f);
    const vec3 dir = glm::normalize(toTarget);
    // Keeps the part of the pole at right angles to the reach. If the pole lies along the reach
    // nothing remains, and the elbow bends forward instead.
    vec3 bend = pole - dir * glm::dot(pole, dir);
    bend = glm::length(bend) > 1e-5f ? glm::normalize(bend) : vec3(0, 0, 1);
    // Law of cosines for the angle at the shoulder. With a = b = d = 1 the cosine is 0.5, which
    // puts the elbow 0.5 along the reach and 0.87 to the side. The clamp keeps the square root
    // real when rounding or uneven bones leave the range.
    const float cosA = std::clamp((a * a + d * d - b * b) / (2.0f * a * d), -1.0f, 1.0f);
    const vec3 elbow = shoulder + a * (cosA * dir + std::sqrt(1.0f - cosA * cosA) * bend);
    const vec3 hand = shoulder + dir * d;
    const vec3 restUpper = J[upper + 1].head - J[upper].head, restLower = J[upper + 2].head - J[upper + 1].head;
    const glm::quat wu = RotationBetween(restUpper, elbow - shoulder);
    // `wu` is a model-space rotation, while the pose stores rotations relative to the parent,
    // hence the inverse.
    pose.rotation[upper] = glm::inverse(parentRot) * wu;
    // Starts from the upper arm's rotation and adds the turn that brings the forearm onto the
    // hand, so the forearm follows the upper arm's twist.
    const glm::quat wl = RotationBetween(wu * restLower, hand - elbow) * wu;
    pose.rotation[upper + 1] = glm::inverse(wu) * wl;
  }

  vec3 HeadPoint(vec3 unit) {  // point on the posed head, in units of the head radii
    // Reads the current pose, so turn the head and its parents first. (0, 0, 1) is the middle of
    // the face, and lengths above 1 lie off the head.
    const auto world = f.skeleton.World(pose);
    const vec3 local = f.headCenter - f.skeleton.joints[kHead].head + unit * f.headRadii;
    return vec3(world[kHead] * glm::vec4(local, 1.0f));
  }
};

// Shared gentle breathing: every idle starts and ends on this pose, so clips can switch cleanly.
void Breathe(PoseMaker& m, float phase, float amount) {
  // Zero at phase 0 and 1, so the breathing part vanishes at both ends. The 6 degree arm offset
  // below does not depend on `amount`; calling with amount 0 therefore gives exactly the shared
  // start pose, as Salute and Hit do.
  const float b = std::sin(phase * 2.0f * kPi);
  m.pose.rootOffset.y += 0.004f * amount * (0.5f - 0.5f * std::cos(phase * 2.0f * kPi));
  m.Turn(kChest, 1.5f * amount * b, 0.0f, 0.0f);
  m.Turn(kHead, -1.0f * amount * b, 0.0f, 1.5f * amount * std::sin(phase * 2.0f * kPi));
  m.Turn(kUpperArmL, 0.0f, 0.0f, -6.0f - 2.0f * amount * b);
  m.Turn(kUpperArmR, 0.0f, 0.0f, 6.0f + 2.0f * amount * b);
}

using PoseFn = Pose (*)(const Figure& fig, float phase);

// Poses depend on phase alone, so the duration changes the speed but not the motion. The clip
// keeps the pointer, and the figure has to outlive it.
Clip MakeClip(const char* name, float duration, const Figure* f, PoseFn pose) {
  return {name, duration, [f, pose](float p) { return pose(*f, p); }};
}

Pose IdlePose(const Figure& fig, float p) {
  PoseMaker m(fig);
  Breathe(m, p, 1.0f);
  return m.pose;
}

// Idle0: sway from side to side, the title screen's resting loop.
Pose Idle0Pose(const Figure& fig, float p) {
  PoseMaker m(fig);
  const float w = std::sin(p * 2.0f * kPi);
  m.Turn(kHips, 0.0f, 0.0f, 3.0f * w);
  m.Turn(kChest, 0.0f, 0.0f, -2.0f * w);
  m.Turn(kHead, 0.0f, 4.0f * std::sin(p * 2.0f * kPi), -2.5f * w);
  // Two breaths per sway. It has to be a whole number for the loop to close.
  Breathe(m, std::fmod(p * 2.0f, 1.0f), 0.8f);
  return m.pose;
}

// Idle1: a happy wave with the left hand.
Pose Idle1Pose(const Figure& fig, float p) {
  PoseMaker m(fig);
  Breathe(m, p, 0.6f);
  const float up = Bump(p, 0.05f, 0.25f, 0.8f) * (p < 0.25f ? 1.0f : 1.0f);
  const float hold = p > 0.25f && p < 0.75f ? 1.0f : up;
  m.Turn(kChest, 0.0f, 0.0f, -4.0f * hold);
  m.Turn(kHead, 0.0f, 0.0f, 6.0f * hold);
  if (hold > 0.0f) {
    // Four cycles per clip make two full waves between 0.25 and 0.75. The sine is zero at both
    // limits, so the waving itself starts and stops without a jump.
    const float wave = std::sin((p - 0.25f) * 2.0f * kPi * 4.0f) * (p > 0.25f && p < 0.75f ? 1.0f : 0.0f);
    const auto& J = fig.skeleton.joints;
    const vec3 rest = J[kHandL].head;
    // Taken after the chest and head turns, so the hand waves beside the tilted head, well outside
    // it at over two head radii.
    const vec3 top = m.HeadPoint(vec3(2.3f + 0.1f * wave, 0.5f + 0.35f * wave, 0.35f));
    m.Reach(kUpperArmL, glm::mix(rest, top, hold), vec3(0.3f, -1.0f, -0.4f));
  }
  return m.pose;
}

// Idle2: a little hop with both arms up.
Pose Idle2Pose(const Figure& fig, float p) {
  PoseMaker m(fig);
  Breathe(m, p, 0.5f);
  // Two crouches: the take-off, deepest at 0.18, and a landing at 0.65 with 70 % of the depth.
  const float crouch = Bump(p, 0.05f, 0.18f, 0.3f) + Bump(p, 0.55f, 0.65f, 0.8f) * 0.7f;
  // Peaks at 0.38, when both crouches are zero, so the body is then lifted by the full 0.09.
  const float air = Bump(p, 0.22f, 0.38f, 0.56f);
  m.pose.rootOffset.y += -0.03f * crouch + 0.09f * air;
  // The crouch pitches of -30, 50 and -20 add up to zero, so bending the leg adds no tilt to the
  // foot. Change them together.
  for (int leg : {kUpperLegL, kUpperLegR}) {
    m.Turn(leg, -30.0f * crouch + 12.0f * air, 0.0f, 0.0f);
    m.Turn(leg + 1, 50.0f * crouch - 10.0f * air, 0.0f, 0.0f);
    m.Turn(leg + 2, -20.0f * crouch, 0.0f, 0.0f);
  }
  m.Turn(kHips, 6.0f * crouch, 0.0f, 0.0f);
  m.Turn(kUpperArmL, 0.0f, 0.0f, 70.0f * air);
  m.Turn(kUpperArmR, 0.0f, 0.0f, -70.0f * air);
  m.Turn(kHead, -8.0f * air, 0.0f, 0.0f);
  return m.pose;
}

Pose WalkingPose(const Figure& fig, float p) {
  PoseMaker m(fig);
  const float w = std::sin(p * 2.0f * kPi);
  // Two bobs per cycle, one for each step, with the lowest points at phase 0 and 0.5.
  m.pose.rootOffset.y += 0.012f * (0.5f - 0.5f * std::cos(p * 4.0f * kPi));
  m.Turn(kHips, 0.0f, 6.0f * w, 0.0f);
  // The chest inherits the hips' yaw of 6, so -10 leaves a net -4 and the shoulders twist against
  // the hips.
  m.Turn(kChest, 4.0f, -10.0f * w, 0.0f);
  m.Turn(kHead, -3.0f, 4.0f * w, 2.0f * std::sin(p * 4.0f * kPi));
  m.Turn(kUpperLegL, -30.0f * w, 0.0f, 0.0f);
  m.Turn(kUpperLegR, 30.0f * w, 0.0f, 0.0f);
  // The max lets the knee bend one way only. The 1.2 rad shift makes it lead the thigh: at phase 0
  // the left knee is bent by about 33 and the right is straight, and half a cycle later they swap.
  m.Turn(kLowerLegL, 35.0f * std::max(0.0f, std::sin(p * 2.0f * kPi + 1.2f)), 0.0f, 0.0f);
  m.Turn(kLowerLegR, 35.0f * std::max(0.0f, -std::sin(p * 2.0f * kPi + 1.2f)), 0.0f, 0.0f);
  // The opposite sign to the leg on the same side, so arm and leg swing against each other.
  m.Turn(kUpperArmL, 32.0f * w, 0.0f, -4.0f);
  m.Turn(kUpperArmR, -32.0f * w, 0.0f, 4.0f);
  m.Turn(kLowerArmL, -15.0f, 0.0f, 0.0f);
  m.Turn(kLowerArmR, -15.0f, 0.0f, 0.0f);
  return m.pose;
}

// Salute: the right hand comes up to the brow, in place at 40 % and held there.
Pose SalutePose(const Figure& fig, float p) {
  PoseMaker m(fig);
  const float up = Window(p, 0.0f, 0.4f);
  Breathe(m, 0.0f, 0.0f);
  m.Turn(kChest, -3.0f * up, 0.0f, 3.0f * up);
  m.Turn(kHead, -4.0f * up, -6.0f * up, -8.0f * up);
  m.Turn(kUpperArmL, 0.0f, 0.0f, -4.0f * up);
  // Stand a little taller once the hand is up.
  const float settle = Bump(p, 0.35f, 0.5f, 0.8f);
  m.pose.rootOffset.y += 0.006f * settle;
  const auto& J = fig.skeleton.joints;
  const vec3 rest = J[kHandR].head;
  // Aim for the brow; short chibi arms settle for the nearest reachable
  // point down the side of the head.
  const auto world = fig.skeleton.World(m.pose);
  // Measured after the chest turn and the lift, since both move the shoulder.
  const vec3 shoulder(world[kUpperArmR][3]);
  // Slightly less than the full arm length, so an accepted point leaves the elbow some bend.
  const float reach = 0.97f * (glm::length(J[kLowerArmR].head - J[kUpperArmR].head) +
                               glm::length(J[kHandR].head - J[kLowerArmR].head));
  vec3 brow(0.0f);
  // Tries 25 points from the brow down the side of the head and stops at the first within reach.
  // If none is, the last one stays and Reach shortens it to the arm's length.
  for (int k = 0; k <= 24; ++k) {
    const float u = k / 24.0f;
    const vec3 dir = glm::normalize(glm::mix(vec3(-0.62f, 0.38f, 0.68f), vec3(-0.95f, -0.45f, 0.25f), u));
    brow = m.HeadPoint(dir * 1.12f);
    if (glm::length(brow - shoulder) <= reach) break;
  }
  // A waypoint out to the side, which leads the hand around the head instead of through it.
  const vec3 lifted = m.HeadPoint(vec3(-1.5f, -0.4f, 0.6f));
  // Two legs that meet at the waypoint when `up` is 0.6. At 0.3 the hand is halfway to the
  // waypoint, at 0.8 halfway from there to the brow.
  const vec3 target = up < 0.6f ? glm::mix(rest, lifted, up / 0.6f) : glm::mix(lifted, brow, (up - 0.6f) / 0.4f);
  m.Reach(kUpperArmR, target, vec3(-1.0f, 0.2f, 0.1f));
  return m.pose;
}

// Hit: a poke knocks the character back; the middle of the clip is the big reaction.
Pose HitPose(const Figure& fig, float p) {
  PoseMaker m(fig);
  // Full recoil from 45 % to 55 %, then a wobble back to the neutral pose.
  const float k = p < 0.45f ? Window(p, 0.25f, 0.45f) : 1.0f - Window(p, 0.55f, 0.75f);
  // Starts from zero at 0.55, just as the recoil begins to ease, and fades out by the end of the
  // clip, so the last frame is the shared neutral pose again.
  const float wobble = p > 0.55f ? std::sin((p - 0.55f) * 2.0f * kPi * 2.2f) * (1.0f - Window(p, 0.55f, 1.0f)) : 0.0f;
  Breathe(m, 0.0f, 0.0f);
  m.pose.rootOffset += vec3(0.0f, 0.03f * k, -0.035f * k);
  m.Turn(kSpine, -14.0f * k + 4.0f * wobble, 0.0f, 6.0f * wobble);
  m.Turn(kChest, -10.0f * k, 0.0f, 0.0f);
  m.Turn(kHead, -16.0f * k + 5.0f * wobble, 0.0f, 10.0f * k - 4.0f * wobble);
  // Left and right rolls have opposite signs because the arms are mirrored; equal signs would
  // swing both to one side.
  m.Turn(kUpperArmL, -20.0f * k, 0.0f, 85.0f * k);
  m.Turn(kUpperArmR, -20.0f * k, 0.0f, -85.0f * k);
  m.Turn(kLowerArmL, 0.0f, 0.0f, 30.0f * k);
  m.Turn(kLowerArmR, 0.0f, 0.0f, -30.0f * k);
  m.Turn(kUpperLegL, 14.0f * k, 0.0f, 8.0f * k);
  m.Turn(kUpperLegR, -8.0f * k, 0.0f, -8.0f * k);
  return m.pose;
}

}  // namespace

// A buyer gets Idle, Walking and Salute; other figures also get the three extra idles and Hit. The
// clips point at `fig` and work out poses when asked, so it must stay alive and in place as long
// as they are used.
std::vector<Clip> FigureClips(const Figure& fig, bool buyer) {
  const Figure* f = &fig;
  std::vector<Clip> clips;
  clips.push_back(MakeClip("Idle", 2.0f, f, IdlePose));
  if (!buyer) {
    clips.push_back(MakeClip("Idle0", 2.4f, f, Idle0Pose));
    clips.push_back(MakeClip("Idle1", 2.0f, f, Idle1Pose));
    clips.push_back(MakeClip("Idle2", 1.6f, f, Idle2Pose));
  }
  clips.push_back(MakeClip("Walking", buyer ? 0.9f : 0.7f, f, WalkingPose));
  clips.push_back(MakeClip("Salute", 1.5f, f, SalutePose));
  if (!buyer) {
    clips.push_back(MakeClip("Hit", 1.2f, f, HitPose));
  }
  return clips;
}

}  // namespace sp::bake
