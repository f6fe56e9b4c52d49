#include "effects/feel_types.h"

#include "effects/death_feedback.h"
#include "effects/finish_celebration.h"
#include "hud/panel_slide_in.h"
#include "hud/progress_bar.h"
#include "hud/restart_key.h"
#include "platform/core/component_registry.h"

// One line per type, sorted within its folder.
void RegisterFeelTypes() {
  ComponentRegistry& r = ComponentRegistry::Instance();
  // effects
  r.Register<DeathFeedback>("DeathFeedback");
  r.Register<FinishCelebration>("FinishCelebration");
  // hud
  r.Register<PanelSlideIn>("PanelSlideIn");
  r.Register<ProgressBar>("ProgressBar");
  r.Register<RestartKey>("RestartKey");
}
