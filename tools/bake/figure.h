#pragma once
// The rounded toy-like figures: playable chibi characters and buyers share one skeleton layout,
// one set of body parts and one animation set; proportions, hair and outfit vary.
#include <string>
#include <vector>

#include "image.h"
#include "mesh.h"
#include "skeleton.h"
#include "surface.h"

namespace sp::bake {

enum class Hair { Buns, Tuft, Bob, Short, Ponytail };
enum class Outfit { Dress, Hoodie, Overalls, Shirt, Skirt, Tee };
enum class Smile { Open, Small, Cat };

struct FigureLook {
  Hair hair{Hair::Short};
  Outfit outfit{Outfit::Tee};
  Smile smile{Smile::Small};
  glm::vec4 skin{1.0f}, hairColor{1.0f}, top{1.0f}, accent{1.0f}, bottom{1.0f}, shoes{1.0f};
  glm::vec4 legs{0.0f};  // trousers; transparent: the same as `bottom`
  glm::vec4 eyes{0.23f, 0.18f, 0.29f, 1.0f};
  glm::vec4 blush{1.0f, 0.55f, 0.6f, 0.55f};
  bool lashes{false};
  bool fullSleeves{false};  // sleeves down to the hands (buyers: the whole arm takes the tint)
};

struct FigureShape {
  float headRadius{0.245f};   // horizontal radius
  float headTall{0.93f};     // vertical radius / horizontal radius
  float torsoHeight{0.24f};
  float torsoWidth{0.14f};   // half-width at the chest
  float torsoDepth{0.12f};
  float flare{0.0f};         // extra width at the hem, for dresses and skirts
  float armLength{0.26f};
  float armRadius{0.045f};
  float handRadius{0.05f};
  float legLength{0.16f};
  float legRadius{0.055f};
  float footLength{0.09f};
};

struct Figure {
  Skeleton skeleton{};
  std::vector<Part> parts{};
  // Landmarks, model space, bind pose.
  glm::vec3 headCenter{0.0f};
  glm::vec3 headRadii{0.0f};
  glm::vec3 neckCenter{0.0f};
  float neckRadius{0.08f};
  float chestFrontZ{0.12f};
  float collarY{0.4f};          // where the head meets the torso
  glm::vec2 collarRadii{0.1f};  // torso half-width (x) and half-depth (z) there
  float height{1.0f};
};

// `split`: clothes go to primitive 0 (the tintable buyer body), everything else to primitive 1.
Figure BuildFigure(const FigureShape& shape, const FigureLook& look, bool split);

// The seven clips of a playable character, or the buyers' three ("Idle", "Walking", "Salute").
std::vector<Clip> FigureClips(const Figure& figure, bool buyer);

}  // namespace sp::bake
