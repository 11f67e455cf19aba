#pragma once
// The desktop's full-screen ads and system dialogs: real UI (a canvas above the game's, with
// images, texts and buttons) that takes the pointer first and is drawn last. One shows at a time;
// one asked for while another shows waits its turn, so no owner's answer is ever dropped.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

namespace sp {

class Button;
class RawImage;
class SceneObject;
class TextureBase;

class DesktopOverlay {
 public:
  static constexpr int kSortingOrder = 30000;  // above every canvas of the game

  // Who asks for the screen, in the order waiting overlays take their turn.
  enum class Kind { Consent, Update, Review, Ad };
  using Build = std::function<void(SceneObject* root)>;

  static DesktopOverlay& instance();
  bool showing() const;
  SceneObject* root() const { return m_root.get(); }  // what is showing, or nullptr
  SceneObject* Find(const std::string& name) const;   // an element of what is showing, by object name
  size_t waiting() const { return m_waiting.size(); }
  // `build` fills a fresh full-screen root with a backdrop of that color: now when nothing shows,
  // else when the overlays before it in line have closed. The game hears a pause when the first
  // opens and a resume, posted after whatever its owner posted, when the last closes.
  void Show(Kind kind, const std::string& name, Color backdrop, Build build);
  // The showing overlay's owner moves on to its next page: no turn is taken, no pause is heard.
  void Replace(const std::string& name, Color backdrop, Build build);
  void Close();         // what shows; the next in line opens in its place
  void CloseAll();      // the run is ending: nothing opens, nothing resumes
  void SetTick(std::function<void(float unscaledSeconds)> tick) { m_tick = std::move(tick); }
  // The button the back key presses while this overlay shows; none: the key does nothing (a choice
  // is required, or an ad cannot be closed yet).
  void SetBackButton(Button* button);
  void Back();
  void Tick(float unscaledSeconds);

  // Builders in canvas units of the 1080 x 1920 reference; `centre` is from the screen's centre.
  static SceneObject* Box(SceneObject* parent, const std::string& name, Vector2 centre, Vector2 size);
  static SceneObject* Panel(SceneObject* parent, Vector2 centre, Vector2 size);
  static Text* Label(SceneObject* parent, const std::string& text, Vector2 centre, Vector2 size, int fontSize, Color color,
                     TextAnchor alignment = TextAnchor::MiddleCenter);
  // sprite: under assets/sprites/ui, or empty for a plain rounded-less rectangle of `tint`.
  static Button* LabelButton(SceneObject* parent, const std::string& name, const std::string& sprite, const std::string& label,
                             Vector2 centre, Vector2 size, Color tint, std::function<void()> onClick);
  // What a screen reader and the UI map say for a button that shows no text of its own; again to change it.
  static void SetAccessibleLabel(Button* button, const std::string& en, const std::string& zh);
  static RawImage* Picture(SceneObject* parent, std::shared_ptr<TextureBase> texture, Vector2 centre, Vector2 size);
  static std::string Tr(const char* en, const char* zh);  // the run's language
  static void SetAppPaused(bool paused);  // as a phone does when a system activity covers the game

  static constexpr Color kInk{0.25f, 0.2f, 0.35f, 1};       // dialog titles
  static constexpr Color kDim{0.45f, 0.42f, 0.52f, 1};      // dialog body text
  static constexpr Color kBackdrop{0.08f, 0.05f, 0.15f, 0.6f};

 private:
  struct Waiting {
    Kind kind;
    std::string name;
    Color backdrop;
    Build build;
  };
  void Open(Waiting next);
  void TearDown();

  std::vector<Waiting> m_waiting{};
  Ref<SceneObject> m_root{};
  Ref<Button> m_back{};
  std::function<void(float)> m_tick{};
};

}  // namespace sp
