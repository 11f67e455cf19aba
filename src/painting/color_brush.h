#pragma once
// The visible tool under the finger: a UI image of the spray can or the pen on a screen-overlay
// canvas (so world x, y are screen pixels). It follows the pointer while painting, marks with its
// tip where paint lands, wears the current color, plays its sound during a stroke and, for the
// spray can, shows the droplets at the nozzle.
#include "painting/brush_type.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/fields_fwd.h"

namespace sp {

class AudioSource;
class Image;

class ColorBrush : public Behaviour {
 public:
  // m_brushType, m_sprayEffect, m_brushPos, m_sprayEffectPos, m_audioSource
  static void DescribeFields(Fields<ColorBrush>& f);

  AudioSource* sound() const;  // m_audioSource
  Vector2 brushPos() const;  // the tip in screen pixels
  Color color() const;       // of the image
  void setColor(Color c);    // the image now; the droplets from the next spray on

  void StartPainting();           // a stroke starts: the sound plays
  void Painting(Vector2 mousePos);  // every stroking frame: follow the pointer, spray at the nozzle
  void MoveTo(Vector2 mousePos);    // the image to the pointer, spraying nothing
  void StopPainting();            // the stroke ends: droplets hidden, sound stopped

  BrushType m_brushType{BrushType::Spray};
  Ref<SceneObject> m_sprayEffect{};     // carries a SprayEffect; the spray can has one
  Ref<SceneObject> m_brushPos{};        // the tip, a point inside the image
  Ref<SceneObject> m_sprayEffectPos{};  // the nozzle
  Ref<AudioSource> m_audioSource{};

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnDisabled() override;

 private:
  Ref<Image> image{};
  bool m_warnedNoEffect{false};
};

}  // namespace sp
