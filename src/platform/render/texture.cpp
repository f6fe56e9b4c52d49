/*
 * Loads textures, keeps their CPU pixels and lends out scratch render targets. Asset loads go
 * through Cached, which remembers results weakly, to Texture2D::Load or LoadRenderTexture. PNG
 * bytes must pass the signature, chunk and size checks in FromPng before stb decodes them into
 * RGBA rows stored bottom up. Changes are announced with MarkChanged: SetPixels and a real SetSize
 * call it themselves, while SetPixel leaves it to Apply. Temporary render targets belong to a pool
 * and go back to it through ReleaseTemporary.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include "platform/core/fields.h"
#include "platform/log/log.h"
#include "platform/resources/resources.h"

namespace {
// Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. Clamping first keeps 1.0 at 255.5,
// which truncates to 255 and still fits a byte.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

template <class T, class Load>
std::shared_ptr<T> Cached(const std::string& path, Load load) {
  // Weak entries don't keep a texture alive: once its last owner lets go, lock() fails and the
  // next request loads it again. There is one map per pair of T and Load type.
  static std::map<std::string, std::weak_ptr<T>> cache;
  if (auto it = cache.find(path); it != cache.end())
    if (auto live = it->second.lock()) return live;
  auto made = load(path);
  // A failed load is not remembered, so the next request tries again.
  if (made) cache[path] = made;
  return made;
}

std::shared_ptr<RenderTexture> LoadRenderTexture(const std::string& path) {
  // data/<path>.rendertexture.json: {"width": 512, "height": 512, "depth": 24}
  auto file = Resources::Resolve(path, {".rendertexture.json"});
  if (!file) {
    Log::Error("RenderTexture: no render texture '" + path + "'");
    return nullptr;
  }
  auto text = Resources::ReadFileText(*file);
  if (!text) return nullptr;
  // The false turns exceptions off; bad JSON comes back as a discarded value instead.
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error("RenderTexture: " + file->string() + " is not a JSON object");
    return nullptr;
  }
  // Missing keys fall back to 256 x 256 with depth 24.
  int w = j.value("width", 256), h = j.value("height", 256), d = j.value("depth", 24);
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192) {
    Log::Error("RenderTexture: " + file->string() + " has a bad size");
    // Both sides are reset, even if one was fine: 0 x 512 becomes 256 x 256.
    w = h = 256;
  }
  return std::make_shared<RenderTexture>(w, h, d);
}

void RegisterAssets() {
  AssetTypes::Register<Texture2D>("Texture2D", [](const std::string& p) {
    return Cached<Texture2D>(p, [](const std::string& q) { return Texture2D::Load(q); });
  });
  AssetTypes::Register<RenderTexture>("RenderTexture", [](const std::string& p) {
    return Cached<RenderTexture>(p, LoadRenderTexture);
  });
  // Either kind where any texture will do (material parameters).
  AssetTypes::Register<Texture>("Texture", [](const std::string& p) -> std::shared_ptr<Texture> {
    // A render texture wins over a PNG of the same path. Resolve is silent on a plain miss, so
    // probing for one logs nothing when only the PNG exists.
    if (Resources::Resolve(p, {".rendertexture.json"}))
      return Cached<RenderTexture>(p, LoadRenderTexture);
    return Cached<Texture2D>(p, [](const std::string& q) { return Texture2D::Load(q); });
  });
}
}  // namespace

Texture2D::Texture2D(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  // Widening to size_t before multiplying keeps large sizes from overflowing int. With both sides
  // at least 1, pixels_ is never empty.
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
}

Color Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  // Four bytes per pixel, row 0 at the bottom: in an image 4 wide, (1, 2) starts at byte (2 * 4 +
  // 1) * 4 = 36.
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixels(const std::uint8_t* rgba, bool topRowFirst) {
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  for (int y = 0; y < height_; ++y) {
    // Storage is bottom up, so top-first input is read backwards: with height 3, row 0 takes input
    // row 2. The buffer must hold width * height * 4 bytes, which is not checked here.
    int from = topRowFirst ? height_ - 1 - y : y;
    std::copy(rgba + from * row, rgba + (from + 1) * row, pixels_.begin() + y * row);
  }
  MarkChanged();
}

void Texture2D::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

namespace {
// The largest side a texture may have: more than any GPU we target draws, and 256 MiB of RGBA.
constexpr int kMaxTextureSide = 8192;

// Every chunk after the signature lies inside the file and an IEND ends them. stb sizes its
// buffers from the lengths chunks claim, so a short file claiming a huge chunk is refused here.
bool ChunksFitTheFile(const std::uint8_t* data, std::size_t size) {
  // Starts after the 8-byte signature, which the caller has already checked for. at never exceeds
  // size, so the unsigned subtractions below cannot wrap.
  std::size_t at = 8;
  while (size - at >= 12) {
    // Lengths are big-endian: bytes 0, 0, 1, 2 make 258. They count only the data, not the 12
    // bytes of length, type and checksum around it.
    const std::uint32_t length = (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
                                 (std::uint32_t{data[at + 2]} << 8) | std::uint32_t{data[at + 3]};
    // With size 60 and at 33, at most 60 - 33 - 12 = 15 data bytes fit, so a claim of 16 is
    // refused.
    if (length > size - at - 12) return false;
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
    at += 12 + std::size_t{length};
  }
  return false;
}
}  // namespace

std::shared_ptr<Texture2D> Texture2D::FromPng(const std::uint8_t* data, std::size_t size) {
  // stb would take any image it knows (BMP, GIF, TGA, PSD...); a PNG starts with its signature, and
  // with it stb has no other decoder to try.
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // stb takes the length as an int, hence the INT_MAX limit.
  if (!data || size < sizeof kSignature || size > static_cast<std::size_t>(INT_MAX) ||
      std::memcmp(data, kSignature, sizeof kSignature) != 0)
    return nullptr;
  int w = 0, h = 0, n = 0;
  // A few bytes can claim an image of gigabytes: look at the stated sizes before decoding.
  if (!ChunksFitTheFile(data, size) || !stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &n) || w <= 0 || h <= 0 ||
      w > kMaxTextureSide || h > kMaxTextureSide)
    return nullptr;
  // stb gives the top row first by default, while pixels_ starts at the bottom. The final 4 in the
  // next call asks for RGBA whatever the file holds, so the copy below is exactly w * h * 4 bytes.
  stbi_set_flip_vertically_on_load(1);
  unsigned char* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
  if (!px) return nullptr;
  auto t = std::make_shared<Texture2D>(w, h);
  std::copy(px, px + static_cast<std::size_t>(w) * h * 4, t->pixels_.begin());
  stbi_image_free(px);
  return t;
}

std::shared_ptr<Texture2D> Texture2D::Load(std::string_view resourcePath) {
  auto file = Resources::Resolve(resourcePath, {".png"});
  if (!file) {
    Log::Error("Texture2D: no image '" + std::string(resourcePath) + "'");
    return nullptr;
  }
  auto bytes = Resources::ReadFileText(*file);
  if (!bytes) return nullptr;
  auto t = FromPng(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
  if (t) return t;
  // What refers to it still loads, and draws it as nothing.
  Log::Error("Texture2D: " + file->string() + " is not a PNG image (or is damaged); it stays empty");
  return std::make_shared<Texture2D>(1, 1);
}

std::shared_ptr<Texture2D> Texture2D::White() {
  // Built on the first call and then shared, so writing to it would change it for every user.
  static auto t = [] {
    auto w = std::make_shared<Texture2D>(1, 1);
    w->SetPixel(0, 0, Color::White());
    return w;
  }();
  return t;
}

std::shared_ptr<Texture2D> Texture2D::Black() {
  static auto t = [] {
    auto b = std::make_shared<Texture2D>(1, 1);
    b->SetPixel(0, 0, Color::Black());
    return b;
  }();
  return t;
}

// Depth is either 0 or 24: a request for 16 becomes 24. Clamping keeps samples at an edge from
// wrapping round to the opposite side.
RenderTexture::RenderTexture(int width, int height, int depthBits) : depth_(depthBits > 0 ? 24 : 0) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  wrapMode = TextureWrapMode::Clamp;
}

void RenderTexture::SetSize(int width, int height) {
  // Raised to 1 before comparing, so asking a 1 x 1 target for 0 x 0 counts as no change.
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  MarkChanged();
}

namespace {
// Parallel lists: inUse[i] belongs to items[i]. The unique_ptr keeps handed-out addresses valid
// when the vector grows.
struct TempPool {
  std::vector<std::unique_ptr<RenderTexture>> items;
  std::vector<bool> inUse;
};
TempPool& Pool() {
  static TempPool pool;
  return pool;
}
}  // namespace

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBits) {
  TempPool& p = Pool();
  // Normalized as the constructor does it, or a request for 16 would never match a pooled target
  // of depth 24.
  int depth = depthBits > 0 ? 24 : 0;
  for (std::size_t i = 0; i < p.items.size(); ++i) {
    RenderTexture* rt = p.items[i].get();
    if (!p.inUse[i] && rt->Width() == width && rt->Height() == height && rt->Depth() == depth) {
      p.inUse[i] = true;
      return rt;
    }
  }
  // The pool keeps ownership and never shrinks, so callers return the pointer with
  // ReleaseTemporary and must not delete it.
  p.items.push_back(std::make_unique<RenderTexture>(width, height, depth));
  p.inUse.push_back(true);
  return p.items.back().get();
}

void RenderTexture::ReleaseTemporary(RenderTexture* rt) {
  // Only the flag is cleared, and the next matching request may get the same target. Null or a
  // pointer from elsewhere matches nothing.
  TempPool& p = Pool();
  for (std::size_t i = 0; i < p.items.size(); ++i)
    if (p.items[i].get() == rt) p.inUse[i] = false;
}

void Texture::RegisterAssetTypes() { RegisterAssets(); }
