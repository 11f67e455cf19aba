// Goods: six paintable items, each lying decorated side up on a round display stand, with a spot
// above the surface where the decal projector goes. Also their request pictures and list icons.
#include <cmath>
#include <string>

#include "bake_steps.h"
#include "decal_art.h"
#include "gltf_builder.h"
#include "image.h"
#include "job_list.h"
#include "model_kit.h"
#include "output_dir.h"
#include "paint.h"
#include "png_writer.h"
#include "preview_sheet.h"
#include "rasterizer.h"

namespace sp::bake {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
constexpr float kPi = 3.14159265f;

// The design functions fill this by position, so reordering the fields changes what their numbers
// mean. Fields left off at the end keep the defaults below.
struct GoodsDesign {
  std::string name{};          // file and node name
  std::vector<Part> body{};
  vec3 decalSpot{0.0f};        // above the surface; the decal projects straight down from here
  float decalSize{0.2f};       // width and height of the projected square, model units
  // Radius of the flat top; the rim built by Stand reaches 0.022 further out.
  float standRadius{0.4f};
  float iconYaw{30.0f};        // the pictures look at the goods' front from this side
};

// A seam of stitches along a curve given by distance `d` from it.
vec4 Stitches(vec4 base, float d, float along, float aa, vec4 color) {
  // Negative inside a dash. `along` counts stitches, and each unit is drawn from 0.28 to 0.72: at
  // 0.5 the value is -0.22, at 0 it is 0.28. A caller passing x * 60 therefore gets a stitch every
  // 1/60 of a model unit.
  const float dash = std::fabs(std::fmod(std::fabs(along), 1.0f) - 0.5f) - 0.22f;
  // The larger of the two distances keeps just the overlap of line and dash. The factor aa * 6
  // brings the dash value to the scale of the line distance, so both edges soften alike.
  return paint::Layer(base, color, paint::Cover(std::max(std::fabs(d) - aa * 0.9f, dash * aa * 6.0f), aa));
}

PaintFn Soft(vec4 c, float shade = 0.1f) {
  // The edges run downwards from 0.4 to -0.8, so shading grows as the surface turns towards the
  // ground. Captures are by value because the painter outlives this call.
  return [c, shade](const SurfacePoint& sp) { return paint::Shade(c, shade * paint::Smooth(0.4f, -0.8f, sp.normal.y)); };
}

// Laid out with the collar away from the workshop camera (+z), so the shirt reads upright on screen.
GoodsDesign TShirt() {
  // The yaw of 210 is the default 30 plus a half turn, since this item lies the other way round
  // from the rest.
  GoodsDesign g{"TShirt", {}, {0.0f, 0.13f, -0.02f}, 0.26f, 0.46f, 210.0f};
  const vec4 white = Rgb(0xFBFAF7), seam = Rgb(0xD9D4E0);
  g.body.push_back(MakePart("Front", BlobPatches(vec3(0.24f, 0.04f, 0.3f), 3.2f, 6), Place(vec3(0.0f, 0.045f, -0.02f)),
                            [white, seam](const SurfacePoint& sp) {
                              vec4 c = paint::Shade(white, 0.08f * paint::Smooth(0.4f, -0.8f, sp.normal.y));
                              // Edge softness follows the texel size, so lines stay about equally
                              // crisp at other texture resolutions.
                              const float aa = sp.texel * 1.2f;
                              // Hem and neck ribbing.
                              c = Stitches(c, -sp.local.z - 0.27f, sp.local.x * 60.0f, aa, seam);
                              // Distance from a circle of radius 0.1 centred on the collar end of
                              // the body. The ribbing covers 0.012 to either side, so at x = 0 it
                              // is centred on local z = 0.2.
                              const float neck = glm::length(vec2(sp.local.x, sp.local.z - 0.3f)) - 0.1f;
                              c = paint::Layer(c, Rgb(0xE9E5EE), paint::Cover(std::fabs(neck) - 0.012f, aa));
                              return c;
                            }));
  for (float sx : {-1.0f, 1.0f})
    g.body.push_back(MakePart(sx > 0 ? "SleeveL" : "SleeveR", BlobPatches(vec3(0.13f, 0.032f, 0.085f), 3.0f, 4),
                              Place(vec3(sx * 0.25f, 0.042f, 0.17f), vec3(0.0f, sx * 32.0f, 0.0f)),
                              [white, seam](const SurfacePoint& sp) {
                                vec4 c = paint::Shade(white, 0.08f * paint::Smooth(0.4f, -0.8f, sp.normal.y));
                                // The absolute value puts a seam near both ends, which lets one
                                // painter serve both mirrored sleeves. The seam at the inner end
                                // falls within the outline of the front part.
                                return Stitches(c, std::fabs(sp.local.x) - 0.11f, sp.local.z * 60.0f, sp.texel * 1.2f, seam);
                              }));
  // Scaled unevenly, so the ring becomes a flattened oval rather than a round tube.
  g.body.push_back(MakePart("Collar", TorusPatches(0.085f, 0.016f, 20, 6), Place(vec3(0.0f, 0.074f, 0.21f), vec3(0), vec3(1.0f, 0.45f, 0.72f)),
                            Soft(Rgb(0xE9E5EE))));
  return g;
}

GoodsDesign Tote() {
  GoodsDesign g{"ToteBag", {}, {0.0f, 0.13f, 0.04f}, 0.26f, 0.44f};
  const vec4 canvas = Rgb(0xF6EEDC), seam = Rgb(0xC9B896);
  g.body.push_back(MakePart("Bag", BlobPatches(vec3(0.23f, 0.042f, 0.25f), 3.6f, 6), Place(vec3(0.0f, 0.046f, 0.05f)),
                            [canvas, seam](const SurfacePoint& sp) {
                              vec4 c = paint::Shade(canvas, 0.08f * paint::Smooth(0.4f, -0.8f, sp.normal.y));
                              const float aa = sp.texel * 1.2f;
                              // Zero on a rectangle 0.03 inside the bag's half extents, negative
                              // within it; the seam is drawn on that line.
                              const float border = std::max(std::fabs(sp.local.x) - 0.2f, std::fabs(sp.local.z) - 0.22f);
                              // On each straight side one of the two coordinates is constant, so
                              // their sum advances along all four sides and a single expression
                              // spaces the stitches.
                              c = Stitches(c, border, (sp.local.x + sp.local.z) * 60.0f, aa, seam);
                              // Woven texture: faint cross lines.
                              const float weave = 0.5f + 0.25f * std::sin(sp.local.x * 900.0f) + 0.25f * std::sin(sp.local.z * 900.0f);
                              // The two sines keep `weave` between 0 and 1, so the shading added
                              // here never exceeds 0.03.
                              return paint::Shade(c, 0.03f * weave);
                            }));
  for (float sx : {-1.0f, 1.0f})
    g.body.push_back(MakePart(sx > 0 ? "HandleL" : "HandleR", TorusPatches(0.075f, 0.016f, 16, 6, kPi * 1.1f),
                              Place(vec3(sx * 0.1f, 0.07f, -0.17f), vec3(0.0f, 180.0f, 0.0f), vec3(1.0f, 0.7f, 1.0f)),
                              Soft(Rgb(0xC98B5A))));
  return g;
}

GoodsDesign Cap() {
  GoodsDesign g{"Cap", {}, {0.0f, 0.24f, 0.06f}, 0.16f, 0.4f};
  const float R = 0.21f, H = 0.16f;
  // Half outline of the dome, from the top centre (0, H) along a quarter ellipse to the rim (R,
  // 0).
  std::vector<vec2> profile;
  for (int i = 0; i <= 10; ++i) {
    const float a = (kPi * 0.5f) * i / 10.0f;
    profile.push_back({R * std::sin(a), H * std::cos(a)});
  }
  // Closes the underside with a point back on the axis.
  profile.push_back({0.0f, 0.0f});
  const vec4 white = Rgb(0xFBFAF7), seam = Rgb(0xD9D4E0);
  // The 10 is the index of the rim point in the profile, where the dome turns into the flat
  // underside. It has to follow the step count of the loop above.
  g.body.push_back(MakePart("Dome", LathePatches(profile, {10}, 28), Place(vec3(0.0f, 0.0f, -0.04f)),
                            [white, seam, R](const SurfacePoint& sp) {
                              vec4 c = paint::Shade(white, 0.1f * paint::Smooth(0.2f, -0.6f, sp.normal.y));
                              // Angle around the vertical axis, zero towards +z, where the brim
                              // is.
                              const float az = std::atan2(sp.local.x, sp.local.z);
                              // Six panel seams meeting at the top.
                              const float panel = std::fabs(std::remainder(az, kPi / 3.0f)) * glm::length(vec2(sp.local.x, sp.local.z));
                              // `panel` is the angle to the nearest multiple of 60 degrees times
                              // the distance from the axis. At 50 degrees and 0.2 out, that is 10
                              // degrees or about 0.035 units, so seams keep their width instead of
                              // narrowing towards the top.
                              c = paint::Layer(c, seam, paint::Cover(panel - sp.texel * 0.8f, sp.texel * 1.2f));
                              // Eyelets.
                              const vec2 e(std::remainder(az + kPi / 6.0f, kPi / 3.0f) * R, sp.local.y - 0.115f);
                              // The shift by 30 degrees centres one eyelet in each panel, halfway
                              // between two seams.
                              return paint::Layer(c, seam, paint::Cover(glm::length(e) - 0.008f, sp.texel * 1.2f));
                            }));
  g.body.push_back(MakePart("Brim", BlobPatches(vec3(0.16f, 0.012f, 0.13f), 2.4f, 4), Place(vec3(0.0f, 0.012f, 0.19f), vec3(-5.0f, 0.0f, 0.0f)),
                            [white, seam](const SurfacePoint& sp) {
                              vec4 c = paint::Shade(white, 0.08f * paint::Smooth(0.4f, -0.8f, sp.normal.y));
                              // Scaled distance that reaches 1 on the ellipse spanned by the
                              // brim's half extents.
                              const float r = glm::length(vec2(sp.local.x / 0.16f, sp.local.z / 0.13f));
                              // Stitches run at 85% of the way out. The 0.14, between the two half
                              // extents, turns the ratio back into an approximate length: the edge
                              // at r = 1 lies 0.021 from the seam.
                              return Stitches(c, (r - 0.85f) * 0.14f, std::atan2(sp.local.x, sp.local.z) * 30.0f, sp.texel * 1.2f, seam);
                            }));
  g.body.push_back(MakePart("Button", BlobPatches(vec3(0.022f, 0.014f, 0.022f), 2.0f, 2), Place(vec3(0.0f, H - 0.002f, -0.04f)),
                            Soft(Rgb(0xE9E5EE))));
  return g;
}

GoodsDesign Skateboard() {
  GoodsDesign g{"Skateboard", {}, {0.0f, 0.16f, 0.0f}, 0.2f, 0.48f};
  // Bends both ends of the deck upwards and leaves the stretch within 0.28 of the middle flat. At
  // the tip, z = 0.42, e is 0.14 and the lift is 0.031 + 0.028, about 0.059.
  auto kick = [](vec3 q) {
    const float e = std::max(0.0f, std::fabs(q.z) - 0.28f);
    return vec3(q.x, q.y + 1.6f * e * e + 0.2f * e, q.z);
  };
  const vec4 maple = Rgb(0xF5E6CC), grain = Rgb(0xE2CBA5);
  g.body.push_back(MakePart("Deck", BlobPatches(vec3(0.125f, 0.016f, 0.42f), 3.0f, 6, kick), Place(vec3(0.0f, 0.1f, 0.0f)),
                            [maple, grain](const SurfacePoint& sp) {
                              vec4 c = maple;
                              // Returns before the grain and shading, so the underside is one flat
                              // colour.
                              if (sp.normal.y < -0.2f) return Rgb(0xFF9EBB);  // painted underside
                              // Stripes repeat about every 0.045 units along the board, and the
                              // inner sine makes them wander across its width. Layering starts at
                              // 0.7, so only the crests show, as thin lines of at most 35%
                              // strength.
                              const float lines = std::sin(sp.local.z * 140.0f + 3.0f * std::sin(sp.local.x * 40.0f));
                              c = paint::Layer(c, grain, 0.35f * paint::Smooth(0.7f, 1.0f, lines));
                              return paint::Shade(c, 0.08f * paint::Smooth(0.4f, -0.5f, sp.normal.y));
                            }));
  for (float sz : {-1.0f, 1.0f}) {
    // The heights stack up: the truck's top at 0.07 + 0.014 meets the deck's underside at 0.1 -
    // 0.016, both 0.084. Moving one part means moving the others.
    g.body.push_back(MakePart(sz > 0 ? "TruckFront" : "TruckBack", BlobPatches(vec3(0.1f, 0.014f, 0.026f), 2.6f, 3),
                              Place(vec3(0.0f, 0.07f, sz * 0.27f)), Soft(Rgb(0xB9B6C6))));
    // All four wheels carry the same part name.
    for (float sx : {-1.0f, 1.0f})
      g.body.push_back(MakePart("Wheel", BlobPatches(vec3(0.024f, 0.034f, 0.034f), 2.4f, 3), Place(vec3(sx * 0.1f, 0.036f, sz * 0.27f)),
                                Soft(Rgb(0x7FDDBE))));
  }
  return g;
}

GoodsDesign Cushion() {
  GoodsDesign g{"Cushion", {}, {0.0f, 0.2f, 0.0f}, 0.26f, 0.42f};
  // Thins the pillow towards its corners while the lines through its middle keep full height,
  // since k is 0 wherever x or z is 0. At half the extent on both axes, k is 0.25 to the power
  // 1.4, about 0.14, and the height drops to 90%.
  auto puff = [](vec3 q) {
    const float k = std::pow(std::fabs(q.x / 0.26f) * std::fabs(q.z / 0.26f), 1.4f);
    return vec3(q.x, q.y * (1.0f - 0.7f * k), q.z);
  };
  const vec4 white = Rgb(0xFDF9FB), piping = Rgb(0xE8DDF0);
  g.body.push_back(MakePart("Pillow", BlobPatches(vec3(0.26f, 0.085f, 0.26f), 3.4f, 7, puff), Place(vec3(0.0f, 0.085f, 0.0f)),
                            [white, piping](const SurfacePoint& sp) {
                              vec4 c = paint::Shade(white, 0.1f * paint::Smooth(0.5f, -0.5f, sp.normal.y));
                              // A band 0.012 high around the widest line, where the upper and
                              // lower halves meet.
                              return paint::Layer(c, piping, paint::Cover(std::fabs(sp.local.y) - 0.006f, sp.texel * 1.2f));
                            }));
  // Centred just above the pillow's top at 0.17, so its lower half sinks into the fabric.
  g.body.push_back(MakePart("Button", BlobPatches(vec3(0.018f, 0.008f, 0.018f), 2.0f, 2), Place(vec3(0.0f, 0.172f, 0.0f)), Soft(piping)));
  return g;
}

GoodsDesign Sneaker() {
  GoodsDesign g{"Sneaker", {}, {0.0f, 0.34f, 0.08f}, 0.18f, 0.42f};
  // Multiplied in front of each placement, so offsets and sizes grow together while the shapes and
  // painters keep their unscaled numbers. The decal spot is not scaled: it must clear the enlarged
  // top at 0.2 * 1.35 = 0.27.
  const glm::mat4 big = Place(vec3(0.0f), vec3(0.0f), vec3(1.35f));
  const vec4 white = Rgb(0xFBFAF7), accent = Rgb(0xB5E8D8);
  g.body.push_back(MakePart("Sole", BlobPatches(vec3(0.105f, 0.024f, 0.24f), 3.0f, 5), big * Place(vec3(0.0f, 0.024f, 0.0f)),
                            [](const SurfacePoint& sp) {
                              vec4 c = Rgb(0xF2F0F5);
                              // Paints the lower part of the sole darker, from just below its
                              // middle.
                              c = paint::Layer(c, Rgb(0xC7C3D3), paint::Cover(sp.local.y + 0.004f, sp.texel * 1.2f));
                              return c;
                            }));
  // Shapes the toe: towards the front the upper narrows by 15%, halves in height and drops by
  // 0.04. A top point at 0.1 ends at 0.01, while a bottom point at -0.1 only moves to -0.09, so
  // the shoe stays seated on the sole.
  auto shoe = [](vec3 q) {
    const float toe = paint::Smooth(-0.02f, 0.2f, q.z);
    return vec3(q.x * (1.0f - 0.15f * toe), q.y * (1.0f - 0.5f * toe) - 0.04f * toe, q.z);
  };
  g.body.push_back(MakePart("Upper", BlobPatches(vec3(0.095f, 0.1f, 0.215f), 2.4f, 6, shoe), big * Place(vec3(0.0f, 0.1f, -0.01f)),
                            [white, accent](const SurfacePoint& sp) {
                              const vec3 q = sp.local;
                              const float aa = sp.texel * 1.2f;
                              vec4 c = paint::Shade(white, 0.08f * paint::Smooth(0.4f, -0.8f, sp.normal.y));
                              // Opening, side swoosh, toe cap and laces.
                              const float opening = glm::length(vec2(q.x / 0.06f, (q.z + 0.09f) / 0.08f)) - 1.0f;
                              // `opening` is a ratio that is 0 on the ellipse; 0.06 scales it back
                              // to a length. The height test keeps the dark patch off the
                              // underside, which shares the same x and z.
                              if (q.y > 0.03f) c = paint::Layer(c, Rgb(0x6E6680), paint::Cover(opening * 0.06f, aa));
                              // A stroke 0.024 thick along the parabola y = (z + 0.1)^2 - 0.02,
                              // lowest at z = -0.1 and rising to 0.02 at z = 0.1.
                              const float swoosh = std::fabs(q.y + 0.02f - 0.25f * (q.z + 0.1f) * (q.z + 0.1f) * 4.0f) - 0.012f;
                              // Limits the stroke to the two flanks; without the x test it would
                              // run across the top as well.
                              if (std::fabs(q.x) > 0.06f && q.z > -0.16f && q.z < 0.12f) c = paint::Layer(c, accent, paint::Cover(swoosh, aa));
                              c = paint::Layer(c, accent, paint::Cover(0.13f - q.z, aa) * paint::Smooth(0.12f, 0.14f, q.z));
                              if (q.y > 0.02f && std::fabs(q.x) < 0.04f && q.z > -0.02f && q.z < 0.11f) {
                                // Bands 0.01 wide repeat every 0.032. Adding 1 keeps the fmod
                                // argument positive where z is below zero, so the spacing does not
                                // break there.
                                const float lace = std::fabs(std::fmod(q.z + 1.0f, 0.032f) - 0.016f) - 0.005f;
                                c = paint::Layer(c, Rgb(0xFFFFFF), paint::Cover(lace, aa));
                                // Thin lines along both sides of the lacing area.
                                c = paint::Layer(c, Rgb(0xD9D4E0), paint::Cover(std::fabs(std::fabs(q.x) - 0.04f) - 0.002f, aa));
                              }
                              return c;
                            }));
  return g;
}

// The order is part of the output: an item's position goes into its file names and picks its
// preview decal, so inserting or reordering renames files.
std::vector<GoodsDesign> Designs() { return {TShirt(), Tote(), Cap(), Skateboard(), Cushion(), Sneaker()}; }

std::vector<Part> Stand(float radius) {
  // Runs from the axis over the top, down the rim and back to the axis. The top lies at y = 0, the
  // level the goods rest on, and the stand extends 0.07 below it.
  const std::vector<vec2> profile = {{0.0f, 0.0f},           {radius, 0.0f},          {radius + 0.015f, -0.012f},
                                     {radius + 0.022f, -0.045f}, {radius + 0.008f, -0.07f}, {0.0f, -0.07f}};
  // Points 1 and 4 of the profile are the outer edges of the top and bottom discs; the indices
  // must follow if points are added.
  return {MakePart("Stand", LathePatches(profile, {1, 4}, 40), glm::mat4(1.0f), [radius](const SurfacePoint& sp) {
    vec4 c = Rgb(0xC9B8F0);
    const float r = glm::length(vec2(sp.local.x, sp.local.z));
    // The inner 82% of the top is lighter: a disc of radius 0.328 on a stand of 0.4.
    if (sp.normal.y > 0.9f) c = paint::Layer(c, Rgb(0xE4DAFA), paint::Cover(r - radius * 0.82f, sp.texel * 1.2f));
    // A white stripe around the side at half height; the normal test excludes both flat faces.
    if (sp.normal.y < 0.9f && sp.normal.y > -0.9f) c = paint::Layer(c, Rgb(0xFFFFFF), paint::Cover(std::fabs(sp.local.y + 0.035f) - 0.006f, sp.texel * 1.2f));
    return paint::Shade(c, 0.08f * paint::Smooth(0.5f, -0.5f, sp.normal.y));
  })};
}

// Grey version of a texture for the tintable request picture.
Image Greyed(const Image& src) {
  Image out = src;
  for (auto& p : out.pixels) {
    const float l = 0.3f * p.r + 0.59f * p.g + 0.11f * p.b;
    // Lifts brightness into 0.55 to 1, so black details become mid grey and still take on a tint,
    // while white stays white.
    const float v = 0.55f + 0.45f * l;
    p = glm::vec4(v, v, v, p.a);
  }
  return out;
}

// Bakes body and stand separately, writes the model, then the pictures, and in preview mode also a
// decorated sample. The model's root has three children: the body, the decal spot and the stand.
void WriteGoods(OutputDir& out, int index, const GoodsDesign& d) {
  const BakedModel body = BakeParts(d.body, 512, 1, Rgb(0xFBFAF7));
  const BakedModel stand = BakeParts(Stand(d.standRadius), 256, 1, Rgb(0xC9B8F0));
  GltfBuilder g;
  const int root = g.AddNode(d.name, -1);
  const int bodyNode = g.AddNode("Body", root);
  // Evaluated from the inside out: the texture index feeds the material, the material feeds the
  // mesh, and the mesh is attached to the node. The mesh data is copied, so nothing in the builder
  // points at `body` afterwards.
  g.SetMesh(bodyNode, g.AddMesh("Body", {{&body.primitives[0], g.AddMaterial("GoodsBody", g.AddTexture(EncodePng(body.texture)))}}, false));
  const int spot = g.AddNode("DecalSpot", root, d.decalSpot);
  // The depth equals the spot's height, so a projection straight down from it ends at y = 0, the
  // top of the stand.
  g.SetExtras(spot, {{"size", d.decalSize}, {"depth", d.decalSpot.y}, {"direction", {0.0, -1.0, 0.0}}});
  const int standNode = g.AddNode("Stand", root);
  g.SetMesh(standNode, g.AddMesh("Stand", {{&stand.primitives[0], g.AddMaterial("Stand", g.AddTexture(EncodePng(stand.texture)))}}, false));
  const std::string file = std::to_string(index) + "_" + [&] {
    std::string s;
    // The cast matters because tolower is undefined for negative char values. Item 0 becomes
    // "0_tshirt".
    for (char c : d.name) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }();
  out.Write("models/goods/" + file + ".glb", g.Build());

  // Pictures: the tintable request picture and the coloured list icon, from the front and above.
  RenderOptions o;
  o.width = o.height = 256;
  o.outline = 3.0f;
  // Framed on the bounds of the body alone; the stand does not appear in these two pictures.
  FrameBox(o, body.lo, body.hi, d.iconYaw, 45.0f, 30.0f, 0.86f);
  const Image grey = Greyed(body.texture);
  // The same geometry is drawn twice with different textures, grey here and coloured for the icon.
  WritePng(out, "sprites/goods/" + file + ".png", Render({{&body.primitives[0], glm::mat4(1.0f), &grey}}, o));
  WritePng(out, "sprites/items/goods_" + std::to_string(index) + ".png", Render({{&body.primitives[0], glm::mat4(1.0f), &body.texture}}, o));

  // What follows writes only preview images, so normal runs skip a second bake.
  if (!Preview()) return;
  // Preview with decal `index` projected straight down from the spot, on the stand.
  const Image decal = DrawDecal(index % static_cast<int>(DecalNames().size()), 256);
  std::vector<Part> decorated = d.body;
  for (Part& p : decorated) {
    // The old painter is copied first because the new one replaces it and calls it; going through
    // `p.paint` would recurse without end.
    const PaintFn base = p.paint;
    // `decal` is held by reference, so `decorated` must be baked before this function returns.
    p.paint = [base, &decal, d](const SurfacePoint& sp) {
      vec4 c = base(sp);
      // Maps the projected square to 0..1 around its centre. With size 0.26, a point 0.13 to the
      // right of the spot gives q.x = 1, the edge of the decal.
      const vec2 q = (vec2(sp.position.x, sp.position.z) - vec2(d.decalSpot.x, d.decalSpot.z)) / d.decalSize + 0.5f;
      // The projection ignores height, so the normal test is what keeps the decal off undersides
      // and steep sides.
      if (sp.normal.y > 0.2f && q.x >= 0 && q.y >= 0 && q.x <= 1 && q.y <= 1) {
        const vec4 s = decal.SampleBilinear(q);
        // Decal colours are treated as already multiplied by alpha, so only the base is scaled;
        // the result is opaque.
        c = vec4(glm::vec3(s) + glm::vec3(c) * (1.0f - s.a), 1.0f);
      }
      return c;
    };
  }
  const BakedModel shown = BakeParts(decorated, 512, 1, Rgb(0xFBFAF7));
  RenderOptions p;
  p.width = 320;
  p.height = 320;
  p.outline = 2.0f;
  p.background = Rgb(0xE8E4F2);
  // A fixed box rather than the body's bounds, so the previews of different goods share one scale.
  FrameBox(p, vec3(-0.5f, -0.08f, -0.5f), vec3(0.5f, 0.3f, 0.5f), 15.0f, 38.0f, 30.0f, 0.85f);
  const Image a = Render({{&shown.primitives[0], glm::mat4(1.0f), &shown.texture}, {&stand.primitives[0], glm::mat4(1.0f), &stand.texture}}, p);
  // Reuses the options for a view from almost straight above, drawn without the stand.
  FrameBox(p, vec3(-0.5f, -0.08f, -0.5f), vec3(0.5f, 0.3f, 0.5f), 0.0f, 89.0f, 30.0f, 0.85f);
  const Image b = Render({{&shown.primitives[0], glm::mat4(1.0f), &shown.texture}}, p);
  WritePng(out, "preview/goods_" + file + ".png", Strip({a, b}));
  WritePng(out, "preview/goods_" + file + "_texture.png", body.texture);
}

}  // namespace

// Each job holds only its index and builds the design anew, so jobs share no design data and the
// local list may go away. `out` is captured by reference and has to outlive the jobs.
void AddGoods(JobList& jobs, OutputDir& out) {
  const auto designs = Designs();
  for (int i = 0; i < static_cast<int>(designs.size()); ++i)
    jobs.Add("goods " + designs[i].name, [&out, i] { WriteGoods(out, i, Designs()[i]); });
}

}  // namespace sp::bake
