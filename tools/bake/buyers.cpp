// Buyers: a man, a woman and a kid. Their clothes are drawn in light greys on the body mesh's
// first primitive, so the material colour tints them; skin, hair and shoes are a second primitive.
#include <string>

#include "bake_steps.h"
#include "figure.h"
#include "gltf_builder.h"
#include "job_list.h"
#include "model_kit.h"
#include "output_dir.h"
#include "png_writer.h"
#include "preview_sheet.h"

namespace sp::bake {

namespace {

// One buyer to bake; `file` serves as the job name and as the base name of the files written.
struct BuyerSpec {
  std::string file{};
  FigureShape shape{};
  FigureLook look{};
};

std::vector<BuyerSpec> Buyers() {
  // Both greys are close to white so that the tint stays clear; the darker one sets off trims and
  // lower clothes from the top.
  const glm::vec4 light = Rgb(0xF7F7F9), mid = Rgb(0xCFCFD8);
  std::vector<BuyerSpec> list;
  {
    BuyerSpec b;
    b.file = "buyer_man";
    // The twelve values follow the field order of FigureShape, so reordering those fields would
    // silently reshape the buyers. Here the head radius is 0.2 and its height ratio 0.95, giving a
    // vertical radius of 0.19.
    b.shape = {0.2f, 0.95f, 0.32f, 0.16f, 0.125f, 0.0f, 0.3f, 0.05f, 0.05f, 0.26f, 0.06f, 0.1f};
    b.look.hair = Hair::Short;
    b.look.outfit = Outfit::Shirt;
    b.look.smile = Smile::Small;
    b.look.skin = Rgb(0xEDBE98);
    b.look.hairColor = Rgb(0x4A3B33);
    b.look.top = light;
    b.look.accent = mid;
    b.look.bottom = mid;
    b.look.legs = Rgb(0x5B6780);
    b.look.shoes = Rgb(0x6B4A3A);
    b.look.fullSleeves = true;
    list.push_back(b);
  }
  {
    BuyerSpec b;
    b.file = "buyer_woman";
    b.shape = {0.2f, 0.95f, 0.3f, 0.14f, 0.115f, 0.32f, 0.28f, 0.045f, 0.046f, 0.25f, 0.055f, 0.09f};
    b.look.hair = Hair::Ponytail;
    b.look.outfit = Outfit::Skirt;
    b.look.smile = Smile::Open;
    b.look.lashes = true;
    b.look.skin = Rgb(0xFFD7C0);
    b.look.hairColor = Rgb(0xC9773F);
    b.look.top = light;
    b.look.accent = Rgb(0xFFFFFF);
    b.look.bottom = mid;
    b.look.shoes = Rgb(0xD9546E);
    b.look.fullSleeves = true;
    list.push_back(b);
  }
  {
    BuyerSpec b;
    b.file = "buyer_kid";
    // A larger head radius than the adults' (0.22 against 0.2) on a shorter torso and legs half
    // the man's length (0.13 against 0.26) make the childlike build.
    b.shape = {0.22f, 0.93f, 0.2f, 0.125f, 0.105f, 0.0f, 0.21f, 0.04f, 0.045f, 0.13f, 0.05f, 0.08f};
    b.look.hair = Hair::Tuft;
    b.look.outfit = Outfit::Tee;
    b.look.smile = Smile::Open;
    b.look.skin = Rgb(0xF8CFAE);
    b.look.hairColor = Rgb(0x2F2A3A);
    b.look.top = light;
    b.look.accent = mid;
    b.look.bottom = mid;
    b.look.legs = Rgb(0x6C8FD6);
    b.look.shoes = Rgb(0xF2C14E);
    b.look.fullSleeves = true;
    list.push_back(b);
  }
  return list;
}

// The buyer colours a scene picks from, for the preview.
const glm::vec4 kTints[3] = {{0.952f, 0.447f, 0.294f, 1.0f}, {0.094f, 0.298f, 0.678f, 1.0f}, {0.662f, 0.294f, 0.952f, 1.0f}};

}  // namespace

void AddBuyers(JobList& jobs, OutputDir& out) {
  for (const BuyerSpec& spec : Buyers()) {
    // The spec is captured by value because the list it comes from is gone once the loop ends. The
    // output directory is captured by reference and must outlive the jobs.
    jobs.Add(spec.file, [&out, spec] {
      // Splitting sends the clothes to primitive 0 and the rest to primitive 1, which is why two
      // primitives are baked below.
      const Figure fig = BuildFigure(spec.shape, spec.look, true);
      // A buyer stands about 450 of 1920 pixels tall: half its atlas faces the camera at 512.
      const BakedModel body = BakeParts(fig.parts, 512, 2, spec.look.skin);
      GltfBuilder g;
      const int root = g.AddNode("Buyer", -1);
      const int bodyNode = g.AddNode("Body", root);
      std::vector<int> joints;
      // Fills `joints` with the node index of each joint, so it must run before the animations are
      // added; the skin index it returns is needed by SetMesh.
      const int skin = g.AddSkeleton(fig.skeleton, root, joints);
      const int texture = g.AddTexture(EncodePng(body.texture));
      const int clothes = g.AddMaterial("BuyerBody", texture);
      // Both materials use the same texture. They are separate so that a tint on the clothes
      // leaves skin, hair and shoes alone.
      const int rest = g.AddMaterial("BuyerDetails", texture);
      g.SetMesh(bodyNode, g.AddMesh("Body", {{&body.primitives[0], clothes}, {&body.primitives[1], rest}}, true), skin);
      for (const Clip& clip : FigureClips(fig, true)) g.AddAnimation(clip, fig.skeleton, joints);
      out.Write("models/buyers/" + spec.file + ".glb", g.Build());

      // The model is already written here, so leaving the job skips only the preview sheets.
      if (!Preview()) return;
      std::vector<Image> frames;
      const auto clips = FigureClips(fig, true);
      int k = 0;
      for (const Clip& clip : clips)
        for (float phase : {0.0f, 0.4f}) {
          const auto m = SkinMatrices(fig.skeleton, clip.sample(phase));
          RenderOptions o;
          o.width = 240;
          o.height = 320;
          o.outline = 2.0f;
          o.background = Rgb(0xE8E4F2);
          FrameBox(o, glm::vec3(-0.45f, 0.0f, -0.3f), glm::vec3(0.45f, 1.2f, 0.3f), 20.0f, 12.0f, 30.0f, 0.8f);
          // The counter runs on across clips and phases: with three clips at two phases the six
          // frames take tints 0, 1, 2, 0, 1, 2. Only the clothes get the tint; the details are
          // drawn with white.
          const glm::vec4 tint = kTints[k++ % 3];
          frames.push_back(Render({{&body.primitives[0], glm::mat4(1.0f), &body.texture, tint, &m},
                                   {&body.primitives[1], glm::mat4(1.0f), &body.texture, glm::vec4(1.0f), &m}}, o));
        }
      WritePng(out, "preview/" + spec.file + ".png", Strip(frames));
      WritePng(out, "preview/" + spec.file + "_texture.png", body.texture);
    });
  }
}

}  // namespace sp::bake
