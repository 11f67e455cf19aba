/*
 * Creates materials in code or from JSON files and stores their textures, colors and numbers by
 * property name. Loading runs in stages: the file's text is parsed as JSON, then
 * MaterialDescription::Read turns it into a material or a list of errors. The texture and color
 * accessors test for the main names first, since those values live in fields of their own, and use
 * the maps for other names. An alias such as "_MainTex" therefore reaches the same value as
 * mainTexture().
 */
#include "platform/render/material.h"

#include <fmt/ranges.h>

#include "platform/render/material_description.h"
#include "platform/render/texture.h"
#include "platform/storage/files.h"

namespace sp {

std::shared_ptr<Material> Material::Create(Shading shading) {
  auto m = std::make_shared<Material>();
  m->m_shading = shading;
  return m;
}

bool Material::IsMainTextureName(const std::string& name) { return name == "Base_Map" || name == "_BaseMap" || name == "_MainTex"; }
bool Material::IsMainColorName(const std::string& name) { return name == "_Color" || name == "_BaseColor" || name == "Base_Color"; }

// The match is exact and case-sensitive. An unknown name leaves `out` untouched, so the caller's
// default survives.
bool Material::ParseShading(const std::string& s, Shading& out) {
  if (s == "lit") out = Shading::Lit;
  else if (s == "unlit") out = Shading::Unlit;
  else if (s == "transparent") out = Shading::Transparent;
  else if (s == "unlitTransparent") out = Shading::UnlitTransparent;
  else return false;
  return true;
}

std::shared_ptr<Material> Material::LoadAsset(const std::string& fullPath, std::string* error) {
  const auto text = Files::ReadText(fullPath, error);
  if (!text) return nullptr;
  // The last argument turns exceptions off, so malformed text comes back as a discarded value.
  const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded()) {
    if (error) *error = "not valid JSON";
    return nullptr;
  }
  std::vector<std::string> errors;
  FieldReader r;
  r.file = fullPath;
  r.errors = &errors;
  std::shared_ptr<Material> m;
  // Read fills m even when it fails, so the returned flag decides here, not the pointer.
  if (!MaterialDescription::Read(j, m, r)) {
    if (error) *error = fmt::format("{}", fmt::join(errors, "; "));
    return nullptr;
  }
  m->m_name = fullPath;
  return m;
}

std::shared_ptr<Material> Material::Placeholder() {
  auto m = Create(Shading::Unlit);
  m->m_name = "Missing";
  m->m_mainTexture = Texture::Placeholder();
  return m;
}

// Fields are copied one by one, so a new field must be added here or clones get its default.
std::shared_ptr<Material> Material::Clone() const {
  auto m = std::make_shared<Material>();
  m->m_name = m_name;
  m->m_shading = m_shading;
  m->m_doubleSided = m_doubleSided;
  m->m_mainTexture = m_mainTexture;
  m->m_color = m_color;
  m->m_textures = m_textures;
  m->m_colors = m_colors;
  m->m_floats = m_floats;
  return m;
}

// A null texture removes the map entry, so HasProperty turns false for that name.
void Material::SetTexture(const std::string& name, std::shared_ptr<TextureBase> texture) {
  if (IsMainTextureName(name)) m_mainTexture = std::move(texture);
  else if (texture) m_textures[name] = std::move(texture);
  else m_textures.erase(name);
}

std::shared_ptr<TextureBase> Material::GetTexture(const std::string& name) const {
  if (IsMainTextureName(name)) return m_mainTexture;
  auto it = m_textures.find(name);
  return it == m_textures.end() ? nullptr : it->second;
}

void Material::SetColor(const std::string& name, Color c) {
  if (IsMainColorName(name)) m_color = c;
  else m_colors[name] = c;
}

Color Material::GetColor(const std::string& name) const {
  if (IsMainColorName(name)) return m_color;
  auto it = m_colors.find(name);
  return it == m_colors.end() ? Color(1, 1, 1, 1) : it->second;
}

void Material::SetFloat(const std::string& name, float v) { m_floats[name] = v; }

float Material::GetFloat(const std::string& name) const {
  auto it = m_floats.find(name);
  return it == m_floats.end() ? 0.0f : it->second;
}

// The main names count as present even while the main texture is null.
bool Material::HasProperty(const std::string& name) const {
  return IsMainTextureName(name) || IsMainColorName(name) || m_textures.count(name) || m_colors.count(name) || m_floats.count(name);
}

}  // namespace sp
