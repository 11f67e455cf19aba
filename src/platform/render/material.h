#pragma once
// How a surface is drawn: a shading model, a main texture and color, and further textures,
// colors and numbers by property name. "Base_Map", "_BaseMap" and "_MainTex" all name the main
// texture; "_Color", "_BaseColor" and "Base_Color" the main color.
#include <map>
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/texture_base.h"

namespace sp {

enum class Shading {
  Lit,          // textured, hemisphere ambient + one directional light
  Unlit,        // texture times color
  Transparent,  // lit, alpha-blended, drawn after the opaque ones
  UnlitTransparent,
};

class Material : public Object {
 public:
  static std::shared_ptr<Material> Create(Shading shading = Shading::Lit);
  // A JSON file read as a MaterialDescription; nullptr and the reason when it is missing or wrong.
  static std::shared_ptr<Material> LoadAsset(const std::string& fullPath, std::string* error);
  static std::shared_ptr<Material> Placeholder();  // unlit magenta, as a missing texture shows
  std::shared_ptr<Material> Clone() const;  // same properties; the textures are shared, not copied

  const std::string& name() const { return m_name; }
  void setName(std::string name) { m_name = std::move(name); }
  Shading shading() const { return m_shading; }
  void setShading(Shading s) { m_shading = s; }
  bool transparent() const { return m_shading == Shading::Transparent || m_shading == Shading::UnlitTransparent; }
  bool doubleSided() const { return m_doubleSided; }
  void setDoubleSided(bool d) { m_doubleSided = d; }

  std::shared_ptr<TextureBase> mainTexture() const { return m_mainTexture; }
  void setMainTexture(std::shared_ptr<TextureBase> texture) { m_mainTexture = std::move(texture); }
  Color color() const { return m_color; }
  void setColor(Color c) { m_color = c; }

  void SetTexture(const std::string& name, std::shared_ptr<TextureBase> texture);  // none clears it
  std::shared_ptr<TextureBase> GetTexture(const std::string& name) const;         // none when unset
  void SetColor(const std::string& name, Color c);
  Color GetColor(const std::string& name) const;  // white when unset
  void SetFloat(const std::string& name, float v);
  float GetFloat(const std::string& name) const;  // 0 when unset
  bool HasProperty(const std::string& name) const;

  static bool IsMainTextureName(const std::string& name);
  static bool IsMainColorName(const std::string& name);
  // A scene file's shading name: "lit", "unlit", "transparent" or "unlitTransparent".
  static bool ParseShading(const std::string& name, Shading& out);

 private:
  std::string m_name{"Material"};
  Shading m_shading{Shading::Lit};
  bool m_doubleSided{false};
  std::shared_ptr<TextureBase> m_mainTexture{};
  Color m_color{1, 1, 1, 1};
  std::map<std::string, std::shared_ptr<TextureBase>> m_textures{};
  std::map<std::string, Color> m_colors{};
  std::map<std::string, float> m_floats{};
};

}  // namespace sp
