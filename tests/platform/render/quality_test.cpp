// The drawing quality: the command line beats the stored choice, which beats detection; software
// renderers are detected as low.
#include "support/windowed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/log/log.h"
#include "platform/render/render_service.h"

namespace {
using Q = RenderQuality;

TEST(RenderQualityTest, OptionBeatsStoredBeatsDetected) {
  struct Case {
    // An empty optional means that source made no choice. In the last row the option Low wins even
    // though the stored and detected values are both High.
    std::optional<Q> option, stored;
    Q detected, expected;
  } cases[] = {
      {{}, {}, Q::Low, Q::Low},          {{}, {}, Q::High, Q::High},       {{}, Q::High, Q::Low, Q::High},
      {{}, Q::Low, Q::High, Q::Low},     {Q::High, Q::Low, Q::Low, Q::High}, {Q::Low, Q::High, Q::High, Q::Low},
  };
  for (const Case& c : cases) {
    RenderConfig config;
    config.quality = c.option;
    config.storedQuality = c.stored;
    EXPECT_EQ(ChooseQuality(config, c.detected), c.expected);
  }
  // The decision rests on the renderer's name alone, which may carry version details after it.
  EXPECT_TRUE(IsSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(IsSoftwareRenderer("softpipe"));
  EXPECT_FALSE(IsSoftwareRenderer("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
}

// A real window: what the GL renderer is decides, unless the option says otherwise.
TEST(RenderQualityTest, WindowedSoftwareRendererDrawsLowUnlessAskedForHigh) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  IgnoreDriverLeaks();
  for (bool asked : {false, true}) {
    RenderConfig config;
    config.width = 320;
    config.height = 180;
    config.vsync = false;
    if (asked) {
      config.quality = Q::High;
      // A stored Low is set against the option, so a High result shows that the option wins over
      // it in a real service too.
      config.storedQuality = Q::Low;
    }
    // Has to exist before the service is made, because the renderer's name is read from what gets
    // logged during creation.
    LogCapture log;
    std::string error;
    auto service = MakeRenderService(config, error);
    ASSERT_NE(service, nullptr) << error;
    const bool software = log.Contains(LogLevel::Info, "llvmpipe") || log.Contains(LogLevel::Info, "softpipe");
    // The machine decides which result is right: without the option, a hardware renderer expects
    // High and llvmpipe or softpipe Low.
    const Q expected = asked || !software ? Q::High : Q::Low;
    EXPECT_EQ(service->Quality(), expected) << log.Dump();
    const char* why = asked ? "high quality (asked for)" : software ? "low quality (software renderer)" : "high quality";
    EXPECT_TRUE(log.Contains(LogLevel::Info, why)) << log.Dump();
  }
}
}  // namespace
