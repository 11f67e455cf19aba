/*
 * Registers the render components with the shared ComponentRegistry, each under a fixed name. The
 * names are strings apart from the types, so renaming a class does not change the name it is
 * registered under.
 */
#include "platform/render/render_components.h"

#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/decal_projector.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model_instance.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/component_registry.h"

namespace sp {

void RegisterRenderComponents() {
  auto& r = ComponentRegistry::instance();
  r.Register<Camera>("Camera");
  r.Register<Light>("Light");
  r.Register<MeshRenderer>("MeshRenderer");
  r.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  r.Register<DecalProjector>("DecalProjector");
  r.Register<ModelInstance>("ModelInstance");
  r.Register<Animator>("Animator");
}

}  // namespace sp
