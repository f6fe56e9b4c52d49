/*
 * Builds the widgets of the house advert and its banner and brings them in line with the service
 * on each Sync. Each part has its own root canvas, built when first due, then switched on or off
 * instead of being destroyed. The Refs become empty when a scene takes its objects away, and that
 * is what makes the next Sync build them again in the new scene. The service owns the state; apart
 * from the skip button's call to Skip, data flows only from it to the widgets.
 */
#include "platform/ads/house_advert_panel.h"

#include <cmath>

#include "platform/ads/advertisement.h"
#include "platform/ads/local_advert_service.h"
#include "platform/core/core.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {
// Above every canvas of the game.
constexpr int kSortingOrder = 1000;
// Panel and banner share these colours: kInk is for words on gold or paper fills, kPaper and
// kMuted for words on the dark ones.
constexpr Color kBackdrop{0.055f, 0.07f, 0.125f, 1};
constexpr Color kCard{0.106f, 0.129f, 0.204f, 1};
constexpr Color kGold{0.949f, 0.663f, 0.231f, 1};
constexpr Color kInk{0.078f, 0.094f, 0.149f, 1};
constexpr Color kPaper{0.957f, 0.965f, 0.984f, 1};
constexpr Color kMuted{0.604f, 0.639f, 0.722f, 1};

// Replaces each {s} with the seconds rounded up, so 2.3 in "Reward in {s}" gives "Reward in 3".
// The small subtraction keeps a float a hair above a whole number from showing one too many:
// 3.00005 gives 3, not 4. The search resumes after the inserted digits.
std::string WithSeconds(std::string text, float seconds) {
  const std::string n = std::to_string(static_cast<int>(std::ceil(seconds - 1e-4f)));
  for (std::size_t at = text.find("{s}"); at != std::string::npos; at = text.find("{s}", at + n.size()))
    text.replace(at, 3, n);
  return text;
}

// Anchor and pivot are the same point, so pos is the offset between matching points of the object
// and its parent. With {1, 1} and {-40, -40}, the top right corner sits 40 units in from the
// parent's top right corner.
RectTransform* Place(SceneObject* obj, Vector2 anchor, Vector2 pos, Vector2 size) {
  auto* r = obj->AddComponent<RectTransform>();
  r->anchorMin = r->anchorMax = r->pivot = anchor;
  r->anchoredPosition = pos;
  r->sizeDelta = size;
  return r;
}

// Anchors at opposite corners with no extra size make the object exactly as large as its parent.
void Fill(SceneObject* obj) {
  auto* r = obj->AddComponent<RectTransform>();
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 1};
  r->sizeDelta = {0, 0};
}

// With blocks false the image is only decoration and lets the pointer through to what lies behind
// it.
Image* Paint(SceneObject* obj, Color c, bool blocks) {
  auto* i = obj->AddComponent<Image>();
  i->color = c;
  i->raycastTarget = blocks;
  return i;
}

Text* Write(SceneObject* obj, const std::string& words, int size, Color c, TextAnchor align = TextAnchor::MiddleCenter) {
  auto* t = obj->AddComponent<Text>();
  t->text = words;
  t->fontSize = size;
  t->color = c;
  t->alignment = align;
  return t;
}

// Positions and sizes in this file are in units of the 1920 by 1080 reference layout, not in
// screen pixels.
SceneObject* MakeCanvas(Scene& scene, const char* name) {
  SceneObject* root = scene.CreateObject(name);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->referenceResolution = {1920, 1080};
  canvas->matchWidthOrHeight = 0.5f;
  canvas->sortingOrder = kSortingOrder;
  Fill(root);
  return root;
}

// Fractions of the parent, with y growing upwards: 0 is the left or bottom edge, 1 the right or
// top. A value outside the enum falls back to the bottom centre, the banner's default.
Vector2 BannerAnchor(BannerPosition p) {
  switch (p) {
    case BannerPosition::TopLeft: return {0, 1};
    case BannerPosition::TopCenter: return {0.5f, 1};
    case BannerPosition::TopRight: return {1, 1};
    case BannerPosition::BottomLeft: return {0, 0};
    case BannerPosition::BottomCenter: return {0.5f, 0};
    case BannerPosition::BottomRight: return {1, 0};
    case BannerPosition::Center: return {0.5f, 0.5f};
  }
  return {0.5f, 0};
}
}  // namespace

void HouseAdvertPanel::Sync(LocalAdvertService& service) {
  Engine* engine = Engine::Current();
  Scene* scene = engine ? engine->ActiveScene() : nullptr;
  // Without an active scene there is nowhere to put widgets; the state stays in the service and a
  // later Sync picks it up.
  if (!scene) return;
  SyncPanel(*scene, service);
  SyncBanner(*scene, service.Banner());
}

void HouseAdvertPanel::SyncPanel(Scene& scene, LocalAdvertService& service) {
  if (!service.IsShowing()) {
    // Hiding keeps the objects, so the next advert in this scene reuses them.
    if (panel_) panel_->SetActive(false);
    return;
  }
  // BuildPanel must set panel_, as the next line uses it unchecked. The countdown starts empty and
  // gets its words below, in the same Sync.
  if (!panel_) BuildPanel(scene, service);
  panel_->SetActive(true);
  if (Text* t = countdown_.Get()) t->text = WithSeconds(texts_.rewardIn, service.SecondsLeft());
  const bool canSkip = service.CanSkip();
  if (Button* b = skipButton_.Get()) b->interactable = canSkip;
  if (Text* t = skipCaption_.Get()) t->text = canSkip ? texts_.skip : WithSeconds(texts_.skipIn, service.SecondsUntilSkippable());
}

void HouseAdvertPanel::BuildPanel(Scene& scene, LocalAdvertService& /*service*/) {
  SceneObject* root = MakeCanvas(scene, kPanelName);
  // The backdrop takes every pointer, so nothing of the game beneath can be pressed.
  SceneObject* backdrop = scene.CreateObject("Backdrop", &root->transform);
  Fill(backdrop);
  Paint(backdrop, kBackdrop, true);

  SceneObject* card = scene.CreateObject("Card", &root->transform);
  Place(card, {0.5f, 0.5f}, {0, 40}, {960, 520});
  // Only the backdrop and the skip button take pointers; the card and its children are painted
  // over the backdrop without blocking.
  Paint(card, kCard, false);
  SceneObject* cube = scene.CreateObject("Cube", &card->transform);
  Place(cube, {0.5f, 1}, {0, -150}, {120, 120});
  Paint(cube, kGold, false);
  SceneObject* title = scene.CreateObject("Title", &card->transform);
  Place(title, {0.5f, 0.5f}, {0, -30}, {900, 120});
  Write(title, texts_.title, 96, kPaper);
  SceneObject* body = scene.CreateObject("Body", &card->transform);
  Place(body, {0.5f, 0}, {0, 70}, {880, 140});
  Write(body, texts_.body, 36, kMuted);

  SceneObject* badge = scene.CreateObject("Badge", &root->transform);
  Place(badge, {0, 1}, {40, -40}, {200, 56});
  Paint(badge, kGold, false);
  SceneObject* badgeText = scene.CreateObject("Text", &badge->transform);
  Fill(badgeText);
  Write(badgeText, texts_.badge, 30, kInk);

  SceneObject* countdown = scene.CreateObject("Countdown", &root->transform);
  Place(countdown, {1, 1}, {-40, -40}, {400, 56});
  countdown_ = Write(countdown, "", 32, kPaper, TextAnchor::MiddleRight);

  SceneObject* skip = scene.CreateObject("SkipButton", &root->transform);
  Place(skip, {1, 0}, {-40, 40}, {320, 96});
  // The image has to take the pointer here, or the press would go to the backdrop instead of the
  // button.
  Paint(skip, kPaper, true);
  auto* button = skip->AddComponent<Button>();
  button->highlightedColor = kGold;
  // The service that is installed when the button is pressed, not the one that built it.
  button->onClick.AddListener([] {
    // The cast gives null for another kind of service, and the press then does nothing. Skip
    // checks the time itself, so the button's interactable flag is not the only guard.
    if (auto* local = dynamic_cast<LocalAdvertService*>(&Advertisement::Service())) local->Skip();
  });
  skipButton_ = button;
  SceneObject* caption = scene.CreateObject("Text", &skip->transform);
  Fill(caption);
  skipCaption_ = Write(caption, texts_.skip, 36, kInk);
  panel_ = root;
}

void HouseAdvertPanel::SyncBanner(Scene& scene, const AdvertBanner& banner) {
  if (!banner.IsShowing()) {
    if (banner_) banner_->SetActive(false);
    return;
  }
  if (!banner_) BuildBanner(scene);
  banner_->SetActive(true);
  // Set on each Sync, so a SetPosition call while the banner is up moves it. The offset stays
  // zero, which keeps the strip flush with the chosen edge.
  if (RectTransform* r = bannerRect_.Get()) r->anchorMin = r->anchorMax = r->pivot = BannerAnchor(banner.Position());
}

void HouseAdvertPanel::BuildBanner(Scene& scene) {
  SceneObject* root = MakeCanvas(scene, kBannerName);
  SceneObject* strip = scene.CreateObject("Strip", &root->transform);
  // Thin enough to leave the buttons of a page's bottom edge free.
  bannerRect_ = Place(strip, {0.5f, 0}, {0, 0}, {960, 56});
  Paint(strip, kCard, true);
  SceneObject* badge = scene.CreateObject("Badge", &strip->transform);
  Place(badge, {0, 0.5f}, {12, 0}, {120, 40});
  Paint(badge, kGold, false);
  SceneObject* badgeText = scene.CreateObject("Text", &badge->transform);
  Fill(badgeText);
  Write(badgeText, texts_.badge, 24, kInk);
  SceneObject* words = scene.CreateObject("Text", &strip->transform);
  // Shifted right to clear the badge: in the 960 wide strip the badge covers 12 to 132 and these
  // words 150 to 950.
  Place(words, {0.5f, 0.5f}, {70, 0}, {800, 50});
  Write(words, texts_.banner, 26, kPaper);
  banner_ = root;
}
