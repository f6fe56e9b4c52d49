/*
 * Reads the stored best once at start to place the mark, then moves the fill's right anchor every
 * frame to follow the HUD's percentage.
 */
#include "hud/progress_bar.h"

#include "core/hub.h"
#include "core/pref_keys.h"
#include "hud/game_ui.h"
#include "platform/ui/rect_transform.h"

void ProgressBar::Describe(Fields& f) {
  f.Field("fill", fill);
  f.Field("bestMark", bestMark);
}

void ProgressBar::OnStart() {
  best_ = Mathf::Clamp(PrefKeys::Progress(SceneManager::ActiveSceneName()).Get(0), 0, 100);
  if (!bestMark) return;
  // A best of 40 gives x = 0.4; setting both anchors to it pins the mark to that point.
  const float x = best_ / 100.0f;
  bestMark->anchorMin = Vector2(x, bestMark->anchorMin.y);
  bestMark->anchorMax = Vector2(x, bestMark->anchorMax.y);
  bestMark->gameObject->SetActive(best_ > 0);
}

void ProgressBar::OnUpdate() {
  const GameUI* hud = Hub::Hud();
  if (!hud || !fill) return;
  const float x = Mathf::Clamp01(hud->percentage / 100.0f);
  fill->anchorMax = Vector2(x, fill->anchorMax.y);
}
