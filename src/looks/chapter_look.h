#pragma once
// Dresses a level for its chapter: sky, ambient light and scenery. It lives on the level base,
// reads the chapter from the level identity and changes only what is drawn, never what collides,
// so the courses and their proof runs play the same with it. On its first frame it reads the
// chapter's look from the settings ("Settings/looks", see platform/render/look_settings.h), gives
// every camera that clears to the sky and brings no sky of its own the chapter's sky, sets the
// ambient light (put back when the level goes) and builds the scenery around the floors (objects
// tagged "Ground") on an object of its own, "Scenery".
#include <string>

#include "platform/core/core.h"
#include "platform/math/color.h"

class Material;

class ChapterLook : public Component {
 public:
  std::string settings = "Settings/looks";

  // The look's key: the chapter of the level identity (LevelManager), as text ("1" .. "5"); empty
  // when no level identity is found.
  std::string LookKey() const;
  // The scenery object built on the first frame (nullptr before it, or with no scenery).
  SceneObject* Scenery() const { return scenery_.Get(); }

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  Ref<SceneObject> scenery_;
  bool ambientSet_ = false;
  Color oldAmbientSky_, oldAmbientGround_;
};
