/*
 * Draws each frame's cameras through a GlesDevice and shows the result in an SDL window, leaving
 * out the drawing when nothing visible has changed. OnRenderGame runs first: it lets the UI pass
 * describe itself, builds a signature of the scene, and either marks the frame as skipped or
 * renders the cameras that have a target texture and then those of the screen. OnPresent follows
 * and relies on that mark and on the device's change counter, which it records for the next
 * comparison. If the window or the device fails to start, m_ok stays false and the frame steps do
 * nothing.
 */
#include "platform/render/gles_renderer.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/decal_projector.h"
#include "platform/render/frame_signature.h"
#include "platform/render/gles_device.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/png_encoder.h"
#include "platform/render/render_texture.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"
#include "platform/storage/output_file.h"
#include "platform/window/sdl_window.h"

namespace sp {

namespace {
GlesRenderer* g_renderer{nullptr};
}

GlesRenderer::GlesRenderer(DisplayOptions options) : m_options(std::move(options)) {
  g_renderer = this;
  // An explicit option wins; left unset, skipping is on with a window and off when headless.
  m_skipUnchanged = m_options.skipUnchangedFrames.value_or(!m_options.headless);
  m_window = Engine::instance().AddSystem(std::make_unique<SdlWindow>());
  int w = std::max(m_options.width, 1), h = std::max(m_options.height, 1);
  // Landscape only swaps a size given upright: 720 x 1280 becomes 1280 x 720, while 1280 x 720
  // stays as it is.
  if (m_options.landscape && w < h) std::swap(w, h);
  WindowSettings ws;
  ws.title = m_options.title;
  ws.width = w;
  ws.height = h;
  ws.headless = m_options.headless;
  ws.vsync = m_options.vsync;
  ws.paceFrames = m_options.paceFrames;
  ws.maxScreenPixels = m_options.maxRenderPixels;
  Screen::Set(w, h, m_options.landscape ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);
  if (m_options.hasSafeArea) Screen::SetSafeArea(m_options.safeArea);
  else Screen::ClearSafeArea();
  // Returning here leaves m_device null and m_ok false, which the other methods check before they
  // touch the device.
  if (!m_window->Open(ws)) return;
  m_device = std::make_unique<GlesDevice>();
  if (!m_device->Init(m_window->screenWidth(), m_window->screenHeight())) {
    Log::Error("The renderer could not start: its shaders did not build (see above).");
    m_device.reset();
    return;
  }
  // Until now Screen held the requested size; from here on it holds the size the opened window
  // reports.
  Screen::Set(m_window->screenWidth(), m_window->screenHeight(), Screen::orientation());
  m_ok = true;
}

GlesRenderer::~GlesRenderer() {
  // GPU things go before the context that holds them.
  RenderTexture::setActive(nullptr);
  // Must come before the device is reset: releasing a GPU copy is a no-op once the context is
  // gone.
  RenderTexture::ClearTemporaryPool();
  m_device.reset();
  // Cleared only if it still points here, so destroying an older renderer doesn't unregister a
  // newer one.
  if (g_renderer == this) g_renderer = nullptr;
}

GlesRenderer* GlesRenderer::instance() { return g_renderer; }

void GlesRenderer::OnRenderGame() {
  if (!m_ok) return;
  // The window was resized at the events step.
  if (m_window->screenWidth() != m_device->screenWidth() || m_window->screenHeight() != m_device->screenHeight())
    m_device->ResizeScreen(m_window->screenWidth(), m_window->screenHeight());
  m_device->ResetDrawCalls();
  // A copy, so that sorting leaves the order of RenderWorld's own list alone. The sort is stable:
  // cameras of equal depth keep their order in that list.
  std::vector<Camera*> cams = RenderWorld::instance().cameras;
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
  std::vector<uint64_t> signature;
  bool uiUploads = false;
  // The UI pass runs before anything is drawn, and also on frames that end up skipped. It gets a
  // signature to fill only when skipping is on; its result says whether the screen cameras can be
  // left out.
  const bool hidden = m_uiPass && m_uiPass(m_device->screenWidth(), m_device->screenHeight(), m_skipUnchanged ? &signature : nullptr, &uiUploads);
  m_frameSkipped = m_skipUnchanged && Unchanged(cams, hidden, uiUploads, signature);
  // m_signature stays as it was, since it equals the new one, and the screen target keeps the last
  // drawn picture.
  if (m_frameSkipped) return;
  m_signature = std::move(signature);
  m_drawnOnce = true;
  // Targets first, so the screen cameras can show what they drew.
  bool screenDrawn = false;
  for (Camera* c : cams)
    if (c->targetTexture()) RenderCamera(*c);
  // The last target camera left its own texture bound. This also holds for the early return below,
  // so that later drawing lands in the screen target.
  m_device->BindTarget(nullptr);
  if (hidden) return;
  for (Camera* c : cams)
    if (!c->targetTexture()) {
      RenderCamera(*c);
      screenDrawn = true;
    }
  m_device->BindTarget(nullptr);
  // With no screen camera, nothing else would remove the previous frame's picture.
  if (!screenDrawn) m_device->Clear(true, true, Color(0, 0, 0, 1));
}

// Whether this frame would draw exactly the last drawn picture: the same screen, cameras, light,
// renderers, decals and UI, and no texture changed or waiting to go up. Appends the game's part of
// the frame to `signature` (which holds the UI's) and compares it whole with the last one drawn.
bool GlesRenderer::Unchanged(const std::vector<Camera*>& cams, bool screenHidden, bool uiUploads, std::vector<uint64_t>& sig) {
  // The counter was recorded at the last present, so a texture upload, blit or target bind made
  // since then rules out a skip. Even when this is already false, the method goes on to the end,
  // because the caller stores the finished signature for the next frame.
  bool unchanged = m_drawnOnce && !uiUploads && m_device->changes() == m_changesAtPresent;
  AppendToSignature(sig, m_device->screenWidth());
  AppendToSignature(sig, m_device->screenHeight());
  AppendToSignature(sig, screenHidden);
  // A destroyed texture counts as none, just as RenderCamera draws it. A pending upload has to be
  // asked for separately, as it hasn't moved the change counter yet.
  auto texture = [&](const std::shared_ptr<TextureBase>& t) {
    const TextureBase* p = t && !t->isDestroyed() ? t.get() : nullptr;
    AppendToSignature(sig, p);
    if (p && m_device->UploadPending(*t)) unchanged = false;
  };
  for (Camera* c : cams) {
    // What a camera draws into a target, the game may read or show anywhere: always drawn.
    if (c->targetTexture()) unchanged = false;
    AppendToSignature(sig, c);
    AppendToSignature(sig, c->depth());
    AppendToSignature(sig, c->clearFlags());
    AppendToSignature(sig, c->backgroundColor());
    AppendToSignature(sig, c->cullingMask());
    AppendToSignature(sig, c->worldToCameraMatrix());
    AppendToSignature(sig, c->projectionMatrix());
  }
  // Without a light nothing is added, as the fallback lighting in RenderCamera is constant. The
  // product of colour and intensity is stored because only that reaches the shader inputs: 0.5 in
  // every channel at intensity 2 equals 1 at intensity 1.
  if (Light* l = Light::current()) {
    AppendToSignature(sig, l->transform().forward());
    AppendToSignature(sig, l->color() * l->intensity());
    AppendToSignature(sig, l->skyColor());
    AppendToSignature(sig, l->groundColor());
  }
  for (Renderer* r : RenderWorld::instance().renderers) {
    AppendToSignature(sig, r);
    AppendToSignature(sig, r->sceneObject().layer());
    AppendToSignature(sig, r->sortingOrder());
    const Mesh* mesh = r->drawnMesh();
    AppendToSignature(sig, mesh);
    // The pointer alone would miss a mesh whose vertices were edited in place.
    if (mesh) AppendToSignature(sig, GlesDevice::Version(*mesh));
    AppendToSignature(sig, r->transform().localToWorldMatrix());
    for (const auto& m : r->sharedMaterials()) {
      AppendToSignature(sig, m.get());
      if (!m) continue;
      texture(m->mainTexture());
      AppendToSignature(sig, m->color());
      AppendToSignature(sig, m->shading());
      AppendToSignature(sig, m->doubleSided());
    }
  }
  for (DecalProjector* p : RenderWorld::instance().decals) {
    AppendToSignature(sig, p);
    AppendToSignature(sig, p->sceneObject().layer());
    AppendToSignature(sig, p->worldToDecalMatrix());
    AppendToSignature(sig, p->transform().forward());
    if (p->material()) {
      texture(p->material()->mainTexture());
      AppendToSignature(sig, p->material()->color());
    }
  }
  return unchanged && sig == m_signature;
}

void GlesRenderer::OnPresent() {
  if (!m_ok) return;
  // A skipped frame's picture is already on the window; when the window lost it, the screen
  // target still holds it and is shown again.
  if (m_frameSkipped && !m_window->mustShow() && !m_options.headless) m_window->KeepPicture();
  else m_device->Present(m_window->drawableWidth(), m_window->drawableHeight());
  // Read after presenting, so that the binds and uploads of this frame's own drawing don't make
  // the next frame look changed.
  m_changesAtPresent = m_device->changes();
}

int GlesRenderer::drawCalls() const { return m_device ? m_device->drawCalls() : 0; }

// Draws one camera in a fixed order: clear, opaque meshes, decals, blended meshes. State that
// affects the picture and is read here must also go into the signature in Unchanged, or a change
// to it could be skipped.
void GlesRenderer::RenderCamera(Camera& camera) {
  GlesDevice& d = *m_device;
  std::shared_ptr<RenderTexture> target = camera.targetTexture();
  if (target && target->isDestroyed()) target = nullptr;
  d.BindTarget(target.get());
  const int vw = target ? target->width() : d.screenWidth();
  const int vh = target ? target->height() : d.screenHeight();
  switch (camera.clearFlags()) {
    case CameraClearFlags::SolidColor: d.Clear(true, true, camera.backgroundColor()); break;
    // Keeps the colours already drawn by cameras of lower depth but forgets their depth values, so
    // this camera's meshes land on top.
    case CameraClearFlags::Depth: d.Clear(false, true, Color(0)); break;
    case CameraClearFlags::Nothing: break;
  }
  const Matrix4 view = camera.worldToCameraMatrix();
  const Matrix4 viewProj = camera.projectionMatrix() * view;
  SceneLighting lighting;
  if (Light* l = Light::current()) {
    lighting.lightDirection = l->transform().forward();
    lighting.lightColor = l->color() * l->intensity();
    lighting.sky = l->skyColor();
    lighting.ground = l->groundColor();
  } else {
    // No light in the scene: soft light from above and in front.
    lighting.lightDirection = glm::normalize(Vector3(0.3f, -0.8f, 0.5f));
    lighting.lightColor = Color(0.7f, 0.68f, 0.64f, 1);
    lighting.sky = Color(0.62f, 0.66f, 0.72f, 1);
    lighting.ground = Color(0.38f, 0.34f, 0.32f, 1);
  }
  d.BeginScene(viewProj, lighting, vw, vh);

  struct Item {
    MeshDraw draw{};
    float distance{0};
    int order{0};
  };
  std::vector<Item> opaque, transparent;
  struct Drawn {
    const Mesh* mesh{nullptr};
    Matrix4 model{1.0f};
    Bounds bounds{};
  };
  // One entry per renderer with at least one opaque submesh; these are the meshes decals can be
  // drawn on.
  std::vector<Drawn> receivers;
  const Vector3 eye = camera.transform().position();
  const Vector3 forward = camera.transform().forward();
  for (Renderer* r : RenderWorld::instance().renderers) {
    // Layer 5 tests bit 32 of the mask. The & 31 keeps the shift within the mask's 32 bits.
    if (!(camera.cullingMask() & (1 << (r->sceneObject().layer() & 31)))) continue;
    const Mesh* mesh = r->drawnMesh();
    if (!mesh || mesh->vertexCount() == 0) continue;
    const Matrix4 model = r->transform().localToWorldMatrix();
    const auto& mats = r->sharedMaterials();
    bool anyOpaque = false;
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
      // Submeshes beyond the material list reuse its last entry: three submeshes with two
      // materials take 0, 1 and 1. A missing material leaves MeshDraw's defaults, white and lit.
      const Material* m = mats.empty() ? nullptr : mats[std::min(size_t(s), mats.size() - 1)].get();
      Item it;
      it.draw.mesh = mesh;
      it.draw.subMesh = s;
      it.draw.model = model;
      it.order = r->sortingOrder();
      if (m) {
        auto tex = m->mainTexture();
        it.draw.texture = tex && !tex->isDestroyed() ? tex.get() : nullptr;
        it.draw.color = m->color();
        it.draw.lit = m->shading() == Shading::Lit || m->shading() == Shading::Transparent;
        it.draw.blend = m->transparent();
        it.draw.doubleSided = m->doubleSided();
      }
      // Depth along the view direction, not straight-line distance: with the eye at the origin
      // looking along +z, a mesh at (3, 0, 10) gets 10. It uses the model's origin, so all
      // submeshes of a renderer share one value.
      it.distance = glm::dot(Vector3(model[3]) - eye, forward);
      if (it.draw.blend) {
        transparent.push_back(it);
      } else {
        opaque.push_back(it);
        anyOpaque = true;
      }
    }
    if (anyOpaque) receivers.push_back({mesh, model, mesh->bounds().Transformed(model)});
  }
  // Near ones first: what they hide is then skipped by the depth test instead of shaded.
  std::stable_sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.distance < b.distance;
  });
  // Sorting order still comes first, but within it the farthest goes first, since blending needs
  // what lies behind to be drawn already.
  std::stable_sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.distance > b.distance;
  });
  for (const Item& it : opaque) d.DrawMesh(it.draw);
  // Called for every camera, even without decals in the scene; the device does the work once.
  d.WarmDecal();
  // Decals land on the opaque surfaces inside their boxes, before anything see-through.
  for (DecalProjector* p : RenderWorld::instance().decals) {
    if (!(camera.cullingMask() & (1 << (p->sceneObject().layer() & 31)))) continue;
    const Matrix4 toDecal = p->worldToDecalMatrix();
    // The decal's box is carried back into world space to be compared with the receivers' world
    // bounds. This is a coarse test that saves draw calls for meshes out of reach.
    const Bounds box = Bounds{Vector3(0), Vector3(0.5f)}.Transformed(glm::inverse(toDecal));
    auto tex = p->material()->mainTexture();
    if (!tex || tex->isDestroyed()) continue;
    for (const Drawn& rcv : receivers) {
      if (!box.Intersects(rcv.bounds)) continue;
      DecalDraw dd;
      dd.mesh = rcv.mesh;
      dd.model = rcv.model;
      dd.worldToDecal = toDecal;
      dd.projectorForward = p->transform().forward();
      dd.texture = tex.get();
      dd.color = p->material()->color();
      d.DrawDecal(dd);
    }
  }
  for (const Item& it : transparent) d.DrawMesh(it.draw);
}

bool GlesRenderer::SaveScreenshot(const std::string& path) {
  if (!m_ok) {
    Log::Error("No screenshot to \"{}\": the renderer is not running.", path);
    return false;
  }
  std::vector<uint8_t> rgba;
  if (!m_device->ReadScreen(rgba)) {
    Log::Error("No screenshot to \"{}\": the screen could not be read back.", path);
    return false;
  }
  // The picture is opaque whatever the cameras cleared to.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  const std::vector<uint8_t> png = PngEncoder::Encode(rgba.data(), m_device->screenWidth(), m_device->screenHeight(), true);
  // An empty result means encoding failed, and then no file is written.
  if (png.empty() || !OutputFile::Write(path, png)) {
    Log::Error("The screenshot could not be written to \"{}\".", path);
    return false;
  }
  Log::Info("Screenshot of {} x {} written to \"{}\".", m_device->screenWidth(), m_device->screenHeight(), path);
  return true;
}

bool GlesRenderer::SaveScreenshotIfRequested() {
  // No path means nothing was asked for, which counts as success; false always means a requested
  // screenshot failed.
  if (m_options.screenshotPath.empty()) return true;
  return SaveScreenshot(m_options.screenshotPath);
}

}  // namespace sp
