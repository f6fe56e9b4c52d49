#pragma once
// Where the arrows take the focus: the nearest widget in the pressed direction, preferring one
// in line with the focused widget (one that overlaps the band it sweeps along the direction),
// as phone and TV toolkits do. Among widgets out of line, the one lying most nearly straight
// ahead for its distance wins.
#include <vector>

#include "platform/ui/navigation_input.h"
#include "platform/ui/rect.h"

class Selectable;

// A widget the focus can reach, with its screen rectangle.
struct NavTarget {
  Selectable* selectable = nullptr;
  Rect rect;
};

// Index of the target the arrow `direction` reaches from targets[from], or -1 when there is none
// that way. Ties go to the earlier target.
int FindInDirection(const std::vector<NavTarget>& targets, int from, NavCommand direction);
