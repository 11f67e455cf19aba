// This file holds the private tinygltf and stb_image implementations.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define TINYGLTF_IMPLEMENTATION
#include "baked_assets.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace sp::bake_test {

using bake_tinygltf::Model;

std::string AssetPath(const std::string& relative) { return std::string(SPRAYSHOP_ASSET_DIR) + "/" + relative; }

// A build that defines SPRAYSHOP_BAKE_EXE decides the path; otherwise the baker is expected at its
// usual place below the binary folder.
std::string BakeExe() {
#ifdef SPRAYSHOP_BAKE_EXE
  return SPRAYSHOP_BAKE_EXE;
#else
  return std::string(SPRAYSHOP_BINARY_DIR) + "/tools/bake/bake";
#endif
}

// A file that cannot be opened gives an empty vector and no error, so callers notice it when
// decoding or parsing fails.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Warnings are added to `error` even when loading succeeds, so judge success by the return value
// and not by whether `error` is empty.
bool LoadGlb(const std::string& path, Model& model, std::string& error) {
  bake_tinygltf::TinyGLTF loader;
  std::string warn;
  const bool ok = loader.LoadBinaryFromFile(&model, &error, &warn, path);
  if (!warn.empty()) error += " warnings: " + warn;
  return ok;
}

int FindNode(const Model& m, const std::string& name) {
  for (size_t i = 0; i < m.nodes.size(); ++i)
    if (m.nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

int FindAnimation(const Model& m, const std::string& name) {
  for (size_t i = 0; i < m.animations.size(); ++i)
    if (m.animations[i].name == name) return static_cast<int>(i);
  return -1;
}

// glTF nodes list their children and not their parent, so this searches the child lists of all
// nodes. A root gives -1, which is where WorldAt stops climbing.
int ParentOf(const Model& m, int node) {
  for (size_t i = 0; i < m.nodes.size(); ++i)
    for (int c : m.nodes[i].children)
      if (c == node) return static_cast<int>(i);
  return -1;
}

// Returns the elements flattened: ten VEC3 positions become 30 floats. Bytes are copied without
// conversion, so T must match the component type stored in the file.
template <class T>
std::vector<T> ReadAccessor(const Model& m, int index) {
  const auto& a = m.accessors[index];
  const auto& v = m.bufferViews[a.bufferView];
  const auto& b = m.buffers[v.buffer];
  const size_t comps = static_cast<size_t>(bake_tinygltf::GetNumComponentsInType(a.type));
  // A byteStride of 0 means tightly packed, e.g. 12 bytes for a VEC3 of floats. A larger stride
  // skips over other attributes interleaved in the same view.
  const size_t stride = v.byteStride ? v.byteStride : comps * sizeof(T);
  std::vector<T> out(a.count * comps);
  for (size_t i = 0; i < a.count; ++i)
    std::memcpy(&out[i * comps], b.data.data() + v.byteOffset + a.byteOffset + i * stride, comps * sizeof(T));
  return out;
}
// The template body lives in this source file, so other test files can link against these three
// types and no others. Add a line here for a new one.
template std::vector<float> ReadAccessor<float>(const Model&, int);
template std::vector<uint16_t> ReadAccessor<uint16_t>(const Model&, int);
template std::vector<uint32_t> ReadAccessor<uint32_t>(const Model&, int);

// The longest sampler decides. Key times rise within a sampler, so its last key is its end; an
// animation without keys lasts 0.
float Duration(const Model& m, int animation) {
  float d = 0.0f;
  for (const auto& s : m.animations[animation].samplers) {
    const auto t = ReadAccessor<float>(m, s.input);
    if (!t.empty()) d = std::max(d, t.back());
  }
  return d;
}

namespace {

// Linear sample of one channel's output at `time`.
std::vector<float> Sample(const Model& m, const bake_tinygltf::AnimationSampler& s, float time, size_t comps) {
  const auto t = ReadAccessor<float>(m, s.input);
  const auto v = ReadAccessor<float>(m, s.output);
  // Finds the last key before `time`. With keys 0, 0.5 and 1.0 and time 0.6, k is 1, k1 is 2 and f
  // is 0.2.
  size_t k = 0;
  while (k + 1 < t.size() && t[k + 1] < time) ++k;
  const size_t k1 = std::min(k + 1, t.size() - 1);
  // Before the first key the clamp holds the first value; past the last key k1 equals k and the
  // last value holds. Two keys at the same time would divide by zero, so they take the earlier
  // one.
  const float f = k1 == k || t[k1] <= t[k] ? 0.0f : std::clamp((time - t[k]) / (t[k1] - t[k]), 0.0f, 1.0f);
  std::vector<float> out(comps);
  for (size_t c = 0; c < comps; ++c) out[c] = v[k * comps + c] * (1.0f - f) + v[k1 * comps + c] * f;
  return out;
}

}  // namespace

glm::mat4 WorldAt(const Model& m, int node, int animation, float time) {
  const auto& n = m.nodes[node];
  glm::vec3 t(0.0f), s(1.0f);
  glm::quat r(1, 0, 0, 0);
  if (n.translation.size() == 3) t = glm::vec3(n.translation[0], n.translation[1], n.translation[2]);
  // glTF stores quaternions as x, y, z, w while this constructor takes w first, hence index 3 up
  // front here and for the sampled rotation below.
  if (n.rotation.size() == 4) r = glm::quat(static_cast<float>(n.rotation[3]), n.rotation[0], n.rotation[1], n.rotation[2]);
  if (n.scale.size() == 3) s = glm::vec3(n.scale[0], n.scale[1], n.scale[2]);
  if (animation >= 0)
    for (const auto& ch : m.animations[animation].channels) {
      // A channel replaces the node's rest value instead of adding to it; parts without a channel
      // keep their rest value.
      if (ch.target_node != node) continue;
      const auto& sampler = m.animations[animation].samplers[ch.sampler];
      if (ch.target_path == "translation") {
        const auto v = Sample(m, sampler, time, 3);
        t = glm::vec3(v[0], v[1], v[2]);
      } else if (ch.target_path == "rotation") {
        const auto v = Sample(m, sampler, time, 4);
        // Blending two unit quaternions component by component gives a shorter one, which would
        // bring scaling into the matrix unless normalized.
        r = glm::normalize(glm::quat(v[3], v[0], v[1], v[2]));
      }
    }
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), t) * glm::mat4_cast(r) * glm::scale(glm::mat4(1.0f), s);
  const int parent = ParentOf(m, node);
  // Climbs to the root, with each ancestor posed by the same animation at the same time, so a hand
  // follows its arm and body.
  return parent >= 0 ? WorldAt(m, parent, animation, time) * local : local;
}

ImageInfo DecodeImage(const std::vector<uint8_t>& bytes) {
  ImageInfo info;
  // The final 0 asks for no channel conversion. `channels` reports what the file holds, which the
  // transparency checks rely on.
  unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &info.width, &info.height, &info.channels, 0);
  info.ok = data != nullptr;
  stbi_image_free(data);
  return info;
}

std::vector<uint8_t> DecodeRgba(const std::vector<uint8_t>& bytes, int& width, int& height) {
  int n = 0;
  // Asking for 4 channels gives RGBA whatever the file holds, so the size below is width * height
  // * 4 even for an RGB image.
  unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &n, 4);
  if (!data) return {};
  std::vector<uint8_t> out(data, data + static_cast<size_t>(width) * height * 4);
  stbi_image_free(data);
  return out;
}

// `ok` turns true once a 16-bit data chunk has been read after a format chunk; until then every
// early return reports failure.
WavInfo ParseWav(const std::vector<uint8_t>& b) {
  WavInfo w;
  auto u32 = [&](size_t at) { return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24); };
  auto u16 = [&](size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); };
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return w;
  // The RIFF size leaves out its own 8-byte header: a file of 88244 bytes stores 88236. A
  // truncated or overlong file fails here.
  if (u32(4) + 8 != b.size()) return w;
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = u32(at + 4);
    if (at + 8 + size > b.size()) return w;
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
      w.format = u16(at + 8);
      w.channels = u16(at + 10);
      w.sampleRate = static_cast<int>(u32(at + 12));
      w.bits = u16(at + 22);
      haveFormat = true;
    } else if (std::memcmp(b.data() + at, "data", 4) == 0 && haveFormat && w.bits == 16) {
      w.samples.resize(size / 2);
      std::memcpy(w.samples.data(), b.data() + at + 8, size / 2 * 2);
      w.ok = true;
    }
    // Chunks are padded to an even length that their size does not count: a 5-byte chunk advances
    // by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return w;
}

}  // namespace sp::bake_test
