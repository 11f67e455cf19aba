/*
 * Shows one full-screen overlay at a time and keeps the others in a queue. Show either opens an
 * overlay or queues it; Open creates the canvas and lets the owner's build function fill it with
 * the static builders; Close tears it down and opens the next. The game is paused when the first
 * one opens and resumed only when the queue has run dry. The tick and back button belong to the
 * overlay on screen and are dropped with it, so they should be set from inside build.
 */
#include "platform/sdk/desktop_overlay.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/device.h"
#include "platform/sdk/service_queue.h"
#include "platform/render/sprite.h"
#include "platform/scene/assets.h"
#include "platform/ui/accessible_label.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"

namespace sp {

namespace {
// Anchors on the parent's opposite corners with no extra size make the element fill its parent at
// any size.
void Stretch(RectTransform* rt) {
  rt->setAnchorMin({0, 0});
  rt->setAnchorMax({1, 1});
  rt->setSizeDelta({0, 0});
  rt->setAnchoredPosition({0, 0});
}

std::shared_ptr<Sprite> UiSprite(const std::string& name) {
  return name.empty() ? nullptr : Assets::Load<Sprite>("sprites/ui/" + name);
}
}  // namespace

DesktopOverlay& DesktopOverlay::instance() {
  static DesktopOverlay overlay;
  return overlay;
}

bool DesktopOverlay::showing() const { return m_root && m_root->activeSelf(); }

void DesktopOverlay::Show(Kind kind, const std::string& name, Color backdrop, Build build) {
  Waiting w{kind, name, backdrop, std::move(build)};
  if (showing()) {
    // Goes in before the first later kind, so equal kinds keep their order of arrival. With Update
    // and Ad waiting, a second Update lands between them. What is already showing is never
    // interrupted.
    auto later = std::find_if(m_waiting.begin(), m_waiting.end(), [kind](const Waiting& o) { return o.kind > kind; });
    m_waiting.insert(later, std::move(w));
    return;
  }
  // As on a phone: the system's activity covers the game, which hears a pause first.
  ServiceQueue::instance().Post([] { SetAppPaused(true); });
  Open(std::move(w));
}

// Only for the owner of what is showing, as it tears that down unasked. The kind passed on has no
// effect, since Open does not read it.
void DesktopOverlay::Replace(const std::string& name, Color backdrop, Build build) {
  TearDown();
  Open({Kind::Consent, name, backdrop, std::move(build)});
}

void DesktopOverlay::Open(Waiting next) {
  SceneObject* root = SceneObject::Create(next.name);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->setSortingOrder(kSortingOrder);
  canvas->setReferenceResolution({1080, 1920});
  SceneObject* back = SceneObject::Create("Backdrop", &root->transform());
  Stretch(back->AddComponent<RectTransform>());
  back->AddComponent<Image>()->setColor(next.backdrop);  // takes every press the dialog's buttons do not
  // Set before build runs, so a Show made from inside build finds an overlay showing and waits its
  // turn.
  m_root = root;
  next.build(root);
}

// Searches depth first, the root included, and takes the last child first; among siblings of the
// same name the last one wins.
SceneObject* DesktopOverlay::Find(const std::string& name) const {
  std::vector<SceneObject*> stack;
  if (showing()) stack.push_back(m_root.get());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o->name() == name) return o;
    for (auto& child : o->children()) stack.push_back(child.get());
  }
  return nullptr;
}

void DesktopOverlay::SetBackButton(Button* button) { m_back = button; }

// Goes through the button's own click, so the back key does just what a tap does.
void DesktopOverlay::Back() {
  if (m_back) m_back->Click();
}

void DesktopOverlay::Close() {
  // Read before TearDown clears the root. A Close with nothing showing must not post a resume.
  const bool wasShowing = showing();
  TearDown();
  if (!wasShowing) return;
  if (!m_waiting.empty()) {
    // Taken out of the queue before it opens, because its build may call Show and change
    // m_waiting.
    Waiting next = std::move(m_waiting.front());
    m_waiting.erase(m_waiting.begin());
    Open(std::move(next));
    return;
  }
  ServiceQueue::instance().Post([] { SetAppPaused(false); });
}

void DesktopOverlay::CloseAll() {
  m_waiting.clear();
  TearDown();
}

// Clears the tick and back button as well, so the next overlay does not inherit them.
void DesktopOverlay::TearDown() {
  m_tick = nullptr;
  m_back = nullptr;
  if (SceneObject* root = m_root.get()) {
    root->SetActive(false);  // gone from the pointer and the screen at once; destroyed at the frame's end
    SceneObject::Destroy(root);
  }
  m_root = nullptr;
}

void DesktopOverlay::Tick(float unscaledSeconds) {
  if (!showing() || !m_tick) return;
  auto tick = m_tick;  // the tick may close the overlay
  tick(unscaledSeconds);
}

SceneObject* DesktopOverlay::Box(SceneObject* parent, const std::string& name, Vector2 centre, Vector2 size) {
  SceneObject* o = SceneObject::Create(name, &parent->transform());
  auto* rt = o->AddComponent<RectTransform>();
  rt->setSizeDelta(size);
  rt->setAnchoredPosition(centre);
  return o;
}

SceneObject* DesktopOverlay::Panel(SceneObject* parent, Vector2 centre, Vector2 size) {
  SceneObject* o = Box(parent, "Panel", centre, size);
  auto* image = o->AddComponent<Image>();
  image->setSprite(UiSprite("panel.png"));
  image->setType(ImageType::Sliced);
  // Sliced drawing keeps these margins unstretched, so the corners hold their shape at any panel
  // size.
  image->setBorder({90, 90, 90, 90});
  return o;
}

Text* DesktopOverlay::Label(SceneObject* parent, const std::string& text, Vector2 centre, Vector2 size, int fontSize, Color color,
                            TextAnchor alignment) {
  SceneObject* o = Box(parent, "Text", centre, size);
  auto* t = o->AddComponent<Text>();
  t->setText(text);
  t->setFontSize(fontSize);
  t->setColor(color);
  t->setAlignment(alignment);
  // Text lets presses through, so a label lying on a button does not swallow its taps.
  t->setRaycastTarget(false);
  return t;
}

namespace {
// The deeper tone of each candy button, as a rim that keeps its white label readable.
Color LabelRim(const std::string& sprite) {
  if (sprite.find("green") != std::string::npos) return Color(0x1E / 255.0f, 0x8A / 255.0f, 0x60 / 255.0f, 1);
  if (sprite.find("orange") != std::string::npos) return Color(0xC0 / 255.0f, 0x6A / 255.0f, 0, 1);
  if (sprite.find("blue") != std::string::npos) return Color(0x25 / 255.0f, 0x66 / 255.0f, 0xB8 / 255.0f, 1);
  // Zero alpha means no rim; LabelButton tests for it.
  return Color(0, 0, 0, 0);
}
}  // namespace

Button* DesktopOverlay::LabelButton(SceneObject* parent, const std::string& name, const std::string& sprite, const std::string& label,
                                    Vector2 centre, Vector2 size, Color tint, std::function<void()> onClick) {
  SceneObject* o = Box(parent, name, centre, size);
  auto* image = o->AddComponent<Image>();
  image->setSprite(UiSprite(sprite));
  image->setColor(tint);
  // Without a sprite there is nothing to slice, and the image stays a plain rectangle in the tint.
  if (image->sprite()) {
    image->setType(ImageType::Sliced);
    image->setBorder({88, 40, 88, 40});
  }
  auto* button = o->AddComponent<Button>();
  button->onClick.Add(button, std::move(onClick));
  if (!label.empty()) {
    // The font follows the height: 160 gives 57.6, cut to 57.
    Text* text = Label(o, label, {0, 6}, size, int(size.y * 0.36f), Color(1, 1, 1, 1));
    if (const Color rim = LabelRim(sprite); rim.a > 0) {
      text->setOutlineColor(rim);
      text->setOutlineWidth(4);
    }
  }
  return button;
}

void DesktopOverlay::SetAccessibleLabel(Button* button, const std::string& en, const std::string& zh) {
  SceneObject& o = button->sceneObject();
  AccessibleLabel* label = o.GetComponent<AccessibleLabel>();
  // Added once and then reused, so a switch can call this at each change.
  if (!label) label = o.AddComponent<AccessibleLabel>();
  label->setLabels(en, zh);
}

RawImage* DesktopOverlay::Picture(SceneObject* parent, std::shared_ptr<TextureBase> texture, Vector2 centre, Vector2 size) {
  SceneObject* o = Box(parent, "Picture", centre, size);
  auto* raw = o->AddComponent<RawImage>();
  raw->setTexture(std::move(texture));
  return raw;
}

void DesktopOverlay::SetAppPaused(bool paused) {
  // Does nothing without an engine.
  if (Engine::exists()) Engine::instance().SetAppPaused(paused);
}

std::string DesktopOverlay::Tr(const char* en, const char* zh) { return Device::systemLanguageIsChinese() ? zh : en; }

}  // namespace sp
