/*
 * Turns a glTF file, text or binary, into a Model with textures, materials, meshes, nodes, skins
 * and animation clips. GltfLoader::Load reads the bytes and lets tinygltf parse them, with
 * DecodeImage and ModelFiles as its callbacks for images and for files the model refers to.
 * GltfModelBuilder then walks the parsed document once and fills the Model, reading numeric data
 * through ReadFloats. The whole model is mirrored in x on the way, so positions, normals, triangle
 * order, node transforms, bind matrices and animation keys must all keep the same convention.
 * Broken parts are skipped or replaced and gathered as warnings; only an unreadable file or a
 * failed parse yields no model.
 */
#include "platform/render/gltf_loader.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NOEXCEPTION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <tiny_gltf.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/core/log.h"
#include "platform/render/image_decoder.h"
#include "platform/render/model.h"
#include "platform/render/model_image_cache.h"
#include "platform/storage/files.h"

namespace sp {

namespace {

// Mirrors x: S * m * S with S = diag(-1, 1, 1, 1).
Matrix4 MirrorMatrix(const Matrix4& m) {
  // Multiplying on both sides keeps mirrored matrices composable: S*a*S times S*b*S equals
  // S*(a*b)*S, because S*S is the identity. A pure translation by (1, 2, 3) becomes one by (-1, 2,
  // 3).
  const Matrix4 s = glm::scale(Matrix4(1.0f), Vector3(-1, 1, 1));
  return s * m * s;
}
Vector3 MirrorVector(Vector3 v) { return Vector3(-v.x, v.y, v.z); }
// The same mirror as MirrorMatrix, for a rotation: turns about x stay as they are, while turns
// about y and z reverse, so +90 degrees about y becomes -90. The constructor takes w first.
Quaternion MirrorRotation(Quaternion q) { return Quaternion(q.w, q.x, -q.y, -q.z); }

// What the image loader found for each image, by index: its pixels and the encoded bytes they came
// from (a texture drawn but never read keeps only these), or a texture already made from the same
// bytes, by another model or by an earlier texture of this one.
struct ImageLoad {
  // Stays at zero size when decoding failed or a texture was reused; MakeTexture tells a missing
  // image by that.
  DecodedImage decoded{};
  std::shared_ptr<const std::vector<uint8_t>> encoded{};
  std::shared_ptr<Texture> reused{};
};
using ImageLoads = std::vector<ImageLoad>;

// Decoded images keep the bottom-up layout of our textures. The pixels stay with us, not in the
// glTF document, so the texture takes them without a copy.
bool DecodeImage(tinygltf::Image* image, const int index, std::string* err, std::string* warn, int, int,
                 const unsigned char* bytes, int size, void* imageLoads) {
  (void)err;
  (void)image;
  if (index < 0) return true;  // not an image of the document: nothing refers to it
  // tinygltf hands back the pointer given to SetImageLoader. The list grows to the highest index
  // seen, so an image this callback is not called for either keeps an empty entry or lies past the
  // end, and MakeTexture handles both.
  auto& loads = *static_cast<ImageLoads*>(imageLoads);
  if (loads.size() <= size_t(index)) loads.resize(size_t(index) + 1);
  ImageLoad& load = loads[size_t(index)];
  const std::span<const uint8_t> encoded(bytes, size_t(size));
  // Looking up the encoded bytes first saves decoding an image that already has a texture. In that
  // case decoded and encoded stay empty and MakeTexture works from reused alone.
  load.reused = ModelImageCache::Find(encoded);
  if (load.reused) return true;
  std::string why;
  if (!ImageDecoder::Decode(encoded, load.decoded, &why, Texture::kAssetMaxSide)) {
    if (warn) *warn += fmt::format("image {} could not be decoded ({}); ", index, why);
    load.decoded = {};
    return true;  // the model still loads, with a placeholder for this image
  }
  // A copy of its own, because the bytes passed in belong to tinygltf and the texture may need
  // them after the document is gone.
  load.encoded = std::make_shared<const std::vector<uint8_t>>(encoded.begin(), encoded.end());
  return true;
}

// Reads an accessor as floats (normalized integers scaled to 0..1), `comps` per element.
bool ReadFloats(const tinygltf::Model& m, int accessorIndex, int comps, std::vector<float>& out) {
  // False means that the accessor is absent, malformed or of another shape than asked for. Callers
  // pass -1 for a missing attribute and rely on this check to refuse it.
  if (accessorIndex < 0 || size_t(accessorIndex) >= m.accessors.size()) return false;
  const tinygltf::Accessor& a = m.accessors[size_t(accessorIndex)];
  const int have = tinygltf::GetNumComponentsInType(uint32_t(a.type));
  if (have != comps || a.bufferView < 0 || size_t(a.bufferView) >= m.bufferViews.size()) return false;
  const tinygltf::BufferView& view = m.bufferViews[size_t(a.bufferView)];
  if (view.buffer < 0 || size_t(view.buffer) >= m.buffers.size()) return false;
  const auto& data = m.buffers[size_t(view.buffer)].data;
  const int compSize = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
  if (compSize <= 0) return false;
  // A byteStride of 0 means tightly packed elements, so the step is the element size: 12 bytes for
  // three floats.
  const size_t stride = view.byteStride ? view.byteStride : size_t(compSize * comps);
  const size_t start = view.byteOffset + a.byteOffset;
  // The last element needs only its own size, not a full stride. With 3 elements of 12 bytes and a
  // stride of 16, the data must reach start + 16 * 2 + 12 = start + 44, not start + 48. An empty
  // accessor skips the check, as count - 1 would wrap around.
  if (a.count > 0 && start + stride * (a.count - 1) + size_t(compSize * comps) > data.size()) return false;
  out.resize(a.count * size_t(comps));
  for (size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = data.data() + start + stride * i;
    for (int c = 0; c < comps; ++c) {
      const unsigned char* q = p + c * compSize;
      float v = 0;
      switch (a.componentType) {
        // Values are copied out with memcpy because the byte offsets come from the file and may
        // not be aligned for the type.
        case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, q, 4); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = a.normalized ? *q / 255.0f : float(*q); break;
        // Signed normalized values cover -1..1. The lowest one falls slightly below, -128 / 127 =
        // -1.008, and is clamped to -1; shorts are treated likewise.
        case TINYGLTF_COMPONENT_TYPE_BYTE: v = a.normalized ? std::max(int8_t(*q) / 127.0f, -1.0f) : float(int8_t(*q)); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t s;
          std::memcpy(&s, q, 2);
          v = a.normalized ? s / 65535.0f : float(s);
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
          int16_t s;
          std::memcpy(&s, q, 2);
          v = a.normalized ? std::max(s / 32767.0f, -1.0f) : float(s);
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
          uint32_t s;
          std::memcpy(&s, q, 4);
          v = float(s);
          break;
        }
        default: return false;
      }
      out[i * size_t(comps) + size_t(c)] = v;
    }
  }
  return true;
}

// Goes through ReadFloats, so it accepts each component type that one does and shares its bounds
// checks. The values are not compared with the vertex count here; MakeMesh does that.
bool ReadIndices(const tinygltf::Model& m, int accessorIndex, std::vector<uint32_t>& out) {
  std::vector<float> f;
  if (!ReadFloats(m, accessorIndex, 1, f)) return false;
  out.resize(f.size());
  for (size_t i = 0; i < f.size(); ++i) out[i] = uint32_t(f[i]);
  return true;
}

}  // namespace

// Fills a Model from a parsed glTF document.
struct GltfModelBuilder {
  // The builder only borrows the document, the model and the images, so all three must outlive it.
  const tinygltf::Model& g;
  Model& model;
  ImageLoads& images;
  std::string warnings{};
  // Set when a texture fell back to the placeholder, which makes Load log the problems as an error
  // instead of a warning.
  bool placeholders{false};

  // Yields a texture for each entry of the document, the placeholder if need be, so that indices
  // in the model match those in the file. The sampler is reduced to one wrap mode, from wrapS, and
  // one filter, from magFilter; whatever is not clamp or nearest becomes Repeat and Bilinear.
  std::shared_ptr<Texture> MakeTexture(const tinygltf::Texture& t, size_t index) {
    WrapMode wrap = WrapMode::Repeat;
    FilterMode filter = FilterMode::Bilinear;
    if (t.sampler >= 0 && size_t(t.sampler) < g.samplers.size()) {
      const auto& s = g.samplers[size_t(t.sampler)];
      if (s.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE) wrap = WrapMode::Clamp;
      if (s.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST) filter = FilterMode::Point;
    }
    ImageLoad* load = t.source >= 0 && size_t(t.source) < images.size() ? &images[size_t(t.source)] : nullptr;
    if (load && load->reused) {
      const auto& reused = load->reused;
      // A reused texture may be in use by other models or materials, so its modes must not be
      // changed here. It is shared only if they already match; otherwise the new modes go on a
      // copy.
      if (reused->wrapMode() == wrap && reused->filterMode() == filter) return reused;
      auto tex = reused->Copy();  // the same image sampled another way
      tex->setWrapMode(wrap);
      tex->setFilterMode(filter);
      return tex;
    }
    std::shared_ptr<Texture> tex;
    // The pixel buffer must match the stated size at four bytes per pixel, so a 4 by 2 image needs
    // exactly 32 bytes. The product is formed in size_t to keep large images from overflowing int.
    if (load && load->decoded.width > 0 && load->decoded.height > 0 &&
        load->decoded.rgba.size() == size_t(load->decoded.width) * size_t(load->decoded.height) * 4)
      tex = Texture::FromImage(load->decoded, load->encoded);
    if (!tex) {
      warnings += fmt::format("texture {} \"{}\" has no readable image and shows the magenta placeholder; ", index, t.name);
      placeholders = true;
      return Texture::Placeholder();
    }
    tex->setWrapMode(wrap);
    tex->setFilterMode(filter);
    // A texture exists at this point only if load was not null, so no further check is needed. It
    // enters the cache with its modes already set, since the next user compares them.
    ModelImageCache::Add(load->encoded, tex);
    load->reused = tex;  // its pixels are the texture's now; another texture on this image shares it
    return tex;
  }

  // Alpha modes other than BLEND get the plain Lit or Unlit shading. Textures must have been built
  // first, because the base colour texture is looked up in the model by index; an index out of
  // range leaves the material without one.
  std::shared_ptr<Material> MakeMaterial(const tinygltf::Material& src) {
    const bool unlit = src.extensions.count("KHR_materials_unlit") > 0;
    const bool blend = src.alphaMode == "BLEND";
    auto m = Material::Create(blend ? (unlit ? Shading::UnlitTransparent : Shading::Transparent) : (unlit ? Shading::Unlit : Shading::Lit));
    m->setName(src.name);
    m->setDoubleSided(src.doubleSided);
    const auto& f = src.pbrMetallicRoughness.baseColorFactor;
    if (f.size() == 4) m->setColor(Color(float(f[0]), float(f[1]), float(f[2]), float(f[3])));
    const int ti = src.pbrMetallicRoughness.baseColorTexture.index;
    if (ti >= 0 && size_t(ti) < model.m_textures.size()) m->setMainTexture(model.m_textures[size_t(ti)]);
    return m;
  }

  // Merges the triangle primitives of a glTF mesh into one vertex list, with a submesh for each.
  // materialOfSub gets one entry per submesh in the same order, so a skipped primitive must add to
  // neither.
  std::shared_ptr<Mesh> MakeMesh(const tinygltf::Mesh& src, std::vector<int>& materialOfSub) {
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> uv;
    std::vector<Color> col;
    std::vector<BoneIndices> joints;
    std::vector<Vector4> weights;
    std::vector<uint32_t> tris;
    std::vector<SubMesh> subs;
    bool anyNormals = false, anyUv = false, anyColor = false, anySkin = false;
    for (const auto& prim : src.primitives) {
      // tinygltf uses -1 for a mode that was not set, and glTF's default is triangles.
      if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) {
        warnings += fmt::format("mesh \"{}\": only triangle primitives are drawn; ", src.name);
        continue;
      }
      auto attr = [&](const char* name) {
        auto it = prim.attributes.find(name);
        return it == prim.attributes.end() ? -1 : it->second;
      };
      std::vector<float> p;
      if (!ReadFloats(g, attr("POSITION"), 3, p)) {
        warnings += fmt::format("mesh \"{}\": a primitive without readable positions was skipped; ", src.name);
        continue;
      }
      // base is where this primitive's vertices begin in the merged list; its own indices count
      // from 0.
      const size_t base = pos.size(), n = p.size() / 3;
      for (size_t i = 0; i < n; ++i) pos.emplace_back(-p[i * 3], p[i * 3 + 1], p[i * 3 + 2]);
      std::vector<float> a;
      // Every attribute list is padded to the length of pos, even when the primitive lacks that
      // attribute. Without this, a later primitive's data would land on the wrong vertices. The
      // any flags later decide whether a list is handed to the mesh at all.
      nrm.resize(pos.size(), Vector3(0, 1, 0));
      if (ReadFloats(g, attr("NORMAL"), 3, a) && a.size() == n * 3) {
        anyNormals = true;
        for (size_t i = 0; i < n; ++i) nrm[base + i] = Vector3(-a[i * 3], a[i * 3 + 1], a[i * 3 + 2]);
      }
      uv.resize(pos.size(), Vector2(0));
      if (ReadFloats(g, attr("TEXCOORD_0"), 2, a) && a.size() == n * 2) {
        anyUv = true;
        // v is flipped because textures are stored bottom-up while glTF counts v from the top:
        // 0.25 becomes 0.75.
        for (size_t i = 0; i < n; ++i) uv[base + i] = Vector2(a[i * 2], 1.0f - a[i * 2 + 1]);
      }
      col.resize(pos.size(), Color(1));
      // Colours may have four or three components, and ReadFloats refuses a mismatch, so both are
      // tried; three components get an alpha of 1.
      if (ReadFloats(g, attr("COLOR_0"), 4, a) && a.size() == n * 4) {
        anyColor = true;
        for (size_t i = 0; i < n; ++i) col[base + i] = Color(a[i * 4], a[i * 4 + 1], a[i * 4 + 2], a[i * 4 + 3]);
      } else if (ReadFloats(g, attr("COLOR_0"), 3, a) && a.size() == n * 3) {
        anyColor = true;
        for (size_t i = 0; i < n; ++i) col[base + i] = Color(a[i * 3], a[i * 3 + 1], a[i * 3 + 2], 1);
      }
      joints.resize(pos.size(), BoneIndices(0));
      weights.resize(pos.size(), Vector4(0));
      std::vector<float> w;
      // Joints and weights are useful only together, so if either is missing or has the wrong
      // length the vertices keep zero weights.
      if (ReadFloats(g, attr("JOINTS_0"), 4, a) && ReadFloats(g, attr("WEIGHTS_0"), 4, w) && a.size() == n * 4 && w.size() == n * 4) {
        anySkin = true;
        for (size_t i = 0; i < n; ++i) {
          joints[base + i] = BoneIndices(uint16_t(a[i * 4]), uint16_t(a[i * 4 + 1]), uint16_t(a[i * 4 + 2]), uint16_t(a[i * 4 + 3]));
          weights[base + i] = Vector4(w[i * 4], w[i * 4 + 1], w[i * 4 + 2], w[i * 4 + 3]);
        }
      }
      std::vector<uint32_t> idx;
      if (prim.indices >= 0) {
        if (!ReadIndices(g, prim.indices, idx)) {
          warnings += fmt::format("mesh \"{}\": unreadable indices; ", src.name);
          idx.clear();
        }
      } else {
        // Without an index accessor the vertices are used in order, three to a triangle.
        idx.resize(n);
        for (size_t i = 0; i < n; ++i) idx[i] = uint32_t(i);
      }
      SubMesh sub{uint32_t(tris.size()), 0};
      // Mirroring x turns each triangle over; swapping two corners turns it back to face outwards.
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        // A triangle pointing past this primitive's vertices is dropped; comparing with n rather
        // than pos.size() also keeps it from reaching into another primitive. With base 100, the
        // corners 0, 1, 2 are stored as 100, 102, 101.
        if (idx[i] >= n || idx[i + 1] >= n || idx[i + 2] >= n) continue;
        tris.insert(tris.end(), {uint32_t(base) + idx[i], uint32_t(base) + idx[i + 2], uint32_t(base) + idx[i + 1]});
      }
      sub.indexCount = uint32_t(tris.size()) - sub.indexStart;
      // Added even when no triangle survived, with an indexCount of 0, so submeshes and materials
      // stay paired.
      subs.push_back(sub);
      materialOfSub.push_back(prim.material);
    }
    auto mesh = Mesh::Create(src.name.empty() ? "Mesh" : src.name);
    mesh->setTriangles(std::move(tris));
    mesh->setSubMeshes(std::move(subs));
    if (anyUv) mesh->setUv(std::move(uv));
    if (anyColor) mesh->setColors(std::move(col));
    if (anySkin) mesh->setBoneWeights(std::move(joints), std::move(weights));
    mesh->setVertices(std::move(pos));
    if (anyNormals) mesh->setNormals(std::move(nrm));
    else mesh->RecalculateNormals();
    return mesh;
  }

  void SetPath(const std::string& p) { model.m_path = p; }

  // The order matters: materials look up textures, mesh materials are checked against the material
  // list, and roots are picked once parents are settled and cycles cut. Clips come last because
  // they refer to nodes through NodePath.
  void Build() {
    for (size_t i = 0; i < g.textures.size(); ++i) model.m_textures.push_back(MakeTexture(g.textures[i], i));
    for (const auto& m : g.materials) model.m_materials.push_back(MakeMaterial(m));
    for (const auto& m : g.meshes) {
      std::vector<int> mats;
      model.m_meshes.push_back(MakeMesh(m, mats));
      // -1 stands for no material, both when the primitive names none and when its index is out of
      // range.
      for (int& i : mats)
        if (i >= int(model.m_materials.size())) i = -1;
      model.m_meshMaterials.push_back(std::move(mats));
    }
    model.m_nodes.resize(g.nodes.size());
    for (size_t i = 0; i < g.nodes.size(); ++i) {
      const auto& src = g.nodes[i];
      Model::Node& n = model.m_nodes[i];
      n.name = src.name.empty() ? fmt::format("Node{}", i) : src.name;
      n.mesh = src.mesh >= 0 && size_t(src.mesh) < g.meshes.size() ? src.mesh : -1;
      n.skin = src.skin >= 0 && size_t(src.skin) < g.skins.size() ? src.skin : -1;
      // A node has either a matrix or separate translation, rotation and scale; a matrix wins
      // here. It is stored column by column as glm expects, so element 12 goes to column 3, row 0,
      // the x translation. The skew and perspective that decompose finds are dropped.
      if (src.matrix.size() == 16) {
        Matrix4 m(1.0f);
        for (int k = 0; k < 16; ++k) m[k / 4][k % 4] = float(src.matrix[size_t(k)]);
        m = MirrorMatrix(m);
        Vector3 skew;
        Vector4 persp;
        glm::decompose(m, n.scale, n.rotation, n.translation, skew, persp);
      } else {
        if (src.translation.size() == 3)
          n.translation = MirrorVector(Vector3(float(src.translation[0]), float(src.translation[1]), float(src.translation[2])));
        // glTF stores x, y, z, w, while the constructor wants w first.
        if (src.rotation.size() == 4)
          n.rotation = MirrorRotation(Quaternion(float(src.rotation[3]), float(src.rotation[0]), float(src.rotation[1]), float(src.rotation[2])));
        // Scale needs no mirroring: a diagonal matrix is unchanged by S * m * S.
        if (src.scale.size() == 3) n.scale = Vector3(float(src.scale[0]), float(src.scale[1]), float(src.scale[2]));
      }
      for (int c : src.children)
        if (c >= 0 && size_t(c) < g.nodes.size() && size_t(c) != i) n.children.push_back(c);
    }
    // Parents from the child lists; a node claimed twice keeps its first parent.
    for (size_t i = 0; i < model.m_nodes.size(); ++i) {
      auto& kids = model.m_nodes[i].children;
      // The test also records the parent, so a child listed twice by the same node is kept only
      // once. The child indices were range-checked above.
      std::erase_if(kids, [&](int c) {
        if (model.m_nodes[size_t(c)].parent >= 0) return true;
        model.m_nodes[size_t(c)].parent = int(i);
        return false;
      });
    }
    BreakCycles();
    const int sceneIndex = g.defaultScene >= 0 && size_t(g.defaultScene) < g.scenes.size() ? g.defaultScene : (g.scenes.empty() ? -1 : 0);
    if (sceneIndex >= 0) {
      // Listed nodes that have a parent are left out, as they are already reached through it.
      // Without any scene, every parentless node is a root.
      for (int r : g.scenes[size_t(sceneIndex)].nodes)
        if (r >= 0 && size_t(r) < model.m_nodes.size() && model.m_nodes[size_t(r)].parent < 0) model.m_roots.push_back(r);
    } else {
      for (size_t i = 0; i < model.m_nodes.size(); ++i)
        if (model.m_nodes[i].parent < 0) model.m_roots.push_back(int(i));
    }
    for (const auto& s : g.skins) {
      Model::Skin skin;
      skin.skeleton = s.skeleton;
      // A bad joint becomes -1 instead of being removed, because vertices refer to joints by
      // position in this list and the inverse bind matrices pair up with it by index.
      for (int j : s.joints) skin.joints.push_back(j >= 0 && size_t(j) < g.nodes.size() ? j : -1);
      std::vector<float> ibm;
      // The matrices are taken all or none: unless there is exactly one per joint, every joint
      // gets the identity.
      if (s.inverseBindMatrices >= 0 && ReadFloats(g, s.inverseBindMatrices, 16, ibm) && ibm.size() == skin.joints.size() * 16) {
        for (size_t j = 0; j < skin.joints.size(); ++j) {
          Matrix4 m;
          for (int k = 0; k < 16; ++k) m[k / 4][k % 4] = ibm[j * 16 + size_t(k)];
          skin.inverseBindMatrices.push_back(MirrorMatrix(m));
        }
      } else {
        skin.inverseBindMatrices.assign(skin.joints.size(), Matrix4(1.0f));
      }
      model.m_skins.push_back(std::move(skin));
    }
    for (size_t i = 0; i < g.animations.size(); ++i) MakeClip(g.animations[i], i);
  }

  // A node whose parent chain loops back to itself is cut loose and becomes a root.
  void BreakCycles() {
    for (size_t i = 0; i < model.m_nodes.size(); ++i) {
      int p = model.m_nodes[i].parent;
      // The step limit ends the walk for a node that hangs below a loop without being part of it,
      // since such a walk never returns to i. For two nodes that are each other's parent, node 0
      // is cut first, and the walk from node 1 then ends at node 0.
      for (size_t steps = 0; p >= 0 && steps <= model.m_nodes.size(); ++steps) {
        if (size_t(p) == i) {
          auto& kids = model.m_nodes[size_t(model.m_nodes[i].parent)].children;
          std::erase(kids, int(i));
          model.m_nodes[i].parent = -1;
          break;
        }
        p = model.m_nodes[size_t(p)].parent;
      }
    }
  }

  // A clip is added even if none of its channels could be used, so clip indices match the
  // document's animations. Channels that target anything but translation, rotation or scale are
  // passed over.
  void MakeClip(const tinygltf::Animation& a, size_t index) {
    AnimationClip clip;
    clip.name = a.name.empty() ? fmt::format("Animation{}", index) : a.name;
    for (const auto& ch : a.channels) {
      if (ch.target_node < 0 || size_t(ch.target_node) >= model.m_nodes.size()) continue;
      if (ch.sampler < 0 || size_t(ch.sampler) >= a.samplers.size()) continue;
      const auto& s = a.samplers[size_t(ch.sampler)];
      AnimationChannel out;
      out.node = model.NodePath(ch.target_node);
      int comps = 3;
      if (ch.target_path == "translation") out.property = AnimatedProperty::Translation;
      else if (ch.target_path == "rotation") out.property = AnimatedProperty::Rotation, comps = 4;
      else if (ch.target_path == "scale") out.property = AnimatedProperty::Scale;
      else continue;
      out.interpolation = s.interpolation == "STEP" ? Interpolation::Step : s.interpolation == "CUBICSPLINE" ? Interpolation::CubicSpline : Interpolation::Linear;
      std::vector<float> times, values;
      if (!ReadFloats(g, s.input, 1, times) || !ReadFloats(g, s.output, comps, values)) {
        warnings += fmt::format("animation \"{}\": an unreadable channel was skipped; ", clip.name);
        continue;
      }
      // A cubic spline stores an in-tangent, a value and an out-tangent for each key. Two rotation
      // keys thus need 2 * 3 * 4 = 24 floats and give six entries in out.values. Tangents take the
      // same sign changes as values, because mirroring is linear.
      const size_t perKey = out.interpolation == Interpolation::CubicSpline ? 3 : 1;
      if (times.empty() || values.size() != times.size() * perKey * size_t(comps)) continue;
      out.times = std::move(times);
      for (size_t i = 0; i < values.size() / size_t(comps); ++i) {
        const float* v = &values[i * size_t(comps)];
        if (comps == 4) out.values.emplace_back(v[0], -v[1], -v[2], v[3]);  // quaternion xyzw, mirrored
        else if (out.property == AnimatedProperty::Translation) out.values.emplace_back(-v[0], v[1], v[2], 0);
        else out.values.emplace_back(v[0], v[1], v[2], 0);
      }
      // Key times ascend in glTF, so the last one is the channel's end; the clip lasts as long as
      // its longest channel.
      clip.length = std::max(clip.length, out.times.back());
      clip.channels.push_back(std::move(out));
    }
    model.m_clips.push_back(std::move(clip));
  }
};

namespace {

// Every file a model reads (itself, its buffers, its images) goes through Files, and nothing outside
// the assets folder is read: a uri with "../" or an absolute path that leaves it is refused.
struct ModelFiles {
  std::filesystem::path root{};
  std::string besideModel{};  // the model's folder with a trailing '/'
  std::string refused{};      // one entry per refused file, for the error

  // Compares normalized absolute paths. With the root /a/assets, /a/assets/m/../t.png gives
  // "t.png" and is inside, while /a/b/t.png gives "../b/t.png" and is not. The result is empty
  // when no relative path can be formed.
  bool Inside(const std::string& path) const {
    const auto rel = std::filesystem::absolute(path).lexically_normal().lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
  }
  static bool Exists(const std::string& path, void* self) {
    auto* f = static_cast<ModelFiles*>(self);
    // tinygltf also looks in the working folder; a model's files are only ever beside it.
    if (!path.starts_with(f->besideModel) || !Files::Exists(path)) return false;
    // Refusals are noted here because tinygltf takes false to mean that the file is missing and
    // may never call Read. Files that do not exist were turned away above, so they are not
    // reported as refused.
    if (f->Inside(path)) return true;
    f->refused += fmt::format("\"{}\" lies outside the assets folder and is not read; ", path);
    return false;
  }
  static std::string Expand(const std::string& path, void*) { return path; }
  static bool Read(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* self) {
    // Checked again so that reading does not depend on Exists having been asked first.
    if (!static_cast<ModelFiles*>(self)->Inside(path)) {
      if (err) *err = "outside the assets folder";
      return false;
    }
    std::string why;
    auto bytes = Files::ReadBytes(path, &why);
    if (!bytes) {
      if (err) *err = why;
      return false;
    }
    *out = std::move(*bytes);
    return true;
  }
  static bool Write(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err = "models are never written";
    return false;
  }
};

// tinygltf's messages end each line with '\n'; ours with "; ". One log line reads better.
std::string OneLine(std::string s) {
  // The replacement contains no newline, so the search always moves on. "a\nb\n" becomes "a; b; ",
  // and the trimming below leaves "a; b".
  for (size_t at = s.find('\n'); at != std::string::npos; at = s.find('\n', at)) s.replace(at, 1, "; ");
  while (!s.empty() && (s.back() == ' ' || s.back() == ';')) s.pop_back();
  return s;
}

}  // namespace

std::shared_ptr<Model> GltfLoader::Load(const std::string& path, const std::string& assetsRoot, std::string* error) {
  auto fail = [&](std::string why) -> std::shared_ptr<Model> {
    if (error) *error = OneLine(std::move(why));
    return nullptr;
  };
  // files and images are handed to the loader as raw pointers, so they must live until parsing is
  // done.
  ModelFiles files;
  files.root = std::filesystem::absolute(assetsRoot).lexically_normal();
  // A model opened from elsewhere (a tool, a test) reads only from its own folder.
  if (!files.Inside(path)) files.root = std::filesystem::absolute(path).lexically_normal().parent_path();
  std::string why;
  const auto bytes = Files::ReadBytes(path, &why);
  if (!bytes) return fail(why);
  if (bytes->empty()) return fail("the file is empty");
  // tinygltf takes the length as an unsigned int, so a larger size would be cut short by the cast
  // below.
  if (bytes->size() > UINT32_MAX) return fail("the file is too large");
  tinygltf::TinyGLTF loader;
  ImageLoads images;
  loader.SetImageLoader(DecodeImage, &images);
  loader.SetFsCallbacks({&ModelFiles::Exists, &ModelFiles::Expand, &ModelFiles::Read, &ModelFiles::Write, &files});
  tinygltf::Model g;
  std::string err, warn;
  std::string baseDir = std::filesystem::path(path).parent_path().string();
  if (baseDir.empty()) baseDir = ".";
  // Must be set before parsing, because Exists compares against it. "models/a.glb" gives
  // "models/", and a bare "a.glb" gives "./".
  files.besideModel = baseDir.back() == '/' ? baseDir : baseDir + "/";
  // Binary files are told by the four bytes "glTF" at their start, not by their extension.
  const bool binary = bytes->size() >= 4 && std::memcmp(bytes->data(), "glTF", 4) == 0;
  const bool ok = binary ? loader.LoadBinaryFromMemory(&g, &err, &warn, bytes->data(), unsigned(bytes->size()), baseDir)
                         : loader.LoadASCIIFromString(&g, &err, &warn, reinterpret_cast<const char*>(bytes->data()), unsigned(bytes->size()), baseDir);
  // A refused buffer makes the parse fail, so the refusals go in front of tinygltf's own message
  // to show the cause.
  if (!ok) return fail(files.refused + (err.empty() ? "not a readable glTF file" : err));
  auto model = std::make_shared<Model>();
  GltfModelBuilder b{g, *model, images};
  b.SetPath(path);
  b.Build();
  // A refused or unreadable image shows as the magenta placeholder: a fault in the art, so an error.
  const std::string problems = OneLine(files.refused + warn + b.warnings);
  if (!files.refused.empty() || b.placeholders) Log::Error("The model \"{}\": {}", path, problems);
  else if (!problems.empty()) Log::Warning("The model \"{}\": {}", path, problems);
  return model;
}

}  // namespace sp
