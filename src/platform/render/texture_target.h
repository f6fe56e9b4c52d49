#pragma once
// Something that shows a texture made at run time (a video frame): a raw-image widget, a mesh's
// main texture. Producers hand it over once; later frames change the texture's pixels in place.
#include <memory>

class Texture2D;

class TextureTarget {
 public:
  virtual ~TextureTarget() = default;
  virtual void ShowTexture(std::shared_ptr<Texture2D> texture) = 0;
};
