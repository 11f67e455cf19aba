#pragma once
// Reading the baker's output in tests: paths, files, glTF (through a private copy of tinygltf,
// renamed so it can never clash with the engine's), PNG/JPEG sizes and WAV headers.
#define tinygltf bake_tinygltf
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sp::bake_test {

std::string AssetPath(const std::string& relative);  // under the build's baked assets
std::string BakeExe();                               // the baker program of this build
std::vector<uint8_t> ReadBytes(const std::string& path);

bool LoadGlb(const std::string& path, bake_tinygltf::Model& model, std::string& error);
int FindNode(const bake_tinygltf::Model& model, const std::string& name);  // -1 when missing
int FindAnimation(const bake_tinygltf::Model& model, const std::string& name);
int ParentOf(const bake_tinygltf::Model& model, int node);
// World matrix of a node with animation `animation` applied at `time` seconds (-1: no animation).
glm::mat4 WorldAt(const bake_tinygltf::Model& model, int node, int animation, float time);
float Duration(const bake_tinygltf::Model& model, int animation);
template <class T>
std::vector<T> ReadAccessor(const bake_tinygltf::Model& model, int accessor);

struct ImageInfo {
  int width{0}, height{0}, channels{0};
  bool ok{false};
};
ImageInfo DecodeImage(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> DecodeRgba(const std::vector<uint8_t>& bytes, int& width, int& height);  // empty on failure

struct WavInfo {
  bool ok{false};
  int format{0}, channels{0}, sampleRate{0}, bits{0};
  std::vector<int16_t> samples{};
};
WavInfo ParseWav(const std::vector<uint8_t>& bytes);

}  // namespace sp::bake_test
