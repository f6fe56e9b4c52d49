#pragma once
// F12 (or a pad's share button): a PNG of the last frame in the player's pictures folder,
// "$XDG_PICTURES_DIR/Runcube/" or "~/Pictures/Runcube/", and a line on screen that says where.
#include <filesystem>
#include <string>

#include "platform/core/core.h"

class RenderService;

namespace Screenshots {
// The folder screenshots go to: "Runcube" in $XDG_PICTURES_DIR when that is an absolute path, else
// in $HOME/Pictures; empty when neither is known.
std::filesystem::path Folder();
// Writes the last frame as a new file "runcube-<date>-<time>[-n].png" in `folder` (made when
// missing). The folder is only written into: a "Runcube" that is a link, or a name that already
// stands there as a file or a link, is never followed or replaced. False with `error` when it
// cannot.
bool Save(RenderService& render, const std::filesystem::path& folder, std::filesystem::path& saved, std::string& error);

// Shows "<screenshot saved> <file>" at the top of the screen in the active scene for a few seconds.
class Notice {
 public:
  void Show(const std::string& text);
  // Takes the line away once its time is up (real time).
  void Update(double realTime);

 private:
  Ref<SceneObject> shown_;
  double until_ = 0;
};
}  // namespace Screenshots
