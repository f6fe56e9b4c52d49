/*
 * Works out a canvas's scale and its size in canvas units, and registers the canvas with its
 * scene's UiSystem while it is enabled.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/core.h"
#include "platform/ui/ui_system.h"

float Canvas::ScaleFactorFor(Vector2 screenSize) const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  // The fallback of 1 keeps the logarithms finite and the division in SizeFor away from zero.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1.0f;
  // Blending in log space keeps the scale symmetric between shrinking and growing screens.
  const float logW = std::log2(screenSize.x / referenceResolution.x);
  const float logH = std::log2(screenSize.y / referenceResolution.y);
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // With a 1920x1080 reference, a 3840x1080 screen gives logW = 1 and logH = 0; a match of 0.5
  // yields 2^0.5, about 1.41, and a match of 0 yields 2.
  return std::exp2(logW + (logH - logW) * m);
}

Vector2 Canvas::SizeFor(Vector2 screenSize) const { return screenSize / ScaleFactorFor(screenSize); }

void Canvas::Describe(Fields& f) {
  f.Enum("scaleMode", scaleMode, {"ConstantPixelSize", "ScaleWithScreenSize"});
  f.Field("referenceResolution", referenceResolution);
  f.Field("matchWidthOrHeight", matchWidthOrHeight);
  f.Field("scaleFactor", scaleFactor);
  f.Field("sortingOrder", sortingOrder);
}

void Canvas::OnEnable() {
  if (Scene* s = gameObject->GetScene()) s->System<UiSystem>().AddCanvas(this);
}

void Canvas::OnDisable() {
  if (Scene* s = gameObject->GetScene()) {
    if (UiSystem* ui = s->FindSystem<UiSystem>()) ui->RemoveCanvas(this);
  }
}
