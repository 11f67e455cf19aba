/*
 * Holds the renderers of one character's skin, neck pieces and head pieces, and gives access to
 * their textures, canvases and colliders. The two current indexes are the shared state: selecting,
 * hiding, texturing and resetting go through them, and a negative index means no decoration. A
 * body or a set can be made of plain or skinned meshes, and the plain ones win when present. The
 * decoration paint switch decides whether paintTargets offers the body or the shown decorations.
 */
#include "levels/player.h"

#include "platform/paint/paint_canvas.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/fields.h"

namespace sp {

namespace {
template <class R>
Renderer* At(const std::vector<Ref<R>>& list, int index) {
  // Returns null for a bad index, -1 included, and the helpers below accept a null renderer.
  return index >= 0 && size_t(index) < list.size() ? list[size_t(index)].get() : nullptr;
}
template <class R>
void ShowOnly(const std::vector<Ref<R>>& list, int index) {
  // Passing -1 matches no entry and so hides the whole list.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]) list[i]->sceneObject().SetActive(int(i) == index);
}
std::shared_ptr<TextureBase> MainTexture(Renderer* r) {
  if (!r) return nullptr;
  auto m = r->material();
  return m ? m->mainTexture() : nullptr;
}
void SetMainTexture(Renderer* r, std::shared_ptr<TextureBase> t) {
  if (!r) return;
  if (auto m = r->material()) m->setMainTexture(std::move(t));
}
void ResetCanvas(Renderer* r) {
  if (!r) return;
  // A renderer without a PaintCanvas is left as it is.
  if (auto* c = r->GetComponent<PaintCanvas>()) c->ResetPaint();
}
// The collider of the first shown entry of a set follows `value`.
template <class R>
void EnableShownCollider(const std::vector<Ref<R>>& list, bool value) {
  for (auto& r : list) {
    if (!r || !r->sceneObject().activeInHierarchy()) continue;
    if (auto* c = r->template GetComponent<MeshCollider>()) c->setEnabled(value);
    // Stops at the first active entry, even when that entry has no collider.
    return;
  }
}
}  // namespace

void Player::DescribeFields(Fields<Player>& f) {
  f.Field("m_meshRenderer", &Player::m_meshRenderer);
  f.Field("m_skinnedMeshRenderer", &Player::m_skinnedMeshRenderer);
  f.Field("m_neckMeshRenderers", &Player::m_neckMeshRenderers);
  f.Field("m_neckSkinnedMeshRenderers", &Player::m_neckSkinnedMeshRenderers);
  f.Field("m_headMeshRenderers", &Player::m_headMeshRenderers);
  f.Field("m_headSkinnedMeshRenderers", &Player::m_headSkinnedMeshRenderers);
  f.Field("m_decorationPaintEnable", &Player::m_decorationPaintEnable);
}

Renderer* Player::bodyRenderer() const {
  // The plain mesh takes precedence if both are set.
  if (m_meshRenderer) return m_meshRenderer.get();
  return m_skinnedMeshRenderer.get();
}

Renderer* Player::neckRenderer(int index) const {
  // The list is chosen by whether the plain one is empty, not by the index: with 3 plain and 5
  // skinned entries, index 4 gives null and not a skinned piece.
  return !m_neckMeshRenderers.empty() ? At(m_neckMeshRenderers, index) : At(m_neckSkinnedMeshRenderers, index);
}

Renderer* Player::headRenderer(int index) const {
  return !m_headMeshRenderers.empty() ? At(m_headMeshRenderers, index) : At(m_headSkinnedMeshRenderers, index);
}

// Follows the same choice of list as neckRenderer, so indexes below this count stay inside the
// list it reads.
int Player::neckCount() const { return int(!m_neckMeshRenderers.empty() ? m_neckMeshRenderers.size() : m_neckSkinnedMeshRenderers.size()); }
int Player::headCount() const { return int(!m_headMeshRenderers.empty() ? m_headMeshRenderers.size() : m_headSkinnedMeshRenderers.size()); }

std::shared_ptr<TextureBase> Player::skinTexture() const { return MainTexture(bodyRenderer()); }
void Player::setSkinTexture(std::shared_ptr<TextureBase> texture) { SetMainTexture(bodyRenderer(), std::move(texture)); }

std::shared_ptr<TextureBase> Player::neckDecorationTexture() const {
  return curNeckDecorationIndex < 0 ? nullptr : MainTexture(neckRenderer(curNeckDecorationIndex));
}
void Player::setNeckDecorationTexture(std::shared_ptr<TextureBase> texture) {
  // With no piece selected the texture is dropped.
  if (curNeckDecorationIndex >= 0) SetMainTexture(neckRenderer(curNeckDecorationIndex), std::move(texture));
}
std::shared_ptr<TextureBase> Player::headDecorationTexture() const {
  return curHeadDecorationIndex < 0 ? nullptr : MainTexture(headRenderer(curHeadDecorationIndex));
}
void Player::setHeadDecorationTexture(std::shared_ptr<TextureBase> texture) {
  if (curHeadDecorationIndex >= 0) SetMainTexture(headRenderer(curHeadDecorationIndex), std::move(texture));
}

void Player::Init(int neckIndex, int headIndex, std::shared_ptr<TextureBase> neckTexture, std::shared_ptr<TextureBase> headTexture) {
  // Both indexes are set first, because the two calls below show and texture the entry they point
  // to.
  curNeckDecorationIndex = neckIndex;
  curHeadDecorationIndex = headIndex;
  InitNeckDecorations(std::move(neckTexture));
  InitHeadDecorations(std::move(headTexture));
}

void Player::InitNeckDecorations(std::shared_ptr<TextureBase> texture) {
  ShowOnly(m_neckMeshRenderers, curNeckDecorationIndex);
  ShowOnly(m_neckSkinnedMeshRenderers, curNeckDecorationIndex);
  // A null texture keeps whatever the material already has.
  if (texture) setNeckDecorationTexture(std::move(texture));
}

void Player::InitHeadDecorations(std::shared_ptr<TextureBase> texture) {
  ShowOnly(m_headMeshRenderers, curHeadDecorationIndex);
  ShowOnly(m_headSkinnedMeshRenderers, curHeadDecorationIndex);
  if (texture) setHeadDecorationTexture(std::move(texture));
}

void Player::HideNeckDecorations(bool hide) {
  // Hiding leaves curNeckDecorationIndex alone, so a later call with false brings the same piece
  // back.
  const int k = hide ? -1 : curNeckDecorationIndex;
  ShowOnly(m_neckMeshRenderers, k);
  ShowOnly(m_neckSkinnedMeshRenderers, k);
}

void Player::HideHeadDecorations(bool hide) {
  const int k = hide ? -1 : curHeadDecorationIndex;
  ShowOnly(m_headMeshRenderers, k);
  ShowOnly(m_headSkinnedMeshRenderers, k);
}

void Player::SelectedNeckDecoration(int index) {
  curNeckDecorationIndex = index;
  // Shows the new piece at once and hides the former one, even if the set was hidden before.
  HideNeckDecorations(false);
}

void Player::SelectedHeadDecoration(int index) {
  curHeadDecorationIndex = index;
  HideHeadDecorations(false);
}

void Player::ResetAll(std::shared_ptr<TextureBase> orignSkinTexture, int neckIndex, int headIndex) {
  setSkinTexture(std::move(orignSkinTexture));
  curNeckDecorationIndex = neckIndex;
  curHeadDecorationIndex = headIndex;
  // The indexes are kept but nothing is shown until a later call to show or select a decoration.
  HideNeckDecorations(true);
  HideHeadDecorations(true);
}

void Player::ResetPaint() { ResetCanvas(bodyRenderer()); }

void Player::ResetDecorations() {
  // Resets the current pieces alone; paint on other pieces of the set is kept.
  if (curNeckDecorationIndex >= 0) ResetCanvas(neckRenderer(curNeckDecorationIndex));
  if (curHeadDecorationIndex >= 0) ResetCanvas(headRenderer(curHeadDecorationIndex));
}

void Player::setDecorationPaintEnable(bool value) {
  m_decorationPaintEnable = value;
  // Body and decorations take turns: the body's collider is on exactly when decoration painting is
  // off, so the skin does not catch hits meant for a piece in front of it.
  if (Renderer* body = bodyRenderer())
    if (auto* c = body->GetComponent<MeshCollider>()) c->setEnabled(!value);
  // Hidden entries are passed over, so this has to run after the pieces are shown, and again if
  // another piece is to follow the switch.
  EnableShownCollider(m_neckMeshRenderers, value);
  EnableShownCollider(m_neckSkinnedMeshRenderers, value);
  EnableShownCollider(m_headMeshRenderers, value);
  EnableShownCollider(m_headSkinnedMeshRenderers, value);
}

std::vector<PaintCanvas*> Player::paintTargets() const {
  std::vector<PaintCanvas*> out;
  auto add = [&](Renderer* r) {
    // A hidden renderer or one without a canvas adds nothing, so the result holds no null pointers
    // and may be empty.
    if (r && r->sceneObject().activeInHierarchy())
      if (auto* c = r->GetComponent<PaintCanvas>()) out.push_back(c);
  };
  if (!m_decorationPaintEnable) {
    add(bodyRenderer());
  } else {
    // An index of -1 yields a null renderer, which add ignores: with a neck piece but no head
    // piece, at most one canvas is returned.
    add(neckRenderer(curNeckDecorationIndex));
    add(headRenderer(curHeadDecorationIndex));
  }
  return out;
}

}  // namespace sp
