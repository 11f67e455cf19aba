#pragma once
namespace sp {
// Camera, Light, MeshRenderer, SkinnedMeshRenderer, DecalProjector, ModelInstance, Animator.
void RegisterRenderComponents();
}  // namespace sp
