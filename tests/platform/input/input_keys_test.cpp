// Keys through the engine's frame: held, down only in its frame, up only in its frame; the code
// table's order and names; any-key.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/input/input.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

namespace {

// Follows keys from a scripted event through the engine's frame to the static Input calls, and
// checks the table of key codes and names. The frame tests queue events or play a timeline, step
// the world, and then compare the held, down and up answers, which change from one Step to the
// next. The table tests need no world, since codes and names are answered without one. The last
// test steps a world with no input installed and pins down the defaults.
struct KeyFrame {
  bool held, down, up;
};

class InputKeys : public ::testing::Test {
 protected:
  TestWorld w;
  // Needs w.engine(), so it has to stay declared below w.
  ScriptedInput& in = InstallScriptedInput(w.engine());
  void SetUp() override { w.NewScene(); }
  // The braces fill KeyFrame in declaration order. All three are bools, so swapped calls would
  // still compile and give wrong answers.
  KeyFrame Key(std::string_view name) { return {Input::GetKey(name), Input::GetKeyDown(name), Input::GetKeyUp(name)}; }
};

TEST_F(InputKeys, ScriptedKeyIsDownInItsFrameHeldBetweenAndUpInItsFrame) {
  // Timeline frames count from 0 and each Step plays one. Line "2" therefore shows after the third
  // Step, and j is held in frames 2, 3 and 4 but no longer in 5.
  ASSERT_TRUE(in.Play("# press j for a while\n2 key_down j\n5 key_up j\n"));
  const KeyFrame expected[] = {
      {false, false, false}, {false, false, false}, {true, true, false},
      {true, false, false},  {true, false, false},  {false, false, true}, {false, false, false},
  };
  for (int frame = 0; frame < 7; ++frame) {
    w.Step();
    KeyFrame k = Key("j");
    EXPECT_EQ(k.held, expected[frame].held) << "frame " << frame;
    EXPECT_EQ(k.down, expected[frame].down) << "frame " << frame;
    EXPECT_EQ(k.up, expected[frame].up) << "frame " << frame;
    EXPECT_EQ(Input::GetKey(KeyCode::J), k.held);
    EXPECT_EQ(Input::GetKeyDown(KeyCode::J), k.down);
  }
}

TEST_F(InputKeys, PressAndReleaseInOneFrameReadsBothAndRepeatsAreNoNewPress) {
  // Both edges of a press must survive when it starts and ends in one frame, or a quick tap would
  // be lost, even though the key is no longer held when the frame is read.
  ASSERT_TRUE(in.Play("0 key_down left shift\n0 key_up left shift\n1 key_down space\n2 key_down space\n"));
  w.Step();
  EXPECT_TRUE(Input::GetKeyDown("left shift"));
  EXPECT_TRUE(Input::GetKeyUp("left shift"));
  EXPECT_FALSE(Input::GetKey("left shift"));
  w.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  w.Step();  // a second key_down while held (key repeat)
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
}

TEST_F(InputKeys, AnyKeyCountsKeysAndMouseButtons) {
  w.Step();
  EXPECT_FALSE(Input::AnyKeyDown());
  EXPECT_FALSE(Input::AnyKey());
  // A mouse button is also a key code, so button 1 answers as Mouse1 and counts for the any-key
  // calls.
  in.MouseDown(10, 10, 1);
  w.Step();
  EXPECT_TRUE(Input::AnyKeyDown());
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse1));
  w.Step();
  EXPECT_FALSE(Input::AnyKeyDown());
  EXPECT_TRUE(Input::AnyKey());
  in.MouseUp(10, 10, 1);
  // A tap goes down in the next frame and up in the one after it, hence the down check after one
  // Step and the up check after two.
  in.Tap("f5");
  w.Step();
  EXPECT_TRUE(Input::AnyKeyDown());
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  w.Step();
  EXPECT_TRUE(Input::GetKeyUp("f5"));
  // In the frame of its release a key no longer counts as held.
  EXPECT_FALSE(Input::AnyKey());
}

TEST_F(InputKeys, UnknownKeyNameReadsFalseAndLogsOnce) {
  in.PressKey("j");
  w.Step(3);
  EXPECT_FALSE(Input::GetKey("J"));  // names are lower-case; gameplay lower-cases its bindings
  EXPECT_FALSE(Input::GetKey("J"));
  EXPECT_FALSE(Input::GetKeyDown("jump key"));
  // Two lookups of J give a single log entry, so a binding polled every frame does not flood the
  // log.
  EXPECT_EQ(w.log().Count("named: J is unknown"), 1);
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "jump key"));
}

TEST(InputKeyCodes, AscendingWithUniqueNamesThatReadBack) {
  const auto& codes = Input::AllKeyCodes();
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.front(), KeyCode::Backspace);
  EXPECT_EQ(codes.back(), KeyCode::Mouse6);
  // Strictly less, so this rules out duplicate codes as well as a wrong order.
  for (size_t i = 1; i < codes.size(); ++i) EXPECT_LT(codes[i - 1], codes[i]);
  for (KeyCode c : codes) {
    std::string name = Input::KeyName(c);
    ASSERT_FALSE(name.empty()) << static_cast<int>(c);
    // Reading back also proves the names unique: if two codes shared a name, one of them would
    // come back as the other.
    EXPECT_EQ(Input::KeyFromName(name), c) << name;
  }
  // None has no name and is what an unknown name gives, so callers can test for it.
  EXPECT_EQ(Input::KeyName(KeyCode::None), "");
  EXPECT_EQ(Input::KeyFromName("no such key"), KeyCode::None);
}

TEST(InputKeyCodes, FamiliarNumbersAndNames) {
  const std::pair<KeyCode, const char*> table[] = {
      {KeyCode::Backspace, "backspace"}, {KeyCode::Return, "return"}, {KeyCode::Escape, "escape"},
      {KeyCode::Space, "space"},         {KeyCode::Alpha0, "0"},      {KeyCode::Alpha9, "9"},
      {KeyCode::A, "a"},                 {KeyCode::Z, "z"},           {KeyCode::Keypad3, "[3]"},
      {KeyCode::UpArrow, "up"},          {KeyCode::LeftArrow, "left"}, {KeyCode::F12, "f12"},
      {KeyCode::LeftShift, "left shift"}, {KeyCode::RightControl, "right ctrl"},
      {KeyCode::PageDown, "page down"},  {KeyCode::CapsLock, "caps lock"}, {KeyCode::Minus, "-"},
      {KeyCode::Backslash, "\\"},        {KeyCode::BackQuote, "`"},   {KeyCode::Mouse0, "mouse 0"},
  };
  for (auto [code, name] : table) EXPECT_EQ(Input::KeyName(code), name);
  // The numbers themselves are fixed here: space and a have their ASCII values, so renumbering the
  // enum fails even if the names still match.
  EXPECT_EQ(static_cast<int>(KeyCode::Space), 32);
  EXPECT_EQ(static_cast<int>(KeyCode::A), 97);
  EXPECT_EQ(static_cast<int>(KeyCode::Mouse0), 323);
}

// The key-binding page takes the first key that went down whose upper-cased name occurs in the
// row string of letters: that must be the 26 letters and nothing else.
TEST(InputKeyCodes, OnlyTheLettersHaveNamesFoundInTheLetterRow) {
  const std::string abc = "QWERTYUIOPASDFGHJKLZXCVBNM";
  std::string found;
  for (KeyCode c : Input::AllKeyCodes()) {
    std::string name = Input::KeyName(c);
    std::string upper = name;
    // toupper is undefined for negative values other than EOF, and char may be signed, hence the
    // cast through unsigned char.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // This is a substring search, so a longer name would match too if its letters stood side by
    // side in the row.
    if (abc.find(upper) != std::string::npos) found += upper;
    bool oneLetter = name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]));
    EXPECT_EQ(oneLetter, c >= KeyCode::A && c <= KeyCode::Z) << name;
  }
  // The codes are visited in ascending order, so the letters arrive alphabetically and not in the
  // row's order.
  EXPECT_EQ(found, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

TEST(InputWithoutService, AnswersNothingPressedAndDesktopDefaults) {
  // No scripted input is installed here, so the calls below have to answer without an input
  // service.
  TestWorld w;
  w.NewScene();
  w.Step();
  EXPECT_FALSE(Input::GetKey("j"));
  EXPECT_FALSE(Input::AnyKeyDown());
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GyroSupported());
  Input::SetGyroEnabled(true);
  EXPECT_FALSE(Input::GyroEnabled());
  EXPECT_EQ(Input::GyroAttitude(), Quaternion::Identity());
  EXPECT_EQ(Input::ScreenWidth(), 1280);
  EXPECT_EQ(Input::ScreenHeight(), 720);
  EXPECT_EQ(Input::Platform(), RuntimePlatform::LinuxPlayer);
  EXPECT_EQ(Input::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_TRUE(Input::CursorVisible());
  // A bad index still returns a usable default Touch and reports the mistake in the log.
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 0);
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "no touch at index 0"));
}

}  // namespace
