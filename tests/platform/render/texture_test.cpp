// PNG textures by resource path: what is a PNG loads, anything else stays an empty texture.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/prefs/temp_dir.h"
#include "platform/render/texture.h"
#include "platform/resources/resources.h"
#include "support/test_world.h"

namespace {
namespace fs = std::filesystem;

std::string Le(std::uint32_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}

// A 2 x 2 24-bit BMP, which stb would decode just as well as a PNG.
std::string Bmp() {
  std::string pixels(16, '\x7f');  // two rows of 2 pixels, each row padded to 8 bytes
  return "BM" + Le(54 + 16, 4) + Le(0, 4) + Le(54, 4) + Le(40, 4) + Le(2, 4) + Le(2, 4) + Le(1, 2) + Le(24, 2) +
         Le(0, 4) + Le(16, 4) + Le(2835, 4) + Le(2835, 4) + Le(0, 4) + Le(0, 4) + pixels;
}

std::string Png(int w, int h) {
  std::string out;
  std::string rgba(static_cast<std::size_t>(w) * h * 4, '\xc0');
  stbi_write_png_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
                         &out, w, h, 4, rgba.data(), w * 4);
  return out;
}

// A data root of its own.
class TextureTest : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, const std::string& bytes) {
    fs::create_directories(root.path / "Textures");
    fs::path p = root.path / "Textures" / (name + ".png");
    WriteAll(p, bytes);
    return p;
  }
  TempDir root;
  TestWorld world{root.path};
};

TEST_F(TextureTest, APngLoadsAndAnythingElseStaysEmptyWithAnError) {
  const std::string png = Png(3, 2);
  Write("Good", png);
  auto good = Texture2D::Load("Textures/Good");
  ASSERT_NE(good, nullptr) << world.log().Dump();
  EXPECT_EQ(good->Width(), 3);
  EXPECT_EQ(good->Height(), 2);

  const struct {
    const char* name;
    std::string bytes;
    // Found by fuzzing: a hundred bytes that claim a 2 GiB image.
  } bad[] = {{"Bitmap", Bmp()},
             {"Text", "just some words"},
             {"Cut", png.substr(0, png.size() / 2)},
             {"Huge", *Resources::ReadFileText(fs::path(RUNCUBE_SOURCE_DIR) / "fuzz/corpus/png/huge-dimensions.png")}};
  for (const auto& c : bad) {
    fs::path file = Write(c.name, c.bytes);
    LogCapture log;
    auto t = Texture2D::Load(std::string("Textures/") + c.name);
    ASSERT_NE(t, nullptr) << c.name << ": the game goes on with an empty texture";
    EXPECT_EQ(t->Width(), 1) << c.name;
    EXPECT_EQ(t->Height(), 1) << c.name;
    EXPECT_EQ(t->GetPixel(0, 0), Color::Clear()) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string())) << c.name << "\n" << log.Dump();
  }
  const std::string bmp = Bmp();
  EXPECT_EQ(Texture2D::FromPng(reinterpret_cast<const std::uint8_t*>(bmp.data()), bmp.size()), nullptr);
  EXPECT_EQ(Texture2D::Load("Textures/Missing"), nullptr);
}
}  // namespace
