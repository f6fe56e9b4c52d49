#pragma once
// Base of everything a camera draws (mesh renderers, particle systems). Enabled renderers on
// active objects join their scene's render world; each frame the renderer tests their world bounds
// against every enabled camera and sends OnBecameVisible / OnBecameInvisible to the components of
// the object when that answer changes (disabling a visible renderer reports invisible).
//
// Headless, only renderers whose object has a component that listens for those callbacks are
// tested; the others are answered from the last frame's cameras when somebody asks.
#include <cstddef>
#include <cstdint>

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
  bool IsVisible() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderService;
  // Whether a component of the object has visibility hooks.
  bool HasVisibilityListener() const;
  void SetVisible(bool visible);
  // Fills in the answer of a frame that left this renderer out.
  void ResolveVisibility() const;
  mutable bool visible_ = false;
  mutable bool visibleKnown_ = true;  // false: the last frame did not test it
  bool seen_ = false;                 // scratch for the current frame
  // HasVisibilityListener's answer for the object's component list as it was: components are
  // only appended or removed, so its size and last component tell whether it changed.
  mutable std::size_t listenersFor_ = static_cast<std::size_t>(-1);
  mutable std::uint64_t listenersLast_ = 0;
  mutable bool listens_ = false;
};
