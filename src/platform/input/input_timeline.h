#pragma once
// The text form of input: one event a line, by engine frame number (0 = first frame of the run).
//
//   line      := blank | '#' comment | frame ' ' event
//   event     := key_down NAME | key_up NAME          NAME: key name, may hold blanks ("left shift")
//              | mouse_down B X Y | mouse_up B X Y    B: button 0..6
//              | mouse_move X Y | mouse_delta DX DY   pixels from the bottom-left
//              | touch_begin F X Y | touch_move F X Y F: finger id >= 0
//              | touch_end F [X Y] | touch_cancel F [X Y]
//              | gyro_rate X Y Z                      rad/s, held until changed
//              | gyro_attitude X Y Z W               a non-zero quaternion (normalised)
//              | accel X Y Z                          m/s^2, held until changed
//              | text TEXT                            rest of the line; \\ \n \r \t \s \b escapes
//              | resize W H | quit
//              | pad_added | pad_removed              a game pad plugged in, pulled out
//              | pad_button_down B | pad_button_up B   B: a, b, x, y, back, guide, start,
//                                                     leftstick, rightstick, leftshoulder,
//                                                     rightshoulder, dpup, dpdown, dpleft, dpright, misc1 (share)
//              | pad_axis A V                         A: leftx, lefty, rightx, righty,
//                                                     lefttrigger, righttrigger; V in -1..1
//                                                     (y up), held until changed
//              | dt SECONDS                           this frame's time (0 < s <= 1), once a frame
//
// Fields are separated by blanks or tabs; numbers are decimal and finite. Lines may come in any
// frame order; events of one frame keep their order in the file.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_event.h"

struct InputTimeline {
  std::map<std::int64_t, std::vector<InputEvent>> events;
  std::map<std::int64_t, float> frameTimes;
};

// Parses a timeline. Each refused line adds "source:line: message" to `errors`; returns whether
// every line was good (the timeline then holds them all).
bool ParseInputTimeline(std::string_view text, std::string_view source, InputTimeline& out,
                        std::vector<std::string>& errors);
// The event part of a line ("key_down j", "touch_move 0 120 200"), which parses back to the same
// event.
std::string FormatInputEvent(const InputEvent& event);
// Shortest text that reads back as the same float.
std::string FormatInputNumber(float value);
