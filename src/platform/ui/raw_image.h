#pragma once
// A widget showing a texture made at run time (a video frame), tinted by its colour.
#include <memory>

#include "platform/render/texture.h"
#include "platform/render/texture_target.h"
#include "platform/ui/graphic.h"

class RawImage : public Graphic, public TextureTarget {
 public:
  std::shared_ptr<Texture2D> texture;

  void ShowTexture(std::shared_ptr<Texture2D> t) override { texture = std::move(t); }
  void Draw(UiPainter& painter, const Rect& rect, float scale) const override;
  void Describe(Fields& f) override;
};
