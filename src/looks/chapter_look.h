#pragma once
// Dresses a level for its chapter: sky, distance fog, palette and scenery. It lives on the level
// base, reads the chapter from the level identity and changes only what is drawn, never what
// collides, so the courses and their proof runs play the same with it.
#include "platform/core/core.h"

class ChapterLook : public Component {
 public:
  void Describe(Fields& f) override;
};
