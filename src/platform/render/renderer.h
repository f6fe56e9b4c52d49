#pragma once
// Base of everything a camera draws (mesh renderers, particle systems). Enabled renderers on
// active objects join their scene's render world; each frame the renderer tests their world bounds
// against every enabled camera and sends OnBecameVisible / OnBecameInvisible to the components of
// the object when that answer changes (disabling a visible renderer reports invisible).
#include "platform/core/component.h"
#include "platform/render/bounds.h"
#include "platform/render/draw_list.h"

class Renderer : public Component {
 public:
  // The world box it covers; false when it has nothing to draw or test.
  virtual bool WorldBounds(Bounds& out) const = 0;
  // Adds its draws for one camera that sees it.
  virtual void Submit(DrawSink& sink, const CameraView& view) = 0;

  // Seen by some enabled camera in the last rendered frame.
  bool IsVisible() const { return visible_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderService;
  void SetVisible(bool visible);
  bool visible_ = false;
  bool seen_ = false;  // scratch for the current frame
};
