#pragma once
// Shows one color scheme of a palette texture laid out in horizontal rows: every vertex's V moves
// to the centre of the chosen row (U, the color within the row, stays). It works on a private copy
// "InstancedMesh" of the source mesh, so models sharing a mesh can show different schemes.
#include <memory>
#include <vector>

#include "motion/color_scheme_switcher_data.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sp {

class Mesh;

class ColorSchemeSwitcher : public Behaviour {
 public:
  static constexpr const char* kInstancedMeshName = "InstancedMesh";
  static void DescribeFields(Fields<ColorSchemeSwitcher>& f);  // properties, mesh

  static float RowCoordinate(int schemeGrid, int row);  // V at the vertical centre of `row`, counted from the top

  bool IsUnderLOD() const;  // a GroupColorSchemeSwitcher on this object or an ancestor sets the scheme
  void SetPreset(int index, bool clear);  // out of range: warned and clamped
  void UpdatePreset(bool force);         // re-applies currentScheme unless a group is in charge
  void Clear();                          // drops the copy; grid and scheme back to 0
  void UpdateUVs() { SetPreset(properties.currentScheme, false); }

  std::shared_ptr<Mesh> instancedMesh() const { return _instancedMesh; }

  ColorSchemeSwitcherData properties{};
  std::shared_ptr<Mesh> mesh{};  // the base mesh, from which the scheme instances are made; never modified

 protected:
  void OnCreated() override { UpdatePreset(false); }

 private:
  friend class GroupColorSchemeSwitcher;
  bool CreateInstance();
  void DestroyInstance();
  void ApplyRow(int row);

  std::shared_ptr<Mesh> _instancedMesh{};
  std::vector<Vector2> _uvs{};
};

}  // namespace sp
