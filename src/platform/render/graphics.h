#pragma once
// Full-screen drawing for image effects.
class Texture;
class RenderTexture;
class Material;

class Graphics {
 public:
  // Draws src over all of dst (nullptr: the screen) through the material's shader, with src as
  // "_MainTex"; no material copies. Does nothing visible headless.
  static void Blit(const Texture* src, RenderTexture* dst, const Material* material = nullptr);
};
