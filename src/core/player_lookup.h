#pragma once
// The player as components find it by ancestry: from a component's parent upwards, the first
// ancestor's direct child named "Player"; failing that, the scene object named "Player".
class Transform;

namespace PlayerLookup {
// The first ancestor's (from `from`'s parent upwards) direct child named "Player", or nullptr.
Transform* AmongAncestorsChildren(const Transform& from);
// AmongAncestorsChildren, else the scene object named "Player"; nullptr when neither finds one.
Transform* ByAncestry(const Transform& from);
// The scene object tagged "Player", or nullptr.
Transform* ByTag();
}  // namespace PlayerLookup
