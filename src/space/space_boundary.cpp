/*
 * Fades one plane in and out as the player nears it. OnStart gives the plane a private material
 * with alpha 0; each physics step then turns the player's gap into a relative distance, moves the
 * blink phase accordingly and writes the alpha that follows from it. The sign of multFactor is the
 * direction of the phase.
 */
#include "space/space_boundary.h"

#include <algorithm>

#include "core/player_lookup.h"
#include "platform/math/format.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

void SpaceBoundary::Describe(Fields& f) {
  f.Field("BoundaryMaterial", BoundaryMaterial);
  f.Enum("Location", Location, {"Right", "Left", "Top", "Bottom", "Back", "End"});
  f.Field("WarnDistance", WarnDistance);
  f.Field("player", player);
  f.Field("distance", distance);
  f.Field("t", t);
  f.Field("multFactor", multFactor);
  f.Field("color", color);
  f.Field("firstTimeBoost", firstTimeBoost);
  f.Field("firstApparence", firstApparence);
  f.Field("ShowDebugInfo", ShowDebugInfo);
}

void SpaceBoundary::OnStart() {
  player = PlayerLookup::ByTag();
  MeshRenderer* renderer = GetComponent<MeshRenderer>();
  if (!BoundaryMaterial) {
    Log::Warning("SpaceBoundary: no BoundaryMaterial on " + gameObject->Path() + "; the plane stays unseen");
    return;
  }
  // A copy, so that fading this plane leaves the shared BoundaryMaterial as it is.
  mat = std::make_shared<Material>(*BoundaryMaterial);
  color = BoundaryMaterial->MainColor();
  color.a = 0;
  mat->SetMainColor(color);
  if (renderer) {
    renderer->SetEnabled(true);
    renderer->SetSharedMaterial(mat);
  }
}

void SpaceBoundary::OnPhysicsStep() {
  if (!player) return;
  const Vector3 p = player->Position();
  const Vector3 b = transform->Position();
  bool known = true;
  float gap = 0;
  switch (Location) {
    case _directions::Right: gap = b.x - p.x; break;
    case _directions::Left: gap = p.x - b.x; break;
    case _directions::Top: gap = b.y - p.y; break;
    case _directions::Bottom: gap = p.y - b.y; break;
    case _directions::Back: gap = p.z - b.z; break;
    case _directions::End: gap = b.z - p.z; break;
    default: known = false; break;
  }
  // With WarnDistance 80, a gap of 80 gives 0, 40 gives 0.5 and -80 gives 2.
  if (known) distance = (WarnDistance - gap) / WarnDistance;
  if (ShowDebugInfo) Log::Info(" time: " + FloatToString(t));

  const float s = Time::DeltaTime();
  if (distance <= 0.5f) {
    // Also runs outside the zone, where multFactor is -1 and the phase sinks to -0.5.
    t += firstTimeBoost + s * multFactor * SplinkFrequency;
  } else if (distance <= 1) {
    t += firstTimeBoost + s * multFactor * SplinkFrequency * 2;
  }
  t = std::clamp(t, -0.5f, 1.5f);
  color.a = Mathf::Lerp(0, maxAlpha, t);
  if (mat) mat->SetMainColor(color);
  if (firstTimeBoost == 0.5f) firstTimeBoost = 0;

  if (distance <= 0) {
    multFactor = -1;
    firstApparence = true;
    return;
  }
  if (firstApparence) {
    // Added once, in the next step: a phase resting at -0.5 jumps to 0, so the blink starts
    // without delay.
    firstTimeBoost = 0.5f;
    firstApparence = false;
  } else {
    firstTimeBoost = 0;
  }
  // The clamp above makes the phase land exactly on its ends, where the direction turns.
  if (t >= 1.5f && multFactor == 1) {
    multFactor = -1;
  } else if (t <= -0.5f && multFactor == -1) {
    multFactor = 1;
  }
}
