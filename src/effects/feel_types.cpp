/*
 * Puts the effects components and their HUD companions into the shared registry under their class
 * names. RegisterGameTypes calls this before its own list. A new type needs its header above and a
 * line in its folder's group below.
 */
#include "effects/feel_types.h"

#include "platform/core/component_registry.h"

#include "effects/death_feedback.h"
#include "effects/finish_celebration.h"
#include "effects/fov_kick.h"
#include "effects/speed_trail.h"
#include "effects/wall_dust.h"
#include "hud/panel_slide_in.h"
#include "hud/progress_bar.h"
#include "hud/restart_key.h"

// One line per type, sorted within its folder.
void RegisterFeelTypes() {
  ComponentRegistry& r = ComponentRegistry::Instance();
  // effects
  r.Register<DeathFeedback>("DeathFeedback");
  r.Register<FinishCelebration>("FinishCelebration");
  r.Register<FovKick>("FovKick");
  r.Register<SpeedTrail>("SpeedTrail");
  r.Register<WallDust>("WallDust");
  // hud
  r.Register<PanelSlideIn>("PanelSlideIn");
  r.Register<ProgressBar>("ProgressBar");
  r.Register<RestartKey>("RestartKey");
}
