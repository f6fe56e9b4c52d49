#pragma once
// What a distance beyond either end of an open path means.
enum class EndOfPathInstruction {
  Loop,     // wrap round to the start
  Reverse,  // ping-pong between the ends
  Stop,     // clamp at the nearer end
};
