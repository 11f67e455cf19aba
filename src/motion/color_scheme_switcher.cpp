/*
 * Recolours a model by moving the V coordinates of a private mesh copy to one palette row.
 * SetPreset limits and stores the row, and ApplyRow writes it, creating the copy on first need.
 * UpdatePreset and Clear drop the copy, which puts the source mesh back on the renderer.
 */
#include "motion/color_scheme_switcher.h"

#include "motion/group_color_scheme_switcher.h"
#include "platform/core/log.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace sp {

void ColorSchemeSwitcher::DescribeFields(Fields<ColorSchemeSwitcher>& f) {
  f.Field("properties", &ColorSchemeSwitcher::properties);
  f.Field("mesh", &ColorSchemeSwitcher::mesh);
}

// Rows count from the top while V grows upwards: with 4 rows, row 0 gives 1 - 0.125 = 0.875 and
// row 3 gives 0.25 - 0.125 = 0.125.
float ColorSchemeSwitcher::RowCoordinate(int schemeGrid, int row) {
  const float g = float(schemeGrid);
  return (g - float(row)) / g - 0.5f / g;
}

bool ColorSchemeSwitcher::IsUnderLOD() const { return sceneObject().GetComponentInParent<GroupColorSchemeSwitcher>() != nullptr; }

bool ColorSchemeSwitcher::CreateInstance() {
  MeshRenderer* filter = GetComponent<MeshRenderer>();
  if (!mesh || !filter) return false;
  _instancedMesh = mesh->Copy();
  _instancedMesh->setName(kInstancedMeshName);
  filter->setMesh(_instancedMesh);
  // Cached so that later row changes overwrite only V and keep each vertex's U.
  _uvs = _instancedMesh->uv();
  return true;
}

void ColorSchemeSwitcher::DestroyInstance() {
  if (!_instancedMesh) return;
  // The renderer must not go on drawing a mesh that is gone: it shows the source until the next copy.
  if (MeshRenderer* filter = GetComponent<MeshRenderer>())
    if (filter->mesh() == _instancedMesh) filter->setMesh(mesh);
  _instancedMesh.reset();
  _uvs.clear();
}

void ColorSchemeSwitcher::ApplyRow(int row) {
  if (!_instancedMesh && !CreateInstance()) return;
  _instancedMesh->setName(kInstancedMeshName);
  // Without rows there is no row centre to move to; the copy keeps the authored coordinates.
  if (properties.schemeGrid <= 0) return;
  const float v = RowCoordinate(properties.schemeGrid, row);
  for (Vector2& uv : _uvs) uv.y = v;
  _instancedMesh->setUv(_uvs);
}

// An index outside the grid is moved to the nearest row, so 9 in a grid of 4 becomes 3; an empty
// grid gives 0.
void ColorSchemeSwitcher::SetPreset(int index, bool clear) {
  if (clear) DestroyInstance();
  const int grid = properties.schemeGrid;
  if (index < 0 || index >= grid) {
    Log::Warning("Operation not allowed! You are trying to set:{} but allowed values are: {}-{}. Value will be clamped.", index, 0, grid);
    index = index < 0 ? 0 : (grid <= 0 ? 0 : grid - 1);
  }
  properties.currentScheme = index;
  ApplyRow(index);
}

void ColorSchemeSwitcher::UpdatePreset(bool force) {
  if (IsUnderLOD() && !force) return;
  DestroyInstance();
  ApplyRow(properties.currentScheme);
}

void ColorSchemeSwitcher::Clear() {
  DestroyInstance();
  properties.schemeGrid = 0;
  properties.currentScheme = 0;
}

}  // namespace sp
