/*
 * Keeps the visible tool in step with the stroke. MousePainter calls StartPainting once, Painting
 * on each later part of the stroke and StopPainting at its end: the first starts the sound, the
 * second moves the image and shows the droplets, the last ends both. Disabling the brush also goes
 * through StopPainting, so a tool hidden in mid-stroke does not stay sounding.
 */
#include "painting/color_brush.h"

#include "painting/spray_effect.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/scene/fields.h"
#include "platform/ui/image.h"

namespace sp {

void ColorBrush::DescribeFields(Fields<ColorBrush>& f) {
  f.Field("m_brushType", &ColorBrush::m_brushType);
  f.Field("m_sprayEffect", &ColorBrush::m_sprayEffect);
  f.Field("m_brushPos", &ColorBrush::m_brushPos);
  f.Field("m_sprayEffectPos", &ColorBrush::m_sprayEffectPos);
  f.Field("m_audioSource", &ColorBrush::m_audioSource);
}

void ColorBrush::OnCreated() { image = GetComponent<Image>(); }

void ColorBrush::OnFirstFrame() {
  if (m_sprayEffect) m_sprayEffect->SetActive(false);
}

void ColorBrush::OnDisabled() { StopPainting(); }

AudioSource* ColorBrush::sound() const { return m_audioSource.get(); }

// Read from the live transform, so the tip is where the last move left it; MoveTo has to come
// first when the tip is wanted under a new pointer.
Vector2 ColorBrush::brushPos() const {
  // Without a configured tip the brush's own pivot is the tip.
  const SceneObject* tip = m_brushPos ? m_brushPos.get() : &sceneObject();
  return Vector2(tip->transform().position());
}

Color ColorBrush::color() const { return image ? image->color() : Color(1, 1, 1, 1); }

void ColorBrush::setColor(Color c) {
  if (!image) image = GetComponent<Image>();  // a brush still hidden since load has not been created yet
  if (image) image->setColor(c);
  if (m_sprayEffect)
    if (auto* effect = m_sprayEffect->GetComponent<SprayEffect>()) effect->setColor(c);
}

void ColorBrush::StartPainting() {
  if (m_audioSource) m_audioSource->Play();
}

void ColorBrush::MoveTo(Vector2 mousePos) { transform().setPosition({mousePos.x, mousePos.y, 0}); }

void ColorBrush::Painting(Vector2 mousePos) {
  MoveTo(mousePos);
  if (m_brushType == BrushType::Pen) return;
  if (!m_sprayEffect || !m_sprayEffectPos) {
    // Painting runs on every stroking frame, so the flag limits this to one warning per brush.
    if (!m_warnedNoEffect)
      Log::Warning("The spray brush \"{}\" needs m_sprayEffect and m_sprayEffectPos; it sprays no droplets.", sceneObject().path());
    m_warnedNoEffect = true;
    return;
  }
  // Placed before it is shown, so the spray does not appear at the nozzle's previous position.
  m_sprayEffect->transform().setPosition(m_sprayEffectPos->transform().position());
  m_sprayEffect->SetActive(true);
}

void ColorBrush::StopPainting() {
  if (m_sprayEffect) m_sprayEffect->SetActive(false);
  if (m_audioSource) m_audioSource->Stop();
}

}  // namespace sp
