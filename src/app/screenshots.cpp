/*
 * Saves the renderer's last frame as a new PNG in the player's pictures folder and puts a short
 * message on screen. Save fetches the image through a temporary folder, then writes it under a
 * name stamped with the local time; failure comes back as false with a text in `error`. A Notice
 * is built in the active scene, and its owner must keep calling Update for it to go away on time.
 */
#include "app/screenshots.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

#include "platform/prefs/atomic_file.h"
#include "platform/render/render_service.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace fs = std::filesystem;

namespace Screenshots {
namespace {
constexpr double kShownSeconds = 3.0;

// Local time to the second, so two shots within one second get the same stamp; Save tells them
// apart with a number.
std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

// The frame as PNG bytes, drawn to a file in a folder of our own first.
bool FramePng(RenderService& render, std::string& bytes, std::string& error) {
  // mkdtemp overwrites the X's in place, so `pattern` must be a writable string and afterwards
  // holds the real folder name.
  std::string pattern = (fs::temp_directory_path() / "runcube-shot-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    error = "cannot make a temporary folder";
    return false;
  }
  const fs::path dir = pattern, file = dir / "frame.png";
  bool ok = render.Screenshot(file);
  if (ok) {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ok = !bytes.empty();
  }
  if (!ok) error = "the frame could not be read";
  std::error_code ec;
  // The error_code form does not throw, so a failed cleanup does not spoil a frame already read.
  fs::remove_all(dir, ec);
  return ok;
}
}  // namespace

fs::path Folder() {
  const char* pictures = std::getenv("XDG_PICTURES_DIR");
  if (pictures && *pictures && fs::path(pictures).is_absolute()) return fs::path(pictures) / "Runcube";
  const char* home = std::getenv("HOME");
  if (home && *home && fs::path(home).is_absolute()) return fs::path(home) / "Pictures" / "Runcube";
  return {};
}

bool Save(RenderService& render, const fs::path& folder, fs::path& saved, std::string& error) {
  if (folder.empty()) {
    error = "there is no pictures folder (set XDG_PICTURES_DIR or HOME)";
    return false;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  // symlink_status does not follow a link, so a link to a folder is refused too. It also
  // overwrites `ec`: what stands at the path decides, not the result of create_directories.
  const fs::file_status st = fs::symlink_status(folder, ec);
  if (ec || st.type() != fs::file_type::directory) {
    error = "'" + folder.string() + "' is not a folder";
    return false;
  }
  std::string png;
  if (!FramePng(render, png, error)) return false;
  const std::string stem = "runcube-" + Stamp();
  // Up to 99 names: the plain stem first, then "-2" to "-99". Only a taken name leads to the next
  // try; another write failure returns at once.
  for (int n = 1; n < 100; ++n) {
    const fs::path file = folder / (stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".png");
    bool existed = false;
    if (WriteNewFileAtomic(file, png, &error, &existed)) {
      saved = file;
      return true;
    }
    if (!existed) return false;
  }
  error = "too many screenshots this second";
  return false;
}

void Notice::Show(const std::string& text) {
  Scene* scene = Engine::Current() ? Engine::Current()->ActiveScene() : nullptr;
  if (!scene) return;
  if (SceneObject* old = shown_.Get()) Destroy(old);
  SceneObject* canvas = scene->CreateObject("ScreenshotNotice");
  auto* c = canvas->AddComponent<Canvas>();
  c->referenceResolution = {1280, 720};
  c->sortingOrder = 1000;
  canvas->AddComponent<RectTransform>();
  SceneObject* band = scene->CreateObject("Band", &canvas->transform);
  auto* rect = band->AddComponent<RectTransform>();
  rect->anchorMin = {0, 1};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 1};
  rect->sizeDelta = {0, 44};
  auto* shade = band->AddComponent<Image>();
  shade->color = Color{0, 0, 0, 0.6f};
  shade->raycastTarget = false;
  SceneObject* line = scene->CreateObject("Text", &band->transform);
  auto* lineRect = line->AddComponent<RectTransform>();
  lineRect->anchorMin = {0, 0};
  lineRect->anchorMax = {1, 1};
  lineRect->sizeDelta = {-24, 0};
  auto* t = line->AddComponent<Text>();
  t->text = text;
  t->fontSize = 20;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = Color::White();
  t->raycastTarget = false;
  shown_ = canvas;
  until_ = Time::RealtimeSinceStartup() + kShownSeconds;
}

void Notice::Update(double realTime) {
  // `realTime` must come from the clock Show uses: a message shown at 10.0 goes at the first call
  // with 13.0 or more.
  if (SceneObject* o = shown_.Get(); o && realTime >= until_) {
    Destroy(o);
    shown_ = nullptr;
  }
}
}  // namespace Screenshots
