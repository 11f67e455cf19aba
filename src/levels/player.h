#pragma once
// One model of a character: a paintable body and neck and head decoration sets, at most one of
// each shown. Switches colliders so the painter hits either the body or the decorations.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class MeshRenderer;
class PaintCanvas;
class Renderer;
class SkinnedMeshRenderer;
class TextureBase;

class Player : public Behaviour {
 public:
  static void DescribeFields(Fields<Player>& f);

  void Init(int neckIndex, int headIndex, std::shared_ptr<TextureBase> neckTexture, std::shared_ptr<TextureBase> headTexture);
  void InitNeckDecorations(std::shared_ptr<TextureBase> texture);
  void InitHeadDecorations(std::shared_ptr<TextureBase> texture);
  void HideNeckDecorations(bool hide);
  void HideHeadDecorations(bool hide);
  void SelectedNeckDecoration(int index);
  void SelectedHeadDecoration(int index);
  void ResetAll(std::shared_ptr<TextureBase> orignSkinTexture, int neckIndex, int headIndex);
  void ResetPaint();
  void ResetDecorations();

  std::shared_ptr<TextureBase> skinTexture() const;
  void setSkinTexture(std::shared_ptr<TextureBase> texture);
  std::shared_ptr<TextureBase> neckDecorationTexture() const;  // none while no neck decoration is chosen
  void setNeckDecorationTexture(std::shared_ptr<TextureBase> texture);
  std::shared_ptr<TextureBase> headDecorationTexture() const;
  void setHeadDecorationTexture(std::shared_ptr<TextureBase> texture);
  bool decorationPaintEnable() const { return m_decorationPaintEnable; }
  void setDecorationPaintEnable(bool value);

  Renderer* bodyRenderer() const;
  Renderer* neckRenderer(int index) const;  // nullptr outside the set
  Renderer* headRenderer(int index) const;
  int neckCount() const;  // decorations in the neck set
  int headCount() const;
  // The canvases a stroke may reach now: the body, or the shown decorations.
  std::vector<PaintCanvas*> paintTargets() const;

  Ref<MeshRenderer> m_meshRenderer{};
  Ref<SkinnedMeshRenderer> m_skinnedMeshRenderer{};
  std::vector<Ref<MeshRenderer>> m_neckMeshRenderers{};
  std::vector<Ref<SkinnedMeshRenderer>> m_neckSkinnedMeshRenderers{};
  std::vector<Ref<MeshRenderer>> m_headMeshRenderers{};
  std::vector<Ref<SkinnedMeshRenderer>> m_headSkinnedMeshRenderers{};
  bool m_decorationPaintEnable{false};
  int curNeckDecorationIndex{0};
  int curHeadDecorationIndex{0};
};

}  // namespace sp
