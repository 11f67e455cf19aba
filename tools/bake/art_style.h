#pragma once
// The game's look in one place: the UI's colours and the chunky button recipe every sprite shares.
#include "canvas.h"
#include "sdf.h"

namespace sp::bake::style {

inline const glm::vec4 kInk = Rgb(0x4A3A5C);        // dark plum for outlines and text
inline const glm::vec4 kWhite = Rgb(0xFFFFFF);
inline const glm::vec4 kCream = Rgb(0xFFF8EE);
inline const glm::vec4 kShadow = glm::vec4(0.22f, 0.12f, 0.30f, 0.28f);
inline const glm::vec4 kMint = Rgb(0x5FD3A6);
inline const glm::vec4 kMintDark = Rgb(0x2FA57A);
inline const glm::vec4 kSky = Rgb(0x62B6F7);
inline const glm::vec4 kSkyDark = Rgb(0x3585D6);
inline const glm::vec4 kCoral = Rgb(0xFF7A7A);
inline const glm::vec4 kCoralDark = Rgb(0xD9485A);
inline const glm::vec4 kSun = Rgb(0xFFC93D);
inline const glm::vec4 kSunDark = Rgb(0xE59A14);
inline const glm::vec4 kGrape = Rgb(0xA985F2);
inline const glm::vec4 kGrapeDark = Rgb(0x7A58C8);
inline const glm::vec4 kPink = Rgb(0xFF8FC0);
inline const glm::vec4 kPinkDark = Rgb(0xE0609A);

struct Tone {
  glm::vec4 face{1.0f};
  glm::vec4 rim{1.0f};
};
inline const Tone kGreen{kMint, kMintDark};
inline const Tone kBlue{kSky, kSkyDark};
inline const Tone kRed{kCoral, kCoralDark};
inline const Tone kYellow{kSun, kSunDark};
inline const Tone kPurple{kGrape, kGrapeDark};

inline glm::vec4 Lighter(glm::vec4 c, float t) { return Mix(c, glm::vec4(1.0f, 1.0f, 1.0f, c.a), t); }
inline glm::vec4 Darker(glm::vec4 c, float t) { return Mix(c, glm::vec4(0.0f, 0.0f, 0.0f, c.a), t); }

// A chunky candy button: soft drop shadow, darker rim below, gradient face and a gloss at the top.
// `shape(p, lift)` gives the button outline; lift moves it up by that many pixels.
template <class Shape>
void ChunkyBase(Canvas& c, Shape shape, glm::vec2 topLeft, glm::vec2 bottomRight, Tone tone, float depth = 8.0f) {
  c.Shadow([&](glm::vec2 p) { return shape(p, -depth); }, {0.0f, 6.0f}, 9.0f, kShadow);
  c.Fill([&](glm::vec2 p) { return shape(p, -depth); }, Solid{tone.rim});
  c.Fill([&](glm::vec2 p) { return shape(p, 0.0f); },
         LinearGradient{{0.0f, topLeft.y}, {0.0f, bottomRight.y}, Lighter(tone.face, 0.25f), tone.face});
  const float h = bottomRight.y - topLeft.y;
  // Gloss: the face shrunk and cut to its upper part.
  c.Fill([&](glm::vec2 p) {
           const float inner = shape(p, 0.0f) + h * 0.07f;
           return sdf::Intersect(inner, p.y - (topLeft.y + h * 0.42f));
         },
         Solid{glm::vec4(1.0f, 1.0f, 1.0f, 0.28f)});
}

}  // namespace sp::bake::style
