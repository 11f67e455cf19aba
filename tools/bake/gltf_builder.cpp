/*
 * Collects glTF objects as JSON arrays and their raw data in one byte buffer, then packs both into
 * a binary glTF. Objects refer to each other by array index, so each Add call returns the index
 * that later calls take: a texture goes into a material, a material into a mesh, a mesh onto a
 * node. Numeric data passes through AddView, which appends the bytes, and AddAccessor, which
 * describes them. A skeleton has to be added before its animations, since they target the node
 * indices it hands back. Build assembles the result without changing the collected state.
 */
#include "gltf_builder.h"

#include <cmath>
#include <cstring>

namespace sp::bake {

namespace {

// OpenGL type codes, which glTF uses for accessor components; they have to match the element size
// of the vectors written below.
constexpr int kFloat = 5126, kUShort = 5123, kUInt = 5125;
constexpr int kArrayBuffer = 34962, kElementArrayBuffer = 34963;

nlohmann::json Vec(glm::vec3 v) { return {v.x, v.y, v.z}; }

}  // namespace

// A negative parent makes the node a scene root; any other parent must already have been added,
// because its children list is extended here. Identity transforms are left out, as they are the
// glTF defaults.
int GltfBuilder::AddNode(const std::string& name, int parent, glm::vec3 t, glm::quat r, glm::vec3 s) {
  nlohmann::json node = {{"name", name}};
  if (t != glm::vec3(0.0f)) node["translation"] = Vec(t);
  // glTF stores quaternions as x, y, z, w, while the glm constructor takes w first.
  if (r != glm::quat(1, 0, 0, 0)) node["rotation"] = {r.x, r.y, r.z, r.w};
  if (s != glm::vec3(1.0f)) node["scale"] = Vec(s);
  const int index = static_cast<int>(m_nodes.size());
  m_nodes.push_back(node);
  if (parent < 0) m_roots.push_back(index);
  else m_nodes[parent]["children"].push_back(index);
  return index;
}

void GltfBuilder::SetExtras(int node, nlohmann::json extras) { m_nodes[node]["extras"] = std::move(extras); }

// Pads before recording the offset, so that each view starts on a multiple of 4 as float data
// requires: with 10 bytes stored, two zeros are added and the view starts at 12. A target of 0 is
// left out, as for images and animation data.
int GltfBuilder::AddView(const void* data, size_t bytes, int target) {
  while (m_bin.size() % 4) m_bin.push_back(0);
  const size_t offset = m_bin.size();
  m_bin.resize(offset + bytes);
  std::memcpy(m_bin.data() + offset, data, bytes);
  nlohmann::json view = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}};
  if (target) view["target"] = target;
  m_views.push_back(view);
  return static_cast<int>(m_views.size()) - 1;
}

// `count` is the number of elements, not of bytes or components: 20 positions are 20 VEC3, though
// 60 floats. Null bounds are omitted.
int GltfBuilder::AddAccessor(int view, int componentType, int count, const std::string& type, nlohmann::json min,
                             nlohmann::json max, bool normalized) {
  nlohmann::json a = {{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}};
  if (!min.is_null()) a["min"] = min;
  if (!max.is_null()) a["max"] = max;
  if (normalized) a["normalized"] = true;
  m_accessors.push_back(a);
  return static_cast<int>(m_accessors.size()) - 1;
}

// The PNG stays encoded inside the binary buffer. Sampler 0 is the single one that Build writes
// whenever a texture exists.
int GltfBuilder::AddTexture(const std::vector<uint8_t>& png) {
  const int view = AddView(png.data(), png.size());
  m_images.push_back({{"bufferView", view}, {"mimeType", "image/png"}});
  m_textures.push_back({{"source", static_cast<int>(m_images.size()) - 1}, {"sampler", 0}});
  return static_cast<int>(m_textures.size()) - 1;
}

// A negative texture index gives a plain coloured material.
int GltfBuilder::AddMaterial(const std::string& name, int texture, glm::vec4 c, float roughness) {
  nlohmann::json pbr = {{"baseColorFactor", {c.r, c.g, c.b, c.a}}, {"metallicFactor", 0.0}, {"roughnessFactor", roughness}};
  if (texture >= 0) pbr["baseColorTexture"] = {{"index", texture}};
  m_materials.push_back({{"name", name}, {"pbrMetallicRoughness", pbr}});
  return static_cast<int>(m_materials.size()) - 1;
}

// Copies the vertices into one tightly packed view per attribute, so the meshes need to live only
// until this returns. Material indices must come from AddMaterial.
int GltfBuilder::AddMesh(const std::string& name, const std::vector<Primitive>& primitives, bool skinned) {
  nlohmann::json prims = nlohmann::json::array();
  for (const Primitive& p : primitives) {
    const Mesh& m = *p.mesh;
    const int n = static_cast<int>(m.vertices.size());
    std::vector<float> pos, nrm, uv, wgt;
    std::vector<uint16_t> jnt;
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const Vertex& v : m.vertices) {
      pos.insert(pos.end(), {v.position.x, v.position.y, v.position.z});
      nrm.insert(nrm.end(), {v.normal.x, v.normal.y, v.normal.z});
      uv.insert(uv.end(), {v.uv.x, v.uv.y});
      jnt.insert(jnt.end(), v.joints.begin(), v.joints.end());
      wgt.insert(wgt.end(), {v.weights.x, v.weights.y, v.weights.z, v.weights.w});
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    nlohmann::json attrs;
    // glTF demands bounds for positions, hence the lo and hi gathered above.
    attrs["POSITION"] = AddAccessor(AddView(pos.data(), pos.size() * 4, kArrayBuffer), kFloat, n, "VEC3", Vec(lo), Vec(hi));
    attrs["NORMAL"] = AddAccessor(AddView(nrm.data(), nrm.size() * 4, kArrayBuffer), kFloat, n, "VEC3");
    attrs["TEXCOORD_0"] = AddAccessor(AddView(uv.data(), uv.size() * 4, kArrayBuffer), kFloat, n, "VEC2");
    if (skinned) {
      // Joint numbers index the skin's joint list, which AddSkeleton fills in skeleton order, not
      // the node array.
      attrs["JOINTS_0"] = AddAccessor(AddView(jnt.data(), jnt.size() * 2, kArrayBuffer), kUShort, n, "VEC4");
      attrs["WEIGHTS_0"] = AddAccessor(AddView(wgt.data(), wgt.size() * 4, kArrayBuffer), kFloat, n, "VEC4");
    }
    const int idx = AddAccessor(AddView(m.indices.data(), m.indices.size() * 4, kElementArrayBuffer), kUInt,
                                static_cast<int>(m.indices.size()), "SCALAR");
    prims.push_back({{"attributes", attrs}, {"indices", idx}, {"material", p.material}, {"mode", 4}});
  }
  m_meshes.push_back({{"name", name}, {"primitives", prims}});
  return static_cast<int>(m_meshes.size()) - 1;
}

void GltfBuilder::SetMesh(int node, int mesh, int skin) {
  m_nodes[node]["mesh"] = mesh;
  if (skin >= 0) m_nodes[node]["skin"] = skin;
}

// Parents must come before their children in the skeleton, since a parent's node index is read
// from the list still being filled. At least one joint is needed, as joint 0 becomes the skin's
// root.
int GltfBuilder::AddSkeleton(const Skeleton& skeleton, int parent, std::vector<int>& jointNodes) {
  jointNodes.clear();
  std::vector<float> ibm;
  for (const Joint& j : skeleton.joints) {
    // Heads are in model space but node translations are relative to the parent: a head at height
    // 0.6 under one at 0.4 gives 0.2.
    const glm::vec3 t = j.parent >= 0 ? j.head - skeleton.joints[j.parent].head : j.head;
    jointNodes.push_back(AddNode(j.name, j.parent >= 0 ? jointNodes[j.parent] : parent, t));
    // Bind rotations are identity, so the inverse bind matrix is a translation.
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -j.head.x, -j.head.y, -j.head.z, 1};
    // glTF matrices are column-major, so the negated head sits in elements 12 to 14.
    ibm.insert(ibm.end(), m, m + 16);
  }
  const int acc = AddAccessor(AddView(ibm.data(), ibm.size() * 4), kFloat, static_cast<int>(skeleton.joints.size()), "MAT4");
  m_skins.push_back({{"joints", jointNodes}, {"inverseBindMatrices", acc}, {"skeleton", jointNodes[0]}});
  return static_cast<int>(m_skins.size()) - 1;
}

void GltfBuilder::AddAnimation(const Clip& clip, const Skeleton& skeleton, const std::vector<int>& jointNodes, int fps) {
  // Both ends get a key: 2 seconds at 30 fps make 61 frames. The minimum of 2 keeps the division
  // by frames - 1 valid for very short clips.
  const int frames = std::max(2, static_cast<int>(std::lround(clip.duration * fps)) + 1);
  std::vector<float> times(frames);
  std::vector<Pose> poses(frames);
  for (int f = 0; f < frames; ++f) {
    const float phase = static_cast<float>(f) / (frames - 1);
    times[f] = phase * clip.duration;
    poses[f] = clip.sample(phase);
  }
  // All channels of the clip share this one time accessor, whose bounds glTF requires.
  const int input = AddAccessor(AddView(times.data(), times.size() * 4), kFloat, frames, "SCALAR", {0.0f},
                                {clip.duration});
  nlohmann::json samplers = nlohmann::json::array(), channels = nlohmann::json::array();
  auto channel = [&](int node, const char* path, const std::vector<float>& values, const char* type) {
    const int out = AddAccessor(AddView(values.data(), values.size() * 4), kFloat, frames, type);
    samplers.push_back({{"input", input}, {"output", out}, {"interpolation", "LINEAR"}});
    channels.push_back({{"sampler", static_cast<int>(samplers.size()) - 1}, {"target", {{"node", node}, {"path", path}}}});
  };
  for (size_t j = 0; j < skeleton.joints.size(); ++j) {
    std::vector<float> values;
    // Starting from identity also puts the first key on the hemisphere with w >= 0.
    glm::quat prev(1, 0, 0, 0);
    for (int f = 0; f < frames; ++f) {
      glm::quat q = glm::normalize(poses[f].rotation[j]);
      if (glm::dot(q, prev) < 0.0f) q = -q;  // keep neighbours on one hemisphere for clean blending
      prev = q;
      values.insert(values.end(), {q.x, q.y, q.z, q.w});
    }
    channel(jointNodes[j], "rotation", values, "VEC4");
  }
  std::vector<float> root;
  for (int f = 0; f < frames; ++f) {
    // An animated translation replaces the node's own, so the bind position has to be included in
    // every key.
    const glm::vec3 t = skeleton.joints[0].head + poses[f].rootOffset;
    root.insert(root.end(), {t.x, t.y, t.z});
  }
  channel(jointNodes[0], "translation", root, "VEC3");
  m_animations.push_back({{"name", clip.name}, {"samplers", samplers}, {"channels", channels}});
}

std::vector<uint8_t> GltfBuilder::Build() const {
  nlohmann::json doc;
  doc["asset"] = {{"version", "2.0"}, {"generator", "Spray Shop bake"}};
  doc["scene"] = 0;
  doc["scenes"] = {{{"nodes", m_roots}}};
  doc["nodes"] = m_nodes;
  // Empty arrays are skipped because glTF does not allow them to be present without entries.
  if (!m_meshes.empty()) doc["meshes"] = m_meshes;
  if (!m_materials.empty()) doc["materials"] = m_materials;
  if (!m_textures.empty()) {
    doc["textures"] = m_textures;
    doc["images"] = m_images;
    // Linear filtering with mipmaps when minified, and clamping at the edges on both axes.
    doc["samplers"] = {{{"magFilter", 9729}, {"minFilter", 9987}, {"wrapS", 33071}, {"wrapT", 33071}}};
  }
  if (!m_skins.empty()) doc["skins"] = m_skins;
  if (!m_animations.empty()) doc["animations"] = m_animations;
  doc["accessors"] = m_accessors;
  doc["bufferViews"] = m_views;
  // Pads a copy, which keeps this method const and repeatable.
  std::vector<uint8_t> bin = m_bin;
  while (bin.size() % 4) bin.push_back(0);
  doc["buffers"] = {{{"byteLength", bin.size()}}};

  std::string json = doc.dump();
  while (json.size() % 4) json.push_back(' ');
  // Both chunks are padded to multiples of 4, the JSON with spaces so that it still parses.
  std::vector<uint8_t> out;
  // Writes the low byte first on any host, as the container is little-endian.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  u32(0x46546C67);  // "glTF"
  u32(2);
  // 12 bytes of file header plus 8 per chunk header: 100 bytes of JSON and 200 of data give 328.
  u32(static_cast<uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
  u32(static_cast<uint32_t>(json.size()));
  u32(0x4E4F534A);  // "JSON"
  out.insert(out.end(), json.begin(), json.end());
  u32(static_cast<uint32_t>(bin.size()));
  u32(0x004E4942);  // "BIN"
  out.insert(out.end(), bin.begin(), bin.end());
  return out;
}

}  // namespace sp::bake
