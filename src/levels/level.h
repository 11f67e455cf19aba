#pragma once
// Base of the playable levels: the step counter its subclass turns into a step machine, the spray
// and pen palettes wired to the painter and its two visible brushes, the camera bars and the
// rotation drag area, the rating flags, and the end of a level (pay, rating, photo, end screen).
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class ColorBrush;
class ColorItemList;
class Game;
class LineBar;
class MousePainter;
class PaintCanvas;
class StrokeHistory;
class Texture;
class UIConfirmDialog;
class UILevelEnd;
struct SavedJob;

class Level : public Behaviour {
 public:
  ~Level() override;
  static void DescribeFields(Fields<Level>& f);

  virtual void SelectedSprayColor(int index, Color color);
  virtual void SelectedPenColor(int index, Color color);
  virtual void CameraYScroll(float ratio);
  virtual void CameraZScroll(float ratio);
  virtual int step() const { return m_step; }
  virtual void setStep(int value);
  bool finishing() const { return m_step >= MAX_STEP; }  // past the last step: the level is ending

  virtual void LevelCompleted();  // called by Game.GameWin; credits the pay in the same frame
  virtual void LevelFailed();
  void CameraRotationDown();
  void CameraRotationUp();
  void Undo();  // takes back the last stroke on the canvases shown now

  // The job in progress, saved when the app goes to the background and put back by a later start.
  virtual void SaveJob(SavedJob& job);           // level, character, step, palettes; levels add choices and canvases
  virtual bool RestoreJob(const SavedJob& job);  // sets the step; false when the job does not fit this level
  virtual bool ClosePanel() { return false; }    // the back key closes an open panel of the level first
  bool hasUnsavedPaint() const { return m_painted; }  // a stroke made (or put back) since the level opened

  // What LevelCompleted pays for a number of true rating flags.
  static int RateOf(int trueFlags);
  static int PayOf(int rate);

  Ref<UILevelEnd> m_missionCompletedUI{};
  Ref<SceneObject> m_missionFailedUI{};  // the failed screen carries UILevelFailed, not the completed screen's UILevelEnd
  Ref<ColorItemList> m_sprayListUI{};
  Ref<ColorItemList> m_penListUI{};
  Ref<LineBar> m_cameraYScroller{};
  Ref<LineBar> m_cameraZScroller{};
  float m_cameraYDistance{1};
  float m_cameraZDistance{1};
  Ref<SceneObject> m_prevButton{};
  Ref<SceneObject> m_camera{};
  std::vector<Ref<ColorBrush>> m_brushs{};
  std::vector<std::shared_ptr<Texture>> m_brushTextures{};
  Ref<SceneObject> m_undoButton{};  // shown beside reset in every painting step
  Ref<UIConfirmDialog> m_resetConfirmUI{};  // asks before a reset; without it a reset happens at once
  Game* game{nullptr};
  Ref<SceneObject> canvasObj{};
  int m_step{0};
  int MAX_STEP{6};
  Vector3 cameraPos{0, 0, 0};
  bool isCameraRotation{false};
  float lastMouseX{0};
  MousePainter* mousePainter{nullptr};
  std::array<bool, 3> rates{false, false, false};
  std::unique_ptr<StrokeHistory> history;

 protected:
  Level();  // only the playable levels derive from it; no scene places a bare Level
  void OnCreated() override;
  void OnEnabled() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnAppPause(bool paused) override;
  virtual std::vector<PaintCanvas*> PaintTargets() const { return {}; }  // canvases a stroke may land on now
  virtual void OnStrokeEnded() {}  // after a stroke's end was recorded in the history
  void SetBrushColor(Color color, int paletteIndex);
  void SetPaintTool(int brush, float size);  // the painter takes brush `brush`, its stamp and size
  void ShowUndo(bool show);
  void Interstitial();
  void AskReset(std::function<void()> reset);
  static void Show(const Ref<SceneObject>& object, bool on) {
    if (object) object->SetActive(on);
  }
  template <class C> static void Show(const Ref<C>& component, bool on) {
    if (component) component->sceneObject().SetActive(on);
  }

 private:
  void TrackStroke();
  void RestoreContinuedJob();
  bool m_stroking{false};
  bool m_painted{false};
  bool m_jobChecked{false};  // the continued job, if any, is put back on the first frame
};

}  // namespace sp
