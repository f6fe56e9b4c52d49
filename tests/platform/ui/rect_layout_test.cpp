// Anchored rectangles on a 1920 x 1080 reference canvas at two screen sizes.
#include <cmath>

#include "ui_fixture.h"

TEST_F(UiTest, AnchoredRectsAtTwoScreenSizes) {
  canvas->referenceResolution = {1920, 1080};
  canvas->matchWidthOrHeight = 0.5f;
  // A bar stretched along the top with 20-unit margins, 100 tall.
  SceneObject* bar = world.scene().CreateObject("Bar", &canvasObj->transform);
  auto* rt = bar->AddComponent<RectTransform>();
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 1};
  rt->anchoredPosition = {0, -20};
  rt->sizeDelta = {-40, 100};
  // A 200 x 50 button in the bar's bottom-right corner, 10 units in, scaled up 2x about its pivot.
  SceneObject* btn = world.scene().CreateObject("Button", &bar->transform);
  auto* brt = btn->AddComponent<RectTransform>();
  brt->anchorMin = brt->anchorMax = {1, 0};
  brt->pivot = {1, 0};
  brt->anchoredPosition = {-10, 10};
  brt->sizeDelta = {200, 50};

  struct Case {
    Vector2 screen;
    float scale;
    Rect bar, button;
  };
  const Case cases[] = {
      // Same aspect, half size: everything halves.
      {{960, 540}, 0.5f, {10, 480, 940, 50}, {845, 485, 100, 25}},
      // 4:3 screen blending width and height: scale sqrt(1024/1920 * 768/1080).
      {{1024, 768}, std::sqrt(1024.0f / 1920 * 768.0f / 1080), {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(canvas->ScaleFactorFor(c.screen), c.scale, 1e-5f);
    const float k = c.scale;
    const Vector2 units = c.screen / k;
    const Rect b = rt->ScreenRect(c.screen);
    const Rect expectBar = c.bar.width > 0 ? c.bar : Rect{20 * k, (units.y - 120) * k, (units.x - 40) * k, 100 * k};
    EXPECT_NEAR(b.x, expectBar.x, 1e-3f);
    EXPECT_NEAR(b.y, expectBar.y, 1e-3f);
    EXPECT_NEAR(b.width, expectBar.width, 1e-3f);
    EXPECT_NEAR(b.height, expectBar.height, 1e-3f);
    const Rect r = brt->ScreenRect(c.screen);
    const Rect expectBtn =
        c.button.width > 0 ? c.button : Rect{expectBar.XMax() - 210 * k, expectBar.y + 10 * k, 200 * k, 50 * k};
    EXPECT_NEAR(r.x, expectBtn.x, 1e-3f);
    EXPECT_NEAR(r.y, expectBtn.y, 1e-3f);
    EXPECT_NEAR(r.width, expectBtn.width, 1e-3f);
  }
  // Scale doubles the button about its pivot (the bottom-right corner).
  btn->transform.SetLocalScale({2, 2, 1});
  const Rect r = brt->ScreenRect({960, 540});
  EXPECT_NEAR(r.x, 745, 1e-3f);
  EXPECT_NEAR(r.y, 485, 1e-3f);
  EXPECT_NEAR(r.width, 200, 1e-3f);
  EXPECT_NEAR(r.height, 50, 1e-3f);
}
