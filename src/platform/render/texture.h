#pragma once
// Textures: the common base, PNG images (Texture2D) and render targets with a depth buffer
// (RenderTexture), which cameras draw into and image effects read.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/render/gpu_resource.h"

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture : public GpuResource {
 public:
  // Makes Texture2D, RenderTexture and Texture loadable as scene-file assets.
  static void RegisterAssetTypes();
  ~Texture() override = default;
  int Width() const { return width_; }
  int Height() const { return height_; }
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;

 protected:
  int width_ = 0;
  int height_ = 0;
};

class Texture2D : public Texture {
 public:
  // A blank (transparent black) image of the given size.
  Texture2D(int width, int height);
  // The PNG of a resource path ("Textures/Logo" -> data/Textures/Logo.png); nullptr with an error
  // when there is no such file; an empty 1 x 1 texture with an error when it is not a good PNG.
  static std::shared_ptr<Texture2D> Load(std::string_view resourcePath);
  // Decodes PNG bytes; nullptr when they are not a PNG image (other image formats included) or
  // claim a side over 8192 pixels.
  static std::shared_ptr<Texture2D> FromPng(const std::uint8_t* data, std::size_t size);
  // 1 x 1 white and black textures, shared.
  static std::shared_ptr<Texture2D> White();
  static std::shared_ptr<Texture2D> Black();

  // RGBA8, rows from the bottom up (OpenGL order).
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  Color GetPixel(int x, int y) const;
  // Writes one pixel (outside the image: ignored); call Apply() to upload.
  void SetPixel(int x, int y, Color c);
  void Apply() { MarkChanged(); }
  // Replaces every pixel from RGBA8 rows (top row first when topRowFirst, as decoders give them)
  // and marks the texture for upload. The size must match.
  void SetPixels(const std::uint8_t* rgba, bool topRowFirst);

 private:
  std::vector<std::uint8_t> pixels_;
};

class RenderTexture : public Texture {
 public:
  // depthBits is 0 (no depth buffer) or 24.
  RenderTexture(int width, int height, int depthBits = 24);
  int Depth() const { return depth_; }
  // Changes the size (the GPU copy is remade on next use).
  void SetSize(int width, int height);

  // A shared pool of scratch targets for image effects, reused across frames.
  static RenderTexture* GetTemporary(int width, int height, int depthBits = 0);
  static void ReleaseTemporary(RenderTexture* rt);

  // A target only worth drawing while something drawn shows it (a portal's view): its camera then
  // skips drawing on frames after one where no drawn material sampled it, and still looks, so the
  // visibility its view reports is kept. Such a target may show an image a frame old when it
  // comes back into view.
  bool drawnOnlyWhenShown = false;
  bool everDrawn = false;  // set by the renderer once a camera has drawn into it

 private:
  int depth_;
};
