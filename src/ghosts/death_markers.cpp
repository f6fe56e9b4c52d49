/*
 * OnStart loads the scene's earlier deaths and places a copy of the template at each. When the run
 * is lost, PlayerDied adds the new place and writes the file again. That new mark is not shown
 * now, since copies are made only in OnStart.
 */
#include "ghosts/death_markers.h"

#include "core/level_slots.h"
#include "core/player_lookup.h"
#include "core/pref_keys.h"
#include "ghosts/ghost_files.h"
#include "platform/render/mesh_renderer.h"

namespace {
constexpr const char* kWhat = "death-marks file";
}  // namespace

void DeathMarkers::Describe(Fields& f) {
  f.Field("markTemplate", markTemplate);
  f.Field("oldestAlpha", oldestAlpha);
}

void DeathMarkers::OnCreate() { LevelSlots::RunLost.Fill(*this, [this] { PlayerDied(); }); }

void DeathMarkers::OnDestroy() { LevelSlots::RunLost.Clear(*this); }

void DeathMarkers::OnStart() {
  if (const Transform* player = PlayerLookup::ByAncestry(*transform)) startHeight_ = player->Position().y;
  const std::string scene = SceneManager::ActiveSceneName();
  // PlayerDied builds the file name from this field.
  marks_.scene = scene;
  GhostFiles::Load(scene, ".deaths", kWhat, DecodeDeathMarks, marks_);
  // Comes after the load: with the switch off nothing is shown, yet deaths are still added to the
  // stored marks.
  if (PrefKeys::GhostEnabled.Get(1) != 1 || !markTemplate) return;
  const std::size_t n = marks_.places.size();
  for (std::size_t i = 0; i < n; ++i) {
    SceneObject* mark = Instantiate(markTemplate.Get(), marks_.places[i], Quaternion::Identity());
    if (!mark) continue;
    shown_.emplace_back(mark);
    // Newest full, oldest faint, in between by age.
    const float age = n > 1 ? static_cast<float>(n - 1 - i) / static_cast<float>(n - 1) : 0.0f;
    if (auto* r = mark->GetComponentInChildren<MeshRenderer>()) {
      if (auto m = r->GetMaterial()) {
        Color c = m->MainColor();
        // With three marks and oldestAlpha 0.2, ages 1, 0.5 and 0 scale alpha by 0.2, 0.6 and 1. A
        // single mark has age 0 and keeps its full alpha.
        c.a *= 1.0f - age * (1.0f - oldestAlpha);
        m->SetMainColor(c);
      }
    }
  }
}

void DeathMarkers::PlayerDied() {
  // Records one death at most in this component's lifetime, even if the slot is called again.
  if (counted_) return;
  counted_ = true;
  const Transform* player = PlayerLookup::ByAncestry(*transform);
  if (!player) return;
  // A fall is marked where it left the course, at the height the run started from, not under it.
  Vector3 place = player->Position();
  // Without a start height, because no player was found at the start, the place is kept as it is.
  if (startHeight_ && place.y < *startHeight_) place.y = *startHeight_;
  AddDeathMark(marks_, place);
  GhostFiles::Write(GhostFiles::For(marks_.scene, ".deaths"), EncodeDeathMarks(marks_), kWhat);
}
