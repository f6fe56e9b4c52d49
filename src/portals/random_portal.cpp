/*
 * Runs a course as a chain of segments, where each entry of the player into the trigger moves one
 * step on. sceneCount picks the step: up to RepeatScene a random segment of the pool, then the end
 * segment, and after that only the closing text. A segment step switches the next segment on,
 * moves the portal to its end, writes the progress and starts the segment's own player. Destroying
 * a played segment is also what takes it out of the pool, since DrawSegment passes over destroyed
 * entries.
 */
#include "portals/random_portal.h"

#include "core/game_managrer.h"
#include "core/hub.h"
#include "hud/game_ui.h"
#include "platform/animation/animation.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/ui/text.h"
#include "player/player_movement.h"

namespace {
// Bounds the search, so a pool with nothing left to play ends in -1 instead of an endless loop.
constexpr int kDraws = 100;
// The "END" markers stand this far above the portal's place.
constexpr float kEndMarkerHeight = 18;
// The last portal's trigger, once it leads nowhere.
const Vector3 kSpentTriggerSize{10, 0, 4.022147f};

void SetShown(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* obj = o.Get()) obj->SetActive(on);
}

void PlayClip(const Ref<SceneObject>& o, const std::string& clip) {
  if (Animation* anim = o ? o->GetComponent<Animation>() : nullptr) anim->Play(clip);
}

SceneObject* Child(const SceneObject& segment, std::string_view name) {
  Transform* t = segment.transform.Find(name);
  return t ? t->Owner() : nullptr;
}
}  // namespace

void RandomPortal::Describe(Fields& f) {
  f.Field("RepeatScene", RepeatScene);
  f.Field("WhiteImage", WhiteImage);
  f.Field("PercentageText", PercentageText);
  f.Field("StartScene", StartScene);
  f.Field("EndScene", EndScene);
  f.Field("GameScenes", GameScenes);
  f.Field("currentSceneNum", currentSceneNum);
  f.Field("sceneCount", sceneCount);
  f.Field("gameUI", gameUI);
}

void RandomPortal::OnStart() {
  SetShown(WhiteImage, false);
  SetShown(StartScene, true);
  SetShown(EndScene, false);
  for (const Ref<SceneObject>& s : GameScenes) SetShown(s, false);
  gameUI = Hub::Hud();
  if (RepeatScene < 1) Log::Warning(DebugName() + ": RepeatScene " + std::to_string(RepeatScene) + " is below 1");
}

void RandomPortal::OnUpdate() {
  // Repeated every frame, so another write to the flag lasts no longer than the next update.
  if (GameUI* hud = gameUI.Get()) hud->enableText = false;
}

int RandomPortal::DrawSegment() const {
  const int count = static_cast<int>(GameScenes.size());
  if (count == 0) return -1;
  for (int i = 0; i < kDraws; ++i) {
    const int a = Random::Range(0, count);
    // IsBeingDestroyed catches a segment that is marked for destruction but still referenced.
    // Draws are independent and may repeat: with one playable segment in five, all 100 miss with a
    // chance of 0.8 to the power of 100, which is negligible.
    if (a != currentSceneNum && GameScenes[a] && !GameScenes[a]->IsBeingDestroyed()) return a;
  }
  return -1;
}

void RandomPortal::MovePortalTo(const SceneObject& segment) {
  const SceneObject* end = Child(segment, "END");
  Transform* portal = transform->Parent();
  if (!end || !portal) {
    Log::Warning(DebugName() + ": " + segment.Name() + " has no END marker, or the portal no parent; the portal stays");
    return;
  }
  // Moving the parent carries this trigger and the portal's graphics along together. A marker at
  // height 20 puts the portal at height 2.
  portal->SetPosition(end->transform.Position() - Vector3(0, kEndMarkerHeight, 0));
}

void RandomPortal::ShowProgress(int percent) {
  if (Text* text = PercentageText.Get()) text->text = std::to_string(percent) + "%";
  // A restart records the HUD's figure; without this it would keep the start segment's.
  if (GameUI* hud = gameUI.Get()) hud->percentage = static_cast<float>(percent);
}

void RandomPortal::StartSegment(const SceneObject& segment) {
  const SceneObject* body = Child(segment, "Player");
  if (PlayerMovement* movement = body ? body->GetComponent<PlayerMovement>() : nullptr) {
    movement->GameStarted = true;
  } else {
    Log::Warning(DebugName() + ": " + segment.Name() + " has no Player with a PlayerMovement to start");
  }
  if (GameManagrer* gm = Hub::GameManager()) gm->GameStart();
  PlayClip(WhiteImage, "WhiteFadeOut");
}

void RandomPortal::OnTriggerEnter(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  sceneCount += 1;
  SetShown(WhiteImage, true);
  PlayClip(WhiteImage, "WhiteFadeIn");
  // Integer division: RepeatScene 4 gives 100 / 6 = 16, so the first four entries show 16, 32, 48
  // and 64 percent and the end segment 80. The steps don't add up to 100, which is why the last
  // branch writes that text outright.
  const int step = 100 / (RepeatScene + 2);

  if (sceneCount <= RepeatScene) {
    const int a = DrawSegment();
    if (a < 0) {
      Log::Warning("Haven't found suitable scene to load after 100 random numbers!");
      return;
    }
    // Must be looked up before currentSceneNum is overwritten, as that index is the only link to
    // the segment just played.
    SceneObject* played = currentSceneNum < 0 ? StartScene.Get() : GameScenes[currentSceneNum].Get();
    if (played) Destroy(played);
    currentSceneNum = a;
    SceneObject& next = *GameScenes[a].Get();
    next.SetActive(true);
    MovePortalTo(next);
    // The marker has served its purpose once the portal has been placed, so it is hidden only
    // after MovePortalTo.
    if (SceneObject* end = Child(next, "END")) end->SetActive(false);
    ShowProgress(step * sceneCount);
    StartSegment(next);
  } else if (sceneCount == RepeatScene + 1) {
    if (currentSceneNum >= 0 && GameScenes[currentSceneNum]) Destroy(GameScenes[currentSceneNum].Get());
    SceneObject* end = EndScene.Get();
    if (!end) {
      Log::Warning(DebugName() + ": no end segment to switch to");
      return;
    }
    end->SetActive(true);
    ShowProgress((RepeatScene + 1) * step);
    MovePortalTo(*end);
    // Only the graphics go; the trigger stays active so that one more entry can reach the last
    // branch.
    if (Transform* portal = transform->Parent()) {
      if (Transform* gfx = portal->Find("GFX")) gfx->Owner()->SetActive(false);
    }
    if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetSize(kSpentTriggerSize);
    StartSegment(*end);
  } else {
    // Only the text: the run is not won until the end segment's end line.
    if (Text* text = PercentageText.Get()) text->text = "100%";
    // No StartSegment runs in this branch to fade the flash out, so the image shown at the top is
    // switched off directly.
    SetShown(WhiteImage, false);
  }
}
