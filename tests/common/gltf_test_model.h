/*
 * Packs a model's vertex, skin and key arrays into one byte buffer and writes a glTF document
 * describing them. Byte offsets become buffer views, views become accessors, and the JSON refers
 * to accessors by index, so the stages have to run in that order. The buffer and PNG either travel
 * inside the document as Base64 data URIs or go to files of their own.
 */
#pragma once
// A small skinned glTF written by hand: a quad whose top edge follows the bone "Top".
//   Model/Hips/Top (bone at glTF y = 1) and Model/Quad (skinned to Hips and Top, textured).
//   Animations: "Lift" moves Top from y = 1 to y = 2 in 1 s; "Slide" moves Hips to glTF x = +1 in 2 s.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/render/png_encoder.h"

namespace sp::test {

// Three bytes become four characters of six bits each, and = fills up a short last group: "Man"
// gives TWFu, "Ma" gives TWE= and "M" gives TQ==. Empty input gives an empty string.
inline std::string Base64(const std::vector<uint8_t>& in) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    const uint32_t v = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8 | in[i + 2];
    out += k[v >> 18], out += k[(v >> 12) & 63], out += k[(v >> 6) & 63], out += k[v & 63];
  }
  if (i + 1 == in.size()) {
    const uint32_t v = uint32_t(in[i]) << 16;
    out += k[v >> 18], out += k[(v >> 12) & 63], out += "==";
  } else if (i + 2 == in.size()) {
    const uint32_t v = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8;
    out += k[v >> 18], out += k[(v >> 12) & 63], out += k[(v >> 6) & 63], out += '=';
  }
  return out;
}

// With an `imageUri`, the buffer and the image are files of their own, as 3D tools' "separate"
// export writes them: the buffer beside the model, the image at `imageFile` (none when empty).
inline void WriteTestGltf(const std::string& path, const std::string& imageUri = "", const std::string& imageFile = "") {
  std::vector<uint8_t> bin;
  // Returns the offset at which the appended bytes begin, so it has to be read before the resize.
  auto put = [&](const void* p, size_t n) {
    const size_t at = bin.size();
    bin.resize(at + n);
    std::memcpy(bin.data() + at, p, n);
    return at;
  };
  // Corners run counter-clockwise from the bottom left, and the other vertex arrays keep this
  // order.
  const float pos[] = {-0.5f, 0, 0, 0.5f, 0, 0, 0.5f, 1, 0, -0.5f, 1, 0};
  const float nrm[] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
  // glTF puts v = 0 at the top of an image, so the bottom corners have v = 1 and the red row meets
  // the top edge.
  const float uv[] = {0, 1, 1, 1, 1, 0, 0, 0};
  // Four joint slots per vertex, with all the weight on the first. The numbers index the skin's
  // joint list, not the nodes: 0 is Hips for the bottom corners, 1 is Top for the upper ones.
  const uint16_t joints[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  const float weights[] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  const uint16_t idx[] = {0, 1, 2, 0, 2, 3, 0};  // padded to 4 bytes
  // Column-major matrices, one per joint: identity for Hips, and y - 1 for Top, which rests at y =
  // 1. An upper corner at y = 1 becomes 0 in Top's space, then 1 at rest or 2 at the end of Lift.
  const float ibm[] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1};
  const float liftT[] = {0, 1};
  // Keys replace the node's translation rather than add to it, so the first repeats Top's rest
  // position; at 0.5 s the bone is at y = 1.5.
  const float liftV[] = {0, 1, 0, 0, 2, 0};
  const float slideT[] = {0, 2};
  const float slideV[] = {0, 0, 0, 1, 0, 0};
  const size_t oPos = put(pos, sizeof pos), oNrm = put(nrm, sizeof nrm), oUv = put(uv, sizeof uv), oJ = put(joints, sizeof joints),
               oW = put(weights, sizeof weights), oI = put(idx, sizeof idx), oIbm = put(ibm, sizeof ibm), oLt = put(liftT, sizeof liftT),
               oLv = put(liftV, sizeof liftV), oSt = put(slideT, sizeof slideT), oSv = put(slideV, sizeof slideV);
  // A 2 x 2 image: top row red, bottom row green (as a PNG file reads, top first).
  const uint8_t px[] = {0, 255, 0, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};  // bottom row first
  const std::vector<uint8_t> png = PngEncoder::Encode(px, 2, 2, true);

  using nlohmann::json;
  json views = json::array();
  json accessors = json::array();
  auto view = [&](size_t off, size_t len) {
    views.push_back({{"buffer", 0}, {"byteOffset", off}, {"byteLength", len}});
    return views.size() - 1;
  };
  // Component type 5126 goes with the float arrays and 5123 with the uint16_t ones; count is in
  // elements of the given shape, not in bytes.
  auto accessor = [&](size_t v, int type, size_t count, const char* shape) {
    accessors.push_back({{"bufferView", v}, {"componentType", type}, {"count", count}, {"type", shape}});
    return accessors.size() - 1;
  };
  const size_t aPos = accessor(view(oPos, sizeof pos), 5126, 4, "VEC3");
  // glTF requires bounds on positions and on animation key times, so these must change together
  // with the arrays.
  accessors[aPos]["min"] = {-0.5, 0, 0};
  accessors[aPos]["max"] = {0.5, 1, 0};
  const size_t aNrm = accessor(view(oNrm, sizeof nrm), 5126, 4, "VEC3");
  const size_t aUv = accessor(view(oUv, sizeof uv), 5126, 4, "VEC2");
  const size_t aJ = accessor(view(oJ, sizeof joints), 5123, 4, "VEC4");
  const size_t aW = accessor(view(oW, sizeof weights), 5126, 4, "VEC4");
  const size_t aI = accessor(view(oI, 12), 5123, 6, "SCALAR");
  const size_t aIbm = accessor(view(oIbm, sizeof ibm), 5126, 2, "MAT4");
  const size_t aLt = accessor(view(oLt, sizeof liftT), 5126, 2, "SCALAR");
  accessors[aLt]["min"] = {0};
  accessors[aLt]["max"] = {1};
  const size_t aLv = accessor(view(oLv, sizeof liftV), 5126, 2, "VEC3");
  const size_t aSt = accessor(view(oSt, sizeof slideT), 5126, 2, "SCALAR");
  accessors[aSt]["min"] = {0};
  accessors[aSt]["max"] = {2};
  const size_t aSv = accessor(view(oSv, sizeof slideV), 5126, 2, "VEC3");

  // Nodes are referred to by position: 0 Model, 1 Hips, 2 Top, 3 Quad. Reordering them means
  // changing the children, joints and animation targets too. A brace list of string-led pairs
  // becomes an object, hence the extra braces around one-element arrays.
  json doc = {
      {"asset", {{"version", "2.0"}}},
      {"scene", 0},
      {"scenes", {{{"nodes", {0}}}}},
      {"nodes",
       {{{"name", "Model"}, {"children", {1, 3}}},
        {{"name", "Hips"}, {"children", {2}}},
        {{"name", "Top"}, {"translation", {0, 1, 0}}},
        {{"name", "Quad"}, {"mesh", 0}, {"skin", 0}}}},
      {"meshes",
       {{{"name", "Quad"},
         {"primitives",
          {{{"attributes", {{"POSITION", aPos}, {"NORMAL", aNrm}, {"TEXCOORD_0", aUv}, {"JOINTS_0", aJ}, {"WEIGHTS_0", aW}}},
            {"indices", aI},
            {"material", 0}}}}}}},
      {"materials", {{{"name", "Skin"}, {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}, {"baseColorFactor", {1, 1, 1, 1}}}}}}},
      {"textures", {{{"source", 0}}}},
      {"images", {{{"uri", imageUri.empty() ? "data:image/png;base64," + Base64(png) : imageUri}}}},
      {"skins", {{{"joints", {1, 2}}, {"inverseBindMatrices", aIbm}}}},
      {"animations",
       {{{"name", "Lift"},
         {"samplers", {{{"input", aLt}, {"output", aLv}, {"interpolation", "LINEAR"}}}},
         {"channels", {{{"sampler", 0}, {"target", {{"node", 2}, {"path", "translation"}}}}}}},
        {{"name", "Slide"},
         {"samplers", {{{"input", aSt}, {"output", aSv}, {"interpolation", "LINEAR"}}}},
         {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}}}}}}},
      {"buffers", {{{"byteLength", bin.size()}, {"uri", imageUri.empty() ? "data:application/octet-stream;base64," + Base64(bin) : "quad.bin"}}}},
      {"bufferViews", views},
      {"accessors", accessors},
  };
  std::ofstream(path) << doc.dump();
  if (imageUri.empty()) return;
  const std::filesystem::path dir = std::filesystem::path(path).parent_path();
  std::ofstream(dir / "quad.bin", std::ios::binary).write(reinterpret_cast<const char*>(bin.data()), std::streamsize(bin.size()));
  if (imageFile.empty()) return;
  // An ofstream does not create missing folders, so the image's folder has to exist first.
  std::filesystem::create_directories(std::filesystem::path(imageFile).parent_path());
  std::ofstream(imageFile, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

}  // namespace sp::test
