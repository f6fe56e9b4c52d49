#pragma once
// The banner of an adverts service: where it goes and whether it shows. The widget layer reads this
// state to draw the house banner.
#include <string>

enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

// Name of a position ("BottomCenter"), for log lines.
const char* BannerPositionName(BannerPosition position);

class AdvertBanner {
 public:
  virtual ~AdvertBanner() = default;
  // Where the banner is anchored on screen.
  virtual void SetPosition(BannerPosition position) { position_ = position; }
  // Shows the banner of a placement.
  virtual void Show(const std::string& placement) {
    showing_ = true;
    placement_ = placement;
  }
  // Hides the banner.
  virtual void Hide() { showing_ = false; }

  // Whether a banner is up.
  bool IsShowing() const { return showing_; }
  // Placement of the banner that is up (or was last).
  const std::string& Placement() const { return placement_; }
  // Where it is anchored.
  BannerPosition Position() const { return position_; }

 protected:
  bool showing_ = false;
  std::string placement_;
  BannerPosition position_ = BannerPosition::BottomCenter;
};
