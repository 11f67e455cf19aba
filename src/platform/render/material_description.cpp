/*
 * Turns a JSON description into a Material. DescribeFields lists the accepted entries, ReadRecord
 * fills a temporary record, and Read copies that record into a new material. Shading has its own
 * reader because it is stored as an enum but written as a word.
 */
#include "platform/render/material_description.h"

namespace sp {

void MaterialDescription::DescribeFields(Fields<MaterialDescription>& f) {
  f.Add({"shading",
         [](MaterialDescription& d, const nlohmann::json& j, FieldReader& r) {
           if (j.is_string() && Material::ParseShading(j.get<std::string>(), d.shading)) return true;
           return r.Error("expected \"lit\", \"unlit\", \"transparent\" or \"unlitTransparent\"");
         },
         [](const MaterialDescription& s, MaterialDescription& d, const CloneMap&) { d.shading = s.shading; },
         "lit, unlit, transparent or unlitTransparent", [](const MaterialDescription&) { return nlohmann::json("lit"); }});
  f.Field("texture", &MaterialDescription::texture);
  f.Field("color", &MaterialDescription::color);
  f.Field("doubleSided", &MaterialDescription::doubleSided);
}

bool MaterialDescription::Read(const nlohmann::json& j, std::shared_ptr<Material>& out, FieldReader& r) {
  MaterialDescription d;
  const bool ok = ReadRecord(j, d, r);
  // Built even when ReadRecord failed, from whatever the record holds, so callers must go by the
  // returned bool and not by `out` being set.
  out = Material::Create(d.shading);
  out->setMainTexture(d.texture);
  out->setColor(d.color);
  out->setDoubleSided(d.doubleSided);
  return ok;
}

}  // namespace sp
