// The three playable characters with their neck and head decorations.
#include <string>

#include "bake_steps.h"
#include "decorations.h"
#include "figure.h"
#include "gltf_builder.h"
#include "preview_sheet.h"
#include "job_list.h"
#include "model_kit.h"
#include "output_dir.h"
#include "png_writer.h"
#include "rasterizer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace sp::bake {

namespace {

// One playable character. The last character of `file` becomes the suffix of the root node's name,
// and "character0" also decides which job writes the icons.
struct CharacterSpec {
  std::string file{};
  FigureShape shape{};
  FigureLook look{};
};

// Shapes keep the FigureShape defaults except for the first one's flared hem. No entry sets
// `legs`, whose transparent default means the legs take the colour of `bottom`.
std::vector<CharacterSpec> Characters() {
  std::vector<CharacterSpec> list;
  {
    CharacterSpec c;
    c.file = "character0";
    c.shape.flare = 0.35f;
    c.look.hair = Hair::Buns;
    c.look.outfit = Outfit::Dress;
    c.look.smile = Smile::Open;
    c.look.lashes = true;
    c.look.skin = Rgb(0xFFDCC8);
    c.look.hairColor = Rgb(0xFF8DB4);
    c.look.top = Rgb(0xFFE27A);
    c.look.accent = Rgb(0xFF8DB4);
    c.look.bottom = Rgb(0xFFE27A);
    c.look.shoes = Rgb(0xE86A8E);
    list.push_back(c);
  }
  {
    CharacterSpec c;
    c.file = "character1";
    c.look.hair = Hair::Tuft;
    c.look.outfit = Outfit::Hoodie;
    c.look.smile = Smile::Small;
    c.look.skin = Rgb(0xF5C9A6);
    c.look.hairColor = Rgb(0x7B5A4A);
    c.look.top = Rgb(0x7FDDBE);
    c.look.accent = Rgb(0xFFB35C);
    c.look.bottom = Rgb(0x5C8FE0);
    c.look.shoes = Rgb(0x5C8FE0);
    list.push_back(c);
  }
  {
    CharacterSpec c;
    c.file = "character2";
    c.look.hair = Hair::Bob;
    c.look.outfit = Outfit::Overalls;
    c.look.smile = Smile::Cat;
    c.look.skin = Rgb(0xFFE3D2);
    c.look.hairColor = Rgb(0x7E64C9);
    c.look.top = Rgb(0xFFF1A8);
    c.look.accent = Rgb(0xFFD23F);
    c.look.bottom = Rgb(0x8FB8F2);
    c.look.shoes = Rgb(0xF27F6B);
    list.push_back(c);
  }
  return list;
}


// Keeps a decoration's name and joint beside its baked mesh and texture, since writing the model
// needs both.
struct BakedDecoration {
  Decoration decoration{};
  BakedModel model{};
};

std::vector<BakedDecoration> BakeDecorations(std::vector<Decoration> list) {
  std::vector<BakedDecoration> out;
  for (Decoration& d : list) {
    // A decoration spans about 350 x 150 of 1080 x 1920 pixels even in the dress-up close-up.
    BakedModel m = BakeParts(d.parts, 256, 1, glm::vec4(1.0f));
    // Baking reads the parts first; only then is the decoration moved out of the list, which this
    // function owns as a by-value copy.
    out.push_back({std::move(d), std::move(m)});
  }
  return out;
}

// Moves a mesh baked in model space into the local space of a joint (bind rotations are identity).
Mesh ToJoint(Mesh mesh, glm::vec3 jointHead) {
  // With no rotation in the bind pose, subtracting the joint's position is enough. A vertex at y
  // 0.62 under a joint at y 0.50 becomes 0.12, and the joint node adds the 0.50 back.
  for (Vertex& v : mesh.vertices) v.position -= jointHead;
  return mesh;
}

// Builds one file with the skinned body and every decoration as a separate node under its joint.
// The root and skeleton come first because later calls need their indices.
void WriteCharacter(OutputDir& out, const CharacterSpec& spec, const Figure& fig, const BakedModel& body,
                    const std::vector<BakedDecoration>& neck, const std::vector<BakedDecoration>& head) {
  GltfBuilder g;
  // Takes one digit from the file name: "character2" gives "Character2". A two-digit number would
  // lose its first digit.
  const int root = g.AddNode("Character" + spec.file.substr(spec.file.size() - 1), -1);
  const int bodyNode = g.AddNode("Body", root);
  std::vector<int> joints;
  const int skin = g.AddSkeleton(fig.skeleton, root, joints);
  const int bodyMat = g.AddMaterial("Body", g.AddTexture(EncodePng(body.texture)));
  g.SetMesh(bodyNode, g.AddMesh("Body", {{&body.primitives[0], bodyMat}}, true), skin);
  std::vector<Mesh> local;
  // Reserved for both sets, so that push_back never reallocates and the mesh addresses passed to
  // the builder stay valid until the function ends.
  local.reserve(neck.size() + head.size());
  auto hang = [&](const std::vector<BakedDecoration>& set, const std::string& prefix) {
    for (size_t i = 0; i < set.size(); ++i) {
      // One index serves both the skeleton's joints and the node list, which run in the same
      // order. The decoration's joint name must exist in the skeleton.
      const int joint = fig.skeleton.Find(set[i].decoration.joint);
      // The node name carries the position in the set, as in "NeckDecoration2", so reordering a
      // set changes which design a given index shows.
      const std::string name = prefix + std::to_string(i);
      local.push_back(ToJoint(set[i].model.primitives[0], fig.skeleton.joints[joint].head));
      const int node = g.AddNode(name, joints[joint]);
      const int mat = g.AddMaterial(name, g.AddTexture(EncodePng(set[i].model.texture)));
      // Not skinned: the mesh hangs on the joint node and moves rigidly with it.
      g.SetMesh(node, g.AddMesh(name, {{&local.back(), mat}}, false));
      g.SetExtras(node, {{"decoration", set[i].decoration.name}});
    }
  };
  hang(neck, "NeckDecoration");
  hang(head, "HeadDecoration");
  for (const Clip& clip : FigureClips(fig, false)) g.AddAnimation(clip, fig.skeleton, joints);
  out.Write("models/characters/" + spec.file + ".glb", g.Build());
}

RenderOptions PreviewCamera(int w, int h, float height) {
  RenderOptions o;
  o.width = w;
  o.height = h;
  o.outline = 2.0f;
  o.background = Rgb(0xE8E4F2);
  FrameBox(o, glm::vec3(-0.45f, 0.0f, -0.3f), glm::vec3(0.45f, height, 0.3f), 20.0f, 12.0f, 30.0f, 0.8f);
  return o;
}

// Writes three sheets: the body texture, key poses, and the resting figure in each decoration
// pair. It reads the decoration meshes as baked, in model space, not the joint-local copies made
// for the file.
void PreviewCharacter(OutputDir& out, const CharacterSpec& spec, const Figure& fig, const BakedModel& body,
                      const std::vector<BakedDecoration>& neck, const std::vector<BakedDecoration>& head) {
  WritePng(out, "preview/" + spec.file + "_body_texture.png", body.texture);
  const auto clips = FigureClips(fig, false);
  // The moments that matter: rest, wave, hop, stride, salute at 40 %, the hit reaction at 50 %.
  const std::pair<const char*, float> moments[] = {{"Idle0", 0.0f}, {"Idle1", 0.4f}, {"Idle2", 0.35f},
                                                   {"Walking", 0.25f}, {"Salute", 0.4f}, {"Hit", 0.5f}};
  std::vector<Image> poses;
  // Poses come out in the order of `moments`, whatever the clip order; a name that matches no clip
  // adds no picture.
  for (const auto& [name, phase] : moments)
    for (const Clip& clip : clips)
      if (clip.name == name) {
        const auto skin = SkinMatrices(fig.skeleton, clip.sample(phase));
        poses.push_back(Render({{&body.primitives[0], glm::mat4(1.0f), &body.texture, glm::vec4(1.0f), &skin}}, PreviewCamera(360, 480, 1.1f)));
      }
  WritePng(out, "preview/" + spec.file + "_poses.png", Strip(poses));
  std::vector<Image> dressed;
  // Decorations are drawn unskinned with an identity matrix, so they sit in place only when the
  // body is in its rest pose.
  const auto rest = SkinMatrices(fig.skeleton, fig.skeleton.Rest());
  // Pairs the neck and head decoration of the same index. If one set is shorter, the remaining
  // pictures show only the other.
  for (size_t i = 0; i < std::max(neck.size(), head.size()); ++i) {
    std::vector<DrawItem> items = {{&body.primitives[0], glm::mat4(1.0f), &body.texture, glm::vec4(1.0f), &rest}};
    if (i < neck.size()) items.push_back({&neck[i].model.primitives[0], glm::mat4(1.0f), &neck[i].model.texture});
    if (i < head.size()) items.push_back({&head[i].model.primitives[0], glm::mat4(1.0f), &head[i].model.texture});
    dressed.push_back(Render(items, PreviewCamera(300, 400, 1.2f)));
  }
  WritePng(out, "preview/" + spec.file + "_dressed.png", Strip(dressed));
}

// List pictures of the decorations (shared by every character: the same designs in every size).
void WriteDecorationIcons(OutputDir& out, const std::vector<BakedDecoration>& set, const std::string& prefix) {
  for (size_t i = 0; i < set.size(); ++i) {
    RenderOptions o;
    o.width = o.height = 256;
    o.outline = 3.0f;
    // Framed by the model's own bounds, so a small decoration fills its icon as well as a large
    // one.
    FrameBox(o, set[i].model.lo, set[i].model.hi, 25.0f, 20.0f, 30.0f, 0.86f);
    const Image icon = Render({{&set[i].model.primitives[0], glm::mat4(1.0f), &set[i].model.texture}}, o);
    WritePng(out, "sprites/items/" + prefix + std::to_string(i) + ".png", icon);
  }
}

}  // namespace

// Queues one job per character. Each job builds the figure first, because the decorations are
// fitted to it and so are baked anew for each character.
void AddCharacters(JobList& jobs, OutputDir& out) {
  for (const CharacterSpec& spec : Characters()) {
    jobs.Add("character " + spec.file, [&out, spec] {
      const Figure fig = BuildFigure(spec.shape, spec.look, false);
      // The figure isn't split into clothes and details, so the body bakes to a single primitive,
      // the only one WriteCharacter uses.
      const BakedModel body = BakeParts(fig.parts, 1024, 1, spec.look.skin);
      const auto neck = BakeDecorations(NeckDecorations(fig));
      const auto head = BakeDecorations(HeadDecorations(fig));
      WriteCharacter(out, spec, fig, body, neck, head);
      // The icon names hold no character name, so just one job writes them; otherwise each job
      // would write the same files.
      if (spec.file == "character0") {
        WriteDecorationIcons(out, neck, "neck_");
        WriteDecorationIcons(out, head, "head_");
      }
      if (Preview()) PreviewCharacter(out, spec, fig, body, neck, head);
    });
  }
}








}  // namespace sp::bake
