/*
 * Turns the viewer's input into a playback pace, a camera orbit and a status bar for a watched
 * run. Poll reads the events, Handle changes the state they stand for, and Poll then answers how
 * many game frames are due; the caller runs and counts them. Around each draw, ApplyCamera saves
 * the game's camera pose before any orbit replaces it. RestoreCamera must follow before the next
 * game frame, or the game would run on with the viewer's pose.
 */
#include "app/watch_mode.h"

#include <algorithm>
#include <cmath>

#include "core/hub.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {
constexpr float kDegreesPerPixel = 0.3f;
// Added once per Poll at full stick and not scaled by time, so the turning speed follows the rate
// of passes.
constexpr float kPadDegreesPerFrame = 2.5f;
// At most this many game frames are caught up in one pass, so a slow machine drops speed, not
// frames.
constexpr int kMaxFramesPerPass = 8;

SceneObject* Widget(Scene& scene, const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                    Vector2 pivot, Vector2 position, Vector2 size) {
  SceneObject* o = scene.CreateObject(name, parent);
  auto* r = o->AddComponent<RectTransform>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->pivot = pivot;
  r->anchoredPosition = position;
  r->sizeDelta = size;
  return o;
}

Text* Label(Scene& scene, const char* name, Transform* parent, int size, TextAnchor alignment) {
  SceneObject* o = Widget(scene, name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-16, 0});
  auto* t = o->AddComponent<Text>();
  t->fontSize = size;
  t->alignment = alignment;
  t->color = Color::White();
  t->raycastTarget = false;
  return t;
}

Image* Panel(SceneObject* o, Color c) {
  auto* i = o->AddComponent<Image>();
  i->color = c;
  // The game's pointer must not find the viewer's bar: a watched run is the same run.
  i->raycastTarget = false;
  return i;
}

// Does nothing while the button's Ref is empty, as it is before the bar is first built.
void SetLabel(const Ref<SceneObject>& button, const std::string& text) {
  if (!button) return;
  if (Text* t = button->GetComponentInChildren<Text>()) t->text = text;
}

Vector2 ScreenSize() { return {static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight())}; }
}  // namespace

// The match allows for float rounding. 4 gives index 4; a speed not in the table leaves the
// default index 2, which is x1.
WatchControls::WatchControls(std::unique_ptr<InputBackend> viewer, float speed) : viewer_(std::move(viewer)) {
  for (std::size_t i = 0; i < std::size(kSpeeds); ++i)
    if (std::abs(kSpeeds[i] - speed) < 1e-4f) speed_ = static_cast<int>(i);
}

int WatchControls::Poll(double realDt, float dt) {
  events_.clear();
  if (viewer_) viewer_->Poll(polls_++, static_cast<float>(realDt), events_);
  for (const InputEvent& e : events_) Handle(e);
  // Held sticks and zoom keys act here, once per pass and ahead of the pause check, so the orbit
  // also works while the run is paused.
  if (orbiting_) {
    yaw_ += padOrbit_.x * kPadDegreesPerFrame;
    pitch_ = std::clamp(pitch_ + padOrbit_.y * kPadDegreesPerFrame, -5.0f, 85.0f);
    if (zoomIn_) distance_ = std::max(2.0f, distance_ * 0.97f);
    if (zoomOut_) distance_ = std::min(120.0f, distance_ * 1.03f);
  }
  // Dropping the owed time keeps a long pause from being caught up in a burst on resume. The step
  // request is used up here, so several presses between two polls still give one frame.
  if (paused_) {
    owed_ = 0;
    return std::exchange(step_, false) ? 1 : 0;
  }
  // Real time is scaled by the speed and paid out in whole frames; `dt` must be above zero. With
  // 0.05 s owed and a `dt` of 0.02, two frames run and 0.01 s is carried to the next pass.
  owed_ += realDt * Speed();
  const int frames = std::min(kMaxFramesPerPass, static_cast<int>(owed_ / dt));
  // At the cap the rest is forgotten instead of carried. A pass of 0.1 s at x16 owes 1.6 s, about
  // 96 frames at 1/60: 8 run and the debt goes back to 0.
  owed_ = frames == kMaxFramesPerPass ? 0 : owed_ - frames * dt;
  return frames;
}

void WatchControls::Handle(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::Quit: quit_ = true; break;
    case InputEventType::Resize: resizes_.push_back(e); break;
    case InputEventType::KeyDown:
      switch (e.key) {
        case KeyCode::Space: TogglePause(); break;
        case KeyCode::Period: case KeyCode::RightArrow: Step(); break;
        case KeyCode::Minus: case KeyCode::KeypadMinus: case KeyCode::LeftBracket: Slower(); break;
        case KeyCode::Equals: case KeyCode::Plus: case KeyCode::KeypadPlus: case KeyCode::RightBracket: Faster(); break;
        // Zooming also takes the camera over from the game. The flag stays set until a release
        // event; the keyboard and the pad's d-pad share it.
        case KeyCode::UpArrow: zoomIn_ = orbiting_ = true; break;
        case KeyCode::DownArrow: zoomOut_ = orbiting_ = true; break;
        case KeyCode::C: orbiting_ = false; break;
        case KeyCode::Escape: case KeyCode::Q: quit_ = true; break;
        case KeyCode::F12: screenshot_ = true; break;
        default: break;
      }
      break;
    case InputEventType::KeyUp:
      if (e.key == KeyCode::UpArrow) zoomIn_ = false;
      if (e.key == KeyCode::DownArrow) zoomOut_ = false;
      break;
    case InputEventType::MouseDown:
      // Stored before Click, so that a drag starting here measures its first move from the point
      // of the press.
      mouse_ = {e.x, e.y};
      if (e.index == 0) Click(mouse_);
      break;
    case InputEventType::MouseUp: dragging_ = false; break;
    case InputEventType::MouseMove: {
      const Vector2 at{e.x, e.y};
      if (dragging_) {
        orbiting_ = true;
        yaw_ += (at.x - mouse_.x) * kDegreesPerPixel;
        // Dragging 100 pixels turns the view by 30 degrees. The pitch limit stays short of 90,
        // where the camera would look straight down and have no clear heading.
        pitch_ = std::clamp(pitch_ - (at.y - mouse_.y) * kDegreesPerPixel, -5.0f, 85.0f);
      }
      mouse_ = at;
      break;
    }
    case InputEventType::PadButtonDown:
      switch (static_cast<PadButton>(e.index)) {
        case PadButton::A: case PadButton::Start: TogglePause(); break;
        case PadButton::RightShoulder: Step(); break;
        case PadButton::DpadLeft: Slower(); break;
        case PadButton::DpadRight: Faster(); break;
        case PadButton::DpadUp: zoomIn_ = orbiting_ = true; break;
        case PadButton::DpadDown: zoomOut_ = orbiting_ = true; break;
        case PadButton::Y: orbiting_ = false; break;
        case PadButton::B: case PadButton::Back: quit_ = true; break;
        case PadButton::Misc1: screenshot_ = true; break;
        default: break;
      }
      break;
    case InputEventType::PadButtonUp:
      if (static_cast<PadButton>(e.index) == PadButton::DpadUp) zoomIn_ = false;
      if (static_cast<PadButton>(e.index) == PadButton::DpadDown) zoomOut_ = false;
      break;
    case InputEventType::PadAxisMotion: {
      // Dead zone: a resting stick that reports 0.2 counts as 0, so drift does not take the camera
      // from the game.
      const float v = std::abs(e.x) < 0.25f ? 0.0f : e.x;
      if (static_cast<PadAxis>(e.index) == PadAxis::RightX) padOrbit_.x = v;
      if (static_cast<PadAxis>(e.index) == PadAxis::RightY) padOrbit_.y = v;
      if (v != 0) orbiting_ = true;
      break;
    }
    default: break;
  }
}

// The bar's images and labels are no raycast targets, so its buttons are hit-tested here by hand.
// The first one under the pointer acts; a press anywhere else starts an orbit drag.
void WatchControls::Click(Vector2 at) {
  const Vector2 screen = ScreenSize();
  const std::pair<const Ref<SceneObject>*, void (WatchControls::*)()> buttons[] = {
      {&pauseButton_, &WatchControls::TogglePause},
      {&stepButton_, &WatchControls::Step},
      {&slowerButton_, &WatchControls::Slower},
      {&fasterButton_, &WatchControls::Faster},
  };
  for (const auto& [button, action] : buttons) {
    if (*button && ScreenRectOfObject(**button, screen).Contains(at)) {
      (this->*action)();
      return;
    }
  }
  dragging_ = true;
}

// An empty result or the key itself counts as no translation, and the English text is used.
std::string WatchControls::TextOf(const char* key, const char* english) const {
  const std::string shown = Hub::ShownText(key);
  return shown.empty() || shown == key ? english : shown;
}

void WatchControls::UpdateBar() {
  Scene* scene = Engine::Current() ? Engine::Current()->ActiveScene() : nullptr;
  if (!scene) return;
  // The widgets are built only while `bar_` is empty; on other calls just the texts are refreshed.
  if (!bar_) {
    SceneObject* root = scene->CreateObject("WatchControls");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = {1280, 720};
    canvas->sortingOrder = 900;
    root->AddComponent<RectTransform>();
    SceneObject* status = Widget(*scene, "Status", &root->transform, {1, 1}, {1, 1}, {1, 1}, {-12, -60}, {560, 40});
    Panel(status, Color{0, 0, 0, 0.55f});
    status_ = Label(*scene, "StatusText", &status->transform, 20, TextAnchor::MiddleLeft);
    SceneObject* bar = Widget(*scene, "Bar", &root->transform, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 12}, {760, 96});
    Panel(bar, Color{0, 0, 0, 0.55f});
    SceneObject* help = Widget(*scene, "Help", &bar->transform, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 36});
    help_ = Label(*scene, "HelpText", &help->transform, 14, TextAnchor::MiddleCenter);
    // `slots` and `names` run in parallel, so keep both in the same order.
    Ref<SceneObject>* slots[] = {&pauseButton_, &stepButton_, &slowerButton_, &fasterButton_};
    const char* names[] = {"PauseButton", "StepButton", "SlowerButton", "FasterButton"};
    for (int i = 0; i < 4; ++i) {
      // Left edges fall at 16, 200, 384 and 568. With a width of 176 that leaves gaps of 8, and
      // the last button ends at 744, 16 short of the bar's 760.
      SceneObject* b = Widget(*scene, names[i], &bar->transform, {0, 0}, {0, 0}, {0, 0},
                              {16.0f + i * 184.0f, 10}, {176, 46});
      Panel(b, Color{0.22f, 0.4f, 0.75f, 0.95f});
      Label(*scene, "Text", &b->transform, 18, TextAnchor::MiddleCenter);
      *slots[i] = b;
    }
    bar_ = root;
  }
  if (Text* status = status_.Get()) {
    char speed[16];
    std::snprintf(speed, sizeof speed, "x%g", Speed());
    status->text = TextOf("WatchTitle", "Watching a replay") + "   " +
                   (paused_ ? TextOf("WatchPaused", "Paused") : TextOf("WatchPlaying", "Playing")) + "   " +
                   TextOf("WatchSpeed", "Speed") + " " + speed + "   #" + std::to_string(frames_);
  }
  if (Text* help = help_.Get())
    help->text = TextOf("WatchHelp",
                        "Space pause, period step, minus and plus speed, drag to orbit, up and down arrows to zoom, C the game camera");
  SetLabel(pauseButton_, paused_ ? TextOf("WatchPlay", "Play") : TextOf("WatchPause", "Pause"));
  SetLabel(stepButton_, TextOf("WatchStep", "Step"));
  SetLabel(slowerButton_, TextOf("WatchSlower", "Slower"));
  SetLabel(fasterButton_, TextOf("WatchFaster", "Faster"));
}

void WatchControls::ApplyCamera() {
  // Cleared first, so that without a main camera RestoreCamera has nothing to put back.
  applied_ = false;
  Camera* cam = Camera::Main();
  if (!cam) return;
  // With no player in the scene, the orbit keeps the last known target.
  if (const SceneObject* player = SceneObject::FindWithTag("Player")) target_ = player->transform.Position();
  camera_ = cam->transform;
  savedPosition_ = camera_->Position();
  savedRotation_ = camera_->Rotation();
  applied_ = true;
  if (!orbiting_) {
    // Start an orbit from where the game's camera stands.
    const Vector3 off = savedPosition_ - target_;
    // Recomputed at each draw until the viewer takes over, so the orbit begins without a jump. An
    // offset of (0, 3, 4) gives distance 5, yaw 0 and pitch about 36.9 degrees. The minimum of 2
    // also keeps the division below from dividing by zero.
    distance_ = std::max(2.0f, off.Magnitude());
    yaw_ = std::atan2(off.x, off.z) * 57.29578f;
    pitch_ = std::asin(std::clamp(off.y / distance_, -1.0f, 1.0f)) * 57.29578f;
    return;
  }
  // The reverse of the conversion above: distance 5, yaw 0 and pitch 36.9 lead back to (0, 3, 4)
  // from the target.
  const float p = pitch_ / 57.29578f, y = yaw_ / 57.29578f;
  const Vector3 at = target_ + Vector3{std::cos(p) * std::sin(y), std::sin(p), std::cos(p) * std::cos(y)} * distance_;
  camera_->SetPosition(at);
  camera_->LookAt(target_);
}

// Acts once per ApplyCamera. A second call must not write the old pose over one the game has set
// since.
void WatchControls::RestoreCamera() {
  if (applied_ && camera_) camera_->SetPositionAndRotation(savedPosition_, savedRotation_);
  applied_ = false;
}
