#pragma once
// The player as obstacles find it: the first ancestor's direct child named "Player", else the
// scene object named "Player".
class Transform;

namespace PlayerLookup {
// Walks up from `from`'s parent; nullptr when neither lookup finds a player.
Transform* ByAncestry(const Transform& from);
}  // namespace PlayerLookup
