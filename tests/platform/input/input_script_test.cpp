// The timeline format: refused lines with their line numbers, text that reads back the same, and
// a recorded session that replays to the same input frame by frame (frame times included).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/input/input.h"
#include "platform/input/input_setup.h"
#include "platform/input/input_timeline.h"
#include "platform/input/scripted_input_backend.h"
#include "support/test_world.h"

namespace {

// Covers the timeline text from parsing to replay: bad lines are refused with file and line, good
// events format back to the same text, and a recorded session gives the same input when played
// again. The parse tests work on text alone or on a backend outside any engine. The recording test
// runs two worlds in turn, with the first one's recording as the second one's script, and compares
// what Observe prints for each frame. The rest checks how options become a service and how a
// script ends the run.
TEST(InputTimelineParse, RefusesBadLinesWithTheirLineNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"abc key_down j", "expected a frame number"},
      {"-1 key_down j", "expected a frame number"},
      {"5", "missing event"},
      {"5 jump", "unknown event 'jump'"},
      {"5 key_down J", "unknown key name 'J'"},
      {"5 key_down", "unknown key name ''"},
      {"5 mouse_down 9 1 1", "bad mouse button"},
      {"5 mouse_down 0 1", "expected 2 values"},
      {"5 mouse_move 1 2 3", "too many values"},
      {"5 touch_begin -2 1 1", "bad finger id"},
      {"5 touch_move 0 1 nan", "bad number"},
      {"5 touch_end 0 1", "expected 2 values"},
      {"5 gyro_rate 0 0", "expected 3 values"},
      {"5 gyro_attitude 0 0 0 0", "quaternion is zero"},
      {"5 text", "empty text"},
      {"5 text a\\q", "bad escape"},
      {"5 resize 0 100", "bad screen size"},
      {"5 quit now", "too many values"},
      {"5 dt 0", "bad frame time"},
      {"5 dt 2", "bad frame time"},
      {"5 pad_added now", "too many values"},
      {"5 pad_button_down z", "unknown pad button 'z'"},
      {"5 pad_button_up", "unknown pad button ''"},
      {"5 pad_axis upx 0", "unknown pad axis 'upx'"},
      {"5 pad_axis leftx", "expected 1 values"},
      {"5 pad_axis leftx 1.5", "out of -1..1"},
  };
  for (auto [line, message] : cases) {
    std::string text = std::string("# a script\n0 key_down j\n") + line + "\n";
    InputTimeline t;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseInputTimeline(text, "play.txt", t, errors)) << line;
    // One bad line gives exactly one error, without follow-up messages. The assert also guards
    // errors[0] below.
    ASSERT_EQ(errors.size(), 1u) << line;
    // rfind with position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(errors[0].rfind("play.txt:3: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(message), std::string::npos) << errors[0];
  }
}

TEST(InputTimelineParse, ABadScriptIsRefusedWholeWithEveryBadLine) {
  ScriptedInputBackend b;
  std::string error;
  EXPECT_FALSE(b.Load("0 key_down j\n1 dt 0.02\n1 dt 0.03\n\n4 key_up q w\n", "s", error));
  // Parsing goes on past the first bad line, so one run reports them all, joined by a newline. The
  // key name is the whole rest of the line, spaces included, hence 'q w'.
  EXPECT_EQ(error, "s:3: second frame time for frame 1\ns:5: unknown key name 'q w'");
  EXPECT_TRUE(b.Finished());  // nothing was taken
  EXPECT_FALSE(b.LoadFile("/nonexistent/input.txt", error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  // A directory exists but is no script, so it gets a message of its own and not the "cannot open"
  // one.
  EXPECT_FALSE(b.LoadFile(std::filesystem::temp_directory_path(), error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST(InputTimelineParse, FormattedEventsReadBackTheSame) {
  // The text has to be in the form the formatter writes, with frames ascending and numbers at
  // their shortest. The attitude is already of unit length, because parsing normalises it and
  // other values would come back changed.
  const char* text =
      "3 key_down left shift\n3 key_up page down\n4 mouse_down 1 640.5 360\n4 mouse_up 0 1 2\n"
      "5 mouse_move -3 4\n5 mouse_delta 0.125 -7\n6 touch_begin 7 100 200\n6 touch_move 7 120 200\n"
      "6 touch_end 7\n6 touch_cancel 2 5 5\n7 gyro_rate 0 0 0.5\n7 gyro_attitude 0 0 0.70710677 0.70710677\n"
      "7 accel 0.1 9.8 0\n8 text hello world\n8 text \\sa\\\\b\\n\\s\n9 resize 800 600\n9 quit\n"
      "10 pad_added\n10 pad_button_down a\n10 pad_axis leftx -0.6\n11 pad_button_up dpright\n"
      "11 pad_axis righttrigger 1\n12 pad_removed\n";
  InputTimeline t;
  std::vector<std::string> errors;
  // The message after << is evaluated only on failure, so errors[0] is not touched when the list
  // is empty.
  ASSERT_TRUE(ParseInputTimeline(text, "x", t, errors)) << errors[0];
  std::string formatted;
  for (const auto& [frame, events] : t.events)
    for (const auto& e : events) formatted += std::to_string(frame) + " " + FormatInputEvent(e) + "\n";
  EXPECT_EQ(formatted, text);
  // Spaces at the ends are written as \s, a backslash is doubled and a newline is \n. Index 1 is
  // the second text event of frame 8.
  EXPECT_EQ(t.events[8][1].text, " a\\b\n ");
}

TEST(InputTimelineParse, AHugeAttitudeNormalisesToARotation) {
  // Squared in float, 8e22 overflows and the quaternion collapsed to zeros.
  InputTimeline t;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseInputTimeline("7 gyro_attitude 0 0 8e22 6e22\n", "x", t, errors)) << errors[0];
  const InputEvent& e = t.events[7][0];
  // The length of (8e22, 6e22) is 1e23, so the parts become 0.8 and 0.6.
  EXPECT_FLOAT_EQ(e.z, 0.8f);
  EXPECT_FLOAT_EQ(e.w, 0.6f);
}

// One frame's observable input, for comparing a session with its replay.
std::string Observe() {
  // Printed text makes frames easy to compare and a failure easy to read. Streams print six
  // significant digits by default, so smaller differences go unnoticed.
  std::ostringstream s;
  s << Input::GetKey("j") << Input::GetKeyDown("j") << Input::GetKeyUp("left shift") << " h="
    << Input::GetAxis("Horizontal") << " m=" << Input::MousePosition().x << "," << Input::MousePosition().y
    << Input::GetMouseButton(0) << " mx=" << Input::GetAxis("Mouse X") << " t=" << Input::InputString();
  for (const Touch& t : Input::Touches())
    s << " [" << t.fingerId << " " << static_cast<int>(t.phase) << " " << t.position.x << "," << t.position.y << "]";
  // The script turns the device about z only, so the z part is enough to show the attitude.
  s << " g=" << Input::GyroAttitude().z << " w=" << Input::ScreenWidth();
  // Start is asked for its down edge and A for being held, so both kinds of pad state are
  // compared.
  s << " pad" << Input::PadCount() << Input::GetPadButton(PadButton::A) << Input::GetPadButtonDown(PadButton::Start)
    << " " << Input::GetAxis("Pad Horizontal");
  return s.str();
}

// A file that cannot be opened gives an empty string, which then fails the searches in the caller.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(InputRecording, ReplayGivesTheSameInputAndFrameTimes) {
  const float fixed = 1.0f / 60.0f;
  std::vector<std::string> played;
  std::filesystem::path recording;
  {
    // The inner block ends this world and its service before the replay builds its own, so the two
    // sessions do not overlap.
    TestWorld w;
    w.NewScene();
    auto script = w.WriteFile("in.txt",
                              "0 key_down d\n1 key_down j\n2 mouse_down 0 640 360\n3 mouse_move 600 300\n"
                              "4 touch_begin 0 10 20\n5 text hi there\n6 key_down left shift\n"
                              "7 key_up left shift\n7 touch_end 0\n8 gyro_rate 0 0 0.5\n9 resize 640 480\n"
                              "10 key_up d\n10 pad_added\n11 pad_button_down a\n11 pad_axis leftx -0.6\n"
                              "12 pad_button_down start\n12 pad_removed\n");
    recording = w.tempDir() / "rec.txt";
    InputOptions o;
    o.scriptFile = script.string();
    o.recordFile = recording.string();
    o.headless = true;
    o.gyro = true;
    // Frames of this length are the ones the recorder leaves without a dt line.
    o.fixedDt = fixed;
    std::string error;
    auto service = MakeInputService(o, error);
    ASSERT_TRUE(service) << error;
    w.engine().AddService(std::move(service));
    // The timeline has no event for switching the gyroscope on, so both runs make this call
    // themselves.
    Input::SetGyroEnabled(true);
    // A windowed session's frames are not all of the fixed length.
    const float dts[] = {fixed, 0.025f, fixed, 0.031f, fixed, fixed, 0.02f, fixed, fixed, fixed, fixed, fixed, 0.05f};
    // Thirteen lengths for frames 0 to 12, so the script's last lines, at frame 12, are still
    // played. Frames 1, 3, 6 and 12 differ from the fixed length.
    for (float dt : dts) {
      w.StepWithDt(dt);
      played.push_back(Observe());
    }
    // Copy out before the temporary folder goes.
    recording = std::filesystem::temp_directory_path() / ("runcube-rec-" + std::to_string(::getpid()) + ".txt");
    // The service is still alive here, so the recorder must have written out every stepped frame
    // by now. Without overwrite_existing, a file already there under that name would make the copy
    // throw.
    std::filesystem::copy_file(w.tempDir() / "rec.txt", recording, std::filesystem::copy_options::overwrite_existing);
  }
  std::string text = ReadFile(recording);
  EXPECT_NE(text.find("1 dt 0.025\n"), std::string::npos) << text;
  EXPECT_NE(text.find("12 dt 0.05\n"), std::string::npos) << text;
  // The search would also find "10 dt", which is fine because frame 10 has the fixed length too.
  EXPECT_EQ(text.find("0 dt"), std::string::npos) << text;  // fixed-length frames get no dt line
  EXPECT_NE(text.find("5 text hi there\n"), std::string::npos) << text;

  TestWorld w;
  w.NewScene();
  InputOptions o;
  o.scriptFile = recording.string();
  o.headless = true;
  o.gyro = true;
  std::string error;
  auto service = MakeInputService(o, error);
  ASSERT_TRUE(service) << error;
  // Taken before the move, which empties the unique_ptr. The engine owns the service from then on,
  // and w outlives this pointer's use.
  InputService* replay = service.get();
  w.engine().AddService(std::move(service));
  Input::SetGyroEnabled(true);
  std::vector<std::string> replayed;
  for (size_t i = 0; i < played.size(); ++i) {
    // The time is asked for before the step because it belongs to the frame about to run. Frames
    // without a dt line give no value and fall back to the fixed length.
    w.StepWithDt(replay->NextFrameTime().value_or(fixed));
    replayed.push_back(Observe());
  }
  // Compares all thirteen frames at once, so an event that lands one frame early or late fails.
  EXPECT_EQ(replayed, played);
  std::filesystem::remove(recording);
}

TEST(InputSetup, OptionsAndNames) {
  const std::pair<const char*, RuntimePlatform> platforms[] = {
      {"linux", RuntimePlatform::LinuxPlayer},          {"windows", RuntimePlatform::WindowsPlayer},
      {"osx", RuntimePlatform::OSXPlayer},              {"windows-editor", RuntimePlatform::WindowsEditor},
      {"osx-editor", RuntimePlatform::OSXEditor},       {"android", RuntimePlatform::Android},
      {"ios", RuntimePlatform::IPhonePlayer},
  };
  for (auto [name, p] : platforms) {
    RuntimePlatform out = RuntimePlatform::LinuxPlayer;
    EXPECT_TRUE(ParsePlatformName(name, out)) << name;
    EXPECT_EQ(out, p) << name;
  }
  RuntimePlatform p;
  // Names are matched by case: "android" is known, "Android" is not.
  EXPECT_FALSE(ParsePlatformName("Android", p));
  NetworkReachability n;
  EXPECT_TRUE(ParseNetworkName("carrier", n));
  EXPECT_EQ(n, NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_TRUE(ParseNetworkName("none", n));
  EXPECT_EQ(n, NetworkReachability::NotReachable);
  EXPECT_FALSE(ParseNetworkName("wifi", n));

  TestWorld w;
  auto bad = w.WriteFile("bad.txt", "0 key_down j\n1 kick\n");
  InputOptions o;
  o.headless = true;
  o.scriptFile = bad.string();
  std::string error;
  // A bad script gives no service at all, and the error carries the path and line for the user.
  EXPECT_EQ(MakeInputService(o, error), nullptr);
  EXPECT_EQ(error, bad.string() + ":2: unknown event 'kick'");

  o.scriptFile.clear();
  o.platform = RuntimePlatform::Android;
  o.network = NetworkReachability::NotReachable;
  auto quiet = MakeInputService(o, error);
  ASSERT_TRUE(quiet);
  // Headless and without a script there is no source of events, so the backend is null. The
  // service must still step and answer from its options.
  EXPECT_EQ(quiet->Backend(), nullptr);
  w.engine().AddService(std::move(quiet));
  w.NewScene();
  w.Step(2);
  EXPECT_EQ(Input::Platform(), RuntimePlatform::Android);
  EXPECT_EQ(Input::InternetReachability(), NetworkReachability::NotReachable);
  EXPECT_FALSE(Input::AnyKey());
}

TEST(InputScript, QuitLineEndsTheRun) {
  TestWorld w;
  w.NewScene();
  ScriptedInputBackend* b = new ScriptedInputBackend;
  std::string error;
  ASSERT_TRUE(b->Load("2 quit\n", "q", error));
  // The unique_ptr takes over the raw pointer, so b must not be deleted here. The script is loaded
  // first, while the test still holds the backend.
  w.engine().AddService(std::make_unique<InputService>(std::unique_ptr<InputBackend>(b)));
  // Two steps play frames 0 and 1. The quit line belongs to frame 2, the third step.
  w.Step(2);
  EXPECT_FALSE(w.engine().QuitRequested());
  w.Step();
  EXPECT_TRUE(w.engine().QuitRequested());
}

}  // namespace
