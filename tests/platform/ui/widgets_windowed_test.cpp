// Widgets painted through ImGui in a real window (under Xvfb): English, Chinese and Japanese
// texts must come out as glyphs.
#include "support/windowed.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/render/render_service.h"
#include "platform/render/texture.h"
#include "ui_fixture.h"

namespace {
// Pixels of a screen rectangle (bottom-left origin) that differ clearly from the background.
std::vector<bool> InkMask(const Texture2D& img, int x0, int y0, int w, int h, Color background) {
  // Filled row by row from the bottom. Two masks of the same size can therefore be compared entry
  // by entry, whatever part of the image each was taken from.
  std::vector<bool> mask;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      const Color c = img.GetPixel(x, y);
      // The three channel differences are added and alpha is ignored. Against the test's
      // background of (0.1, 0.1, 0.15) a pure red pixel gives 0.9 + 0.1 + 0.15 = 1.15 and counts,
      // while a faint edge pixel that stays within 0.6 does not.
      mask.push_back(std::abs(c.r - background.r) + std::abs(c.g - background.g) + std::abs(c.b - background.b) > 0.6f);
    }
  }
  return mask;
}

int Count(const std::vector<bool>& m) { return static_cast<int>(std::count(m.begin(), m.end(), true)); }
}  // namespace

TEST_F(UiTest, WindowedCanvasDrawsLatinChineseAndJapanese) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  IgnoreDriverLeaks();
  RenderConfig config;
  config.vsync = false;
  config.frameCap = 0;
  std::string error;
  std::unique_ptr<RenderService> render = MakeRenderService(config, error);
  if (!render) GTEST_SKIP() << "no window: " << error;
  // Kept for the screenshot, because the next line moves ownership to the engine and leaves the
  // unique_ptr empty.
  RenderService* rs = render.get();
  world.engine().AddService(std::move(render));

  const Color background{0.1f, 0.1f, 0.15f, 1};
  SceneObject* panel = world.scene().CreateObject("Panel", &canvasObj->transform);
  auto* prt = panel->AddComponent<RectTransform>();
  // Stretched over the whole canvas, so that every pixel without a widget on it has a known colour
  // to compare with.
  prt->anchorMin = {0, 0};
  prt->anchorMax = {1, 1};
  prt->sizeDelta = {0, 0};
  panel->AddComponent<Image>()->color = background;
  struct Line {
    const char* name;
    const char* text;
    float y;
  };
  const Line lines[] = {{"English", "Runcube <color=red>widgets</color> 123", 600},
                        {"Chinese", "中文测试", 450},
                        {"Japanese", "日本語テスト", 300}};
  for (const Line& l : lines) {
    SceneObject* o = world.scene().CreateObject(l.name, &canvasObj->transform);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    // With the pivot at the left edge and half height, anchoredPosition is where the line starts
    // and its vertical middle. The pixel bands sampled further down rely on this.
    rt->pivot = {0, 0.5f};
    rt->anchoredPosition = {100, l.y};
    rt->sizeDelta = {1000, 90};
    auto* t = o->AddComponent<Text>();
    t->text = l.text;
    t->fontSize = 72;
    t->alignment = TextAnchor::MiddleLeft;
  }
  SceneObject* button = Widget("Button", 1000, 120, 300, 80);
  button->GetComponent<Image>()->color = {0.9f, 0.6f, 0.1f, 1};
  button->AddComponent<Button>();

  world.Step(3);
  const auto png = std::filesystem::path(RUNCUBE_BINARY_DIR) / "ui_windowed.png";
  ASSERT_TRUE(rs->Screenshot(png)) << world.log().Dump();
  std::ifstream in(png, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::shared_ptr<Texture2D> img = Texture2D::FromPng(bytes.data(), bytes.size());
  ASSERT_TRUE(img);
  // The sample positions below are canvas units used as pixels, which holds only while the image
  // has this width.
  ASSERT_EQ(img->Width(), 1280);

  const Color corner = img->GetPixel(20, 20);
  EXPECT_NEAR(corner.r, background.r, 0.01f) << "the panel covers the screen";
  EXPECT_NEAR(corner.b, background.b, 0.01f);
  const Color orange = img->GetPixel(1000, 120);
  EXPECT_NEAR(orange.r, 0.9f, 0.02f);
  EXPECT_NEAR(orange.g, 0.6f, 0.02f);
  // The first four characters of each CJK line, 72 pixels per em from x = 100.
  const auto zh = InkMask(*img, 100, 414, 288, 72, background);
  const auto ja = InkMask(*img, 100, 264, 288, 72, background);
  const auto en = InkMask(*img, 100, 564, 288, 72, background);
  // Each mask has 288 * 72 = 20736 entries, so these minimums ask for clearly visible strokes
  // without depending on exact glyph shapes.
  EXPECT_GT(Count(en), 500);
  EXPECT_GT(Count(zh), 1500);
  EXPECT_GT(Count(ja), 1500);
  // Missing glyphs would all be the same box; real ones differ from line to line.
  int differing = 0;
  // Both masks have the same size, so the index is valid in each, and every unequal pair adds 1.
  for (std::size_t i = 0; i < zh.size(); ++i) differing += zh[i] != ja[i];
  EXPECT_GT(differing, 1000);
}
