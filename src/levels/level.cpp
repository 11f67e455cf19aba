/*
 * Carries what the playable levels share: the clamped step counter, palette colors handed to the
 * painter, camera scrolling, canvas rotation, stroke history, the saved job and the pay at the
 * end. OnCreated wires the scroll bars, OnFirstFrame builds the palettes, and the first OnFrame
 * puts a continued job back. After that the frame loop watches for the end of a stroke and turns
 * canvasObj while a rotation drag is held. Subclasses override setStep, SaveJob and RestoreJob and
 * call the base versions, so m_step, mousePainter and history stay shared between both sides.
 */
#include "levels/level.h"

#include <algorithm>

#include "core/app.h"
#include "core/func_utils.h"
#include "core/game.h"
#include "core/game_settings.h"
#include "items/color_item_list.h"
#include "levels/saved_job.h"
#include "levels/line_bar.h"
#include "painting/color_brush.h"
#include "painting/mouse_painter.h"
#include "painting/stroke_history.h"
#include "platform/paint/paint_brush.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/device/deployment_settings.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/scene/fields.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_level_end.h"

#include "services/ads_manager.h"

namespace sp {

// StrokeHistory is only declared in the header, so the constructor and destructor that create and
// delete it must be defined here, where its type is complete.
Level::Level() : history(std::make_unique<StrokeHistory>()) {}
Level::~Level() = default;

void Level::DescribeFields(Fields<Level>& f) {
  f.Field("m_missionCompletedUI", &Level::m_missionCompletedUI);
  f.Field("m_missionFailedUI", &Level::m_missionFailedUI);
  f.Field("m_sprayListUI", &Level::m_sprayListUI);
  f.Field("m_penListUI", &Level::m_penListUI);
  f.Field("m_cameraYScroller", &Level::m_cameraYScroller);
  f.Field("m_cameraZScroller", &Level::m_cameraZScroller);
  f.Field("m_cameraYDistance", &Level::m_cameraYDistance);
  f.Field("m_cameraZDistance", &Level::m_cameraZDistance);
  f.Field("m_prevButton", &Level::m_prevButton);
  f.Field("m_camera", &Level::m_camera);
  f.Field("m_brushs", &Level::m_brushs);
  f.Field("m_brushTextures", &Level::m_brushTextures);
  f.Field("m_undoButton", &Level::m_undoButton);
  f.Field("m_resetConfirmUI", &Level::m_resetConfirmUI);
  f.Method("CameraRotationDown", &Level::CameraRotationDown);
  f.Method("CameraRotationUp", &Level::CameraRotationUp);
  f.Method("Undo", &Level::Undo);
}

// No true flag and one true flag both give rate 0, two give 1 and three give 2.
int Level::RateOf(int trueFlags) { return std::clamp(trueFlags - 1, 0, 2); }
int Level::PayOf(int rate) { return GameSettings::SOLD_GOODS_COIN + GameSettings::SOLD_GOODS_RATE_COIN * rate; }

void Level::OnCreated() {
  game = App::instance() ? App::instance()->game() : nullptr;
  if (game) game->level = this;
  mousePainter = GetComponent<MousePainter>();
  if (m_cameraYScroller) m_cameraYScroller->scrollCallback = [this](float r) { CameraYScroll(r); };
  if (m_cameraZScroller) m_cameraZScroller->scrollCallback = [this](float r) { CameraZScroll(r); };
  if (m_camera) {
    const Vector3 p = m_camera->transform().position();
    // Ratio 0.5 in CameraYScroll gives back the starting height: with a start of 3 and a distance
    // of 1, the base is 2.5 and ratios 0, 0.5 and 1 give 2.5, 3 and 3.5.
    cameraPos = Vector3(p.x, p.y - 0.5f * m_cameraYDistance, p.z);
  }
  if (m_prevButton) m_prevButton->SetActive(false);
}

void Level::OnEnabled() {
  if (game) game->setIsPause(false);
}

void Level::OnFirstFrame() {
  static const std::vector<Color> kNoColors;
  const std::vector<Color>& colors = game ? game->colors : kNoColors;
  // A continued job's colors are chosen before the palettes build their items, so they show selected.
  if (const SavedJob* job = game ? game->continueJob.get() : nullptr) {
    auto fits = [&](int i) { return i >= 0 && size_t(i) < colors.size(); };
    if (m_sprayListUI && fits(job->Choice("spray", -1))) m_sprayListUI->curSelectedIndex = job->Choice("spray", 0);
    if (m_penListUI && fits(job->Choice("pen", -1))) m_penListUI->curSelectedIndex = job->Choice("pen", 0);
  }
  if (m_sprayListUI) {
    m_sprayListUI->selectedCallback = [this](int i, Color c) { SelectedSprayColor(i, c); };
    m_sprayListUI->Init(game, colors);
  }
  if (m_penListUI) {
    m_penListUI->selectedCallback = [this](int i, Color c) { SelectedPenColor(i, c); };
    m_penListUI->Init(game, colors);
  }
}

// Each stamp labels its texels with the palette index + 1, so the result can be rated by color.
void Level::SelectedSprayColor(int index, Color color) {
  if (mousePainter) SetBrushColor(color, index);
  if (!m_brushs.empty() && m_brushs[0]) m_brushs[0]->setColor(color);
}

void Level::SelectedPenColor(int index, Color color) {
  if (mousePainter) SetBrushColor(color, index);
  if (m_brushs.size() > 1 && m_brushs[1]) m_brushs[1]->setColor(color);
}

void Level::CameraYScroll(float ratio) {
  if (!m_camera) return;
  Transform& t = m_camera->transform();
  t.setPosition(Vector3(cameraPos.x, cameraPos.y + m_cameraYDistance * ratio, t.position().z));
}

void Level::CameraZScroll(float ratio) {
  if (!m_camera) return;
  Transform& t = m_camera->transform();
  // Absolute depth, not an offset from the start.
  t.setPosition(Vector3(cameraPos.x, t.position().y, m_cameraZDistance * ratio));
}

// MAX_STEP itself is a legal value and means finishing: with the default 6, steps 0 to 5 are
// working steps and 7 becomes 6.
void Level::setStep(int value) { m_step = std::clamp(value, 0, MAX_STEP); }

void Level::CameraRotationDown() {
  isCameraRotation = true;
  // Starting from the current pointer keeps the canvas from jumping by the distance moved since
  // the last drag.
  lastMouseX = Input::pointerPosition().x;
}

void Level::CameraRotationUp() { isCameraRotation = false; }

void Level::OnFrame() {
  // Waits for the first frame because the subclasses set step 0 in OnFirstFrame, which would
  // overwrite a step restored earlier.
  if (!m_jobChecked) {
    m_jobChecked = true;
    RestoreContinuedJob();
  }
  TrackStroke();
  if (!isCameraRotation) return;
  const float x = Input::pointerPosition().x;
  if (canvasObj) {
    Transform& t = canvasObj->transform();
    const Vector3 e = t.eulerAngles();
    t.setEulerAngles(Vector3(e.x, e.y + (x - lastMouseX) * Time::deltaTime() * -10, e.z));
  }
  lastMouseX = x;
}

void Level::SetBrushColor(Color color, int paletteIndex) {
  mousePainter->SetBrushColor(color);
  // The label must fit a byte and 0 means unpainted, so index 0 becomes 1, 254 becomes 255, and -1
  // or 255 falls back to 0.
  mousePainter->brush.label = paletteIndex >= 0 && paletteIndex < 255 ? uint8_t(paletteIndex + 1) : 0;
}

void Level::SetPaintTool(int brush, float size) {
  if (!mousePainter) return;
  // A negative brush turns into a huge size_t and fails both range checks; the painter then has no
  // visible brush but keeps its previous texture.
  mousePainter->brushObj = size_t(brush) < m_brushs.size() ? m_brushs[size_t(brush)] : Ref<ColorBrush>{};
  if (size_t(brush) < m_brushTextures.size()) mousePainter->SetBrushTexture(m_brushTextures[size_t(brush)]);
  mousePainter->SetBrushSize(size);
}

void Level::ShowUndo(bool show) {
  if (m_undoButton) m_undoButton->SetActive(show);
}

// Step buttons offer an interstitial, unless the deployment turns that off; the gap keeps them rare.
void Level::Interstitial() {
  if (DeploymentSettings::instance().adPacing.interstitialOnStepButtons) AdsManager::instance().ShowInterstitial(AdsManager::InterstitialGap());
}

// Finds the end of a stroke by polling: m_stroking stays set while the painter is down and active,
// and the first frame without that closes the stroke, also when a step change disabled the painter
// midway. The watched canvases are compared only between strokes, so a stroke is recorded against
// one fixed set.
void Level::TrackStroke() {
  if (!mousePainter) return;
  if (mousePainter->isDown && mousePainter->isActiveAndEnabled()) {
    m_stroking = true;
    return;
  }
  if (m_stroking) {
    m_stroking = false;
    m_painted = true;
    history->EndStroke();
    OnStrokeEnded();
  }
  const std::vector<PaintCanvas*> targets = PaintTargets();
  if (!history->Watching(targets)) history->Watch(targets);
}

void Level::Undo() { history->Undo(); }

void Level::AskReset(std::function<void()> reset) {
  if (!m_resetConfirmUI) {
    reset();
    return;
  }
  m_resetConfirmUI->Ask(std::move(reset));
}

// ---- the job in progress ----------------------------------------------------------------------

void Level::SaveJob(SavedJob& job) {
  job.level = game ? game->gameLevel : 0;
  job.playerIndex = game ? game->playerIndex : 0;
  job.step = m_step;
  if (m_sprayListUI) job.SetChoice("spray", m_sprayListUI->curSelectedIndex);
  if (m_penListUI) job.SetChoice("pen", m_penListUI->curSelectedIndex);
}

bool Level::RestoreJob(const SavedJob& job) {
  // A job saved at the last step or beyond has nothing left to play. setStep is virtual, so the
  // subclass shows the screen of the restored step.
  if (job.step >= MAX_STEP) return false;
  setStep(job.step);
  m_painted = true;
  return true;
}

void Level::RestoreContinuedJob() {
  if (!game || !game->continueJob) return;
  // Moving the pointer out leaves the game without a job to continue, so the next level start does
  // not restore it again.
  const std::shared_ptr<SavedJob> job = std::move(game->continueJob);
  if (RestoreJob(*job)) {
    Log::Info("Continued the saved job: level {}, step {}", job->level, job->step);
    // Undo must not step back to the canvases as they were before the job was put back.
    history->Clear();
    return;
  }
  Log::Warning("The saved job does not fit level {} any more (step {}); it was discarded and the level starts afresh.", job->level, job->step);
  SavedJob::Discard();
  // RestoreJob can fail after it has already moved the step, so the step is set back.
  setStep(0);
}

// Saved in the pause itself: a phone may kill the app any time after it returns, so the write
// cannot wait for a later frame.
void Level::OnAppPause(bool paused) {
  if (!paused || !game || finishing() || game->isLeveEnd) return;
  SavedJob job;
  SaveJob(job);
  if (SavedJob::Write(job)) Log::Info("Saved the job in progress: level {}, step {}, {} canvases", job.level, job.step, job.canvases.size());
}

void Level::LevelCompleted() {
  int n = 0;
  for (bool r : rates) n += r ? 1 : 0;
  const int rate = RateOf(n);
  const int pay = PayOf(rate);
  Log::Info("Level completed: rate {}, pay {} coins", rate, pay);
  // Paid now, in one write, so a level closed or killed from here on keeps the coins; a job paid
  // for is no job to continue.
  if (game) game->setCoin(game->coin() + pay);
  SavedJob::Discard();
  if (!m_missionCompletedUI) {
    Log::Error("Level {} has no completed screen; the level ends without one", sceneObject().path());
    return;
  }
  // The values and the photo go in before the screen is activated, so they are there when it
  // opens.
  m_missionCompletedUI->leveMoney = pay;
  m_missionCompletedUI->rate = rate;
  m_missionCompletedUI->screenShot = FuncUtils::CaptureCamera(Camera::main(), Rect{0, 0, 573, 614});
  m_missionCompletedUI->sceneObject().SetActive(true);
}

void Level::LevelFailed() {
  if (m_missionFailedUI) m_missionFailedUI->SetActive(true);
}

}  // namespace sp
