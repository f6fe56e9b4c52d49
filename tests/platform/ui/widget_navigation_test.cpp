// Keyboard navigation through the engine: scripted keys move the focus over widgets and use them.
#include <string>
#include <vector>

#include "binding_probe.h"
#include "platform/ui/ui_painter.h"
#include "ui_fixture.h"

namespace {
// Keeps every outline drawn.
class OutlinePainter : public UiPainter {
 public:
  struct Stroke {
    Rect rect;
    Color color;
  };
  std::vector<Stroke> strokes;
  void FillRect(const Rect&, Color) override {}
  // Keeps the strokes in drawing order; the width is dropped because the tests look at place and
  // colour.
  void StrokeRect(const Rect& r, Color c, float) override { strokes.push_back({r, c}); }
  void Image(const Rect&, const std::string&, Color) override {}
  void Texture(const Rect&, const Texture2D&, Color) override {}
  void TextLine(Vector2, std::string_view, float, Color) override {}
};

class NavigationTest : public UiTest {
 protected:
  // One press and release, a frame each.
  void Key(const std::string& name) {
    // The step after the press lets a frame see the key down before it goes up; tests that must
    // look at that frame itself call PressKey and Step directly.
    input.PressKey(name);
    world.Step();
    input.ReleaseKey(name);
    world.Step();
  }
  // Shift stays down through both frames of Tab. No step follows its release, so the engine meets
  // it with the next one.
  void ShiftTab() {
    input.PressKey("left shift");
    Key("tab");
    input.ReleaseKey("left shift");
  }
  // x and y are the centre, so a button at (600, 100) under the canvas covers 540 to 660 by 75 to
  // 125.
  Button* AddButton(const std::string& name, float x, float y, SceneObject* parent = nullptr) {
    return Widget(name, x, y, 120, 50, parent)->AddComponent<Button>();
  }
  UiSystem& ui() { return world.scene().System<UiSystem>(); }
  std::string FocusName() {
    Selectable* s = ui().NavigationFocus();
    return s ? s->gameObject->Name() : "";
  }
};
}  // namespace

TEST_F(NavigationTest, TabFollowsHierarchyOrderWrapsAndSkipsWhatCannotBeUsed) {
  // Creation order gives the hierarchy order A, B, C once the unusable ones drop out. A and B are
  // placed so that sorting from the left or from the top would swap them, and C hangs under a
  // panel whose own Toggle is disabled, which must not take its children with it.
  AddButton("A", 600, 100);
  AddButton("Off", 100, 100)->interactable = false;
  AddButton("B", 100, 600);
  AddButton("Hidden", 300, 300)->gameObject->SetActive(false);
  SceneObject* panel = Widget("Panel", 900, 400, 300, 300);
  panel->AddComponent<Toggle>()->SetEnabled(false);
  AddButton("C", 50, 50, panel);

  input.PressKey("a");  // an ordinary key is no navigation
  world.Step();
  EXPECT_EQ(FocusName(), "");
  EXPECT_FALSE(ui().FocusRingVisible()) << "nothing is focused before a navigation key";
  Key("tab");
  EXPECT_EQ(FocusName(), "A");
  EXPECT_TRUE(ui().FocusRingVisible());
  Key("tab");
  EXPECT_EQ(FocusName(), "B") << "screen position does not matter, hierarchy order does";
  Key("tab");
  EXPECT_EQ(FocusName(), "C");
  Key("tab");
  EXPECT_EQ(FocusName(), "A") << "wraps round";
  ShiftTab();
  EXPECT_EQ(FocusName(), "C");
}

TEST_F(NavigationTest, ShiftTabFromNothingStartsAtTheLast) {
  AddButton("A", 100, 100);
  AddButton("B", 300, 100);
  ShiftTab();
  EXPECT_EQ(FocusName(), "B");
}

TEST_F(NavigationTest, ArrowsGoToTheNearestWidgetThatWayPreferringOneInLine) {
  // A 3 x 2 grid, "Low" under its left column and "Far" beyond its top row, a little higher.
  //   TL(200,500) TM(400,500) TR(600,500)        Far(1100,530)
  //   BL(200,300)             BR(600,300)
  //   Low(200,120)
  for (auto [name, x, y] : std::vector<std::tuple<std::string, float, float>>{{"TL", 200, 500},
                                                                              {"TM", 400, 500},
                                                                              {"TR", 600, 500},
                                                                              {"BL", 200, 300},
                                                                              {"BR", 600, 300},
                                                                              {"Low", 200, 120},
                                                                              {"Far", 1100, 530}}) {
    // BL is created before BR, which decides the tie in the table below.
    AddButton(name, x, y);
  }
  struct Case {
    const char* from;
    const char* key;
    const char* to;
  };
  // Worked from the centres: from BL, BR is 400 away and TM only about 283, but BR is level with
  // it. From Low nothing is level; TM is about 429 away and BR about 439, yet BR wins because it
  // is 180 off the line to the right and TM is 380 off. Where from and to are equal, the focus
  // must stay put.
  const Case cases[] = {
      {"TL", "right", "TM"}, {"TM", "right", "TR"}, {"TR", "right", "Far"}, {"Far", "left", "TR"},
      {"BL", "right", "BR"},  // in line, though TM is nearer
      {"BR", "up", "TR"},   {"BL", "down", "Low"}, {"Low", "up", "BL"},
      {"TM", "down", "BL"},   // nothing in line: the nearest ahead; BL and BR tie, BL is first
      {"Low", "right", "BR"},  // nothing in line: straight ahead beats the nearer column above
      {"BL", "left", "BL"},   {"TL", "left", "TL"},  {"Far", "right", "Far"},  // nothing that way
  };
  for (const Case& c : cases) {
    // Reach the start by pointer, then steer with the arrow.
    Selectable* start = world.scene().Find(std::string("Canvas/") + c.from)->GetComponent<Button>();
    const Rect r = start->gameObject->GetComponent<RectTransform>()->ScreenRect();
    // The click leaves the focus set but the ring hidden, and the arrow that follows must move at
    // once rather than only bring the ring back.
    ClickAt(r.Center().x, r.Center().y);
    ASSERT_EQ(FocusName(), c.from);
    Key(c.key);
    EXPECT_EQ(FocusName(), c.to) << c.from << " + " << c.key;
  }
}

TEST_F(NavigationTest, EnterOrSpaceClickTheFocusedButtonAsAPointerClickWould) {
  auto* button = AddButton("Play", 300, 300);
  // The probe is reached by method name and the lambda as a listener, so both ways of hooking up a
  // click are counted.
  auto* probe = canvasObj->AddComponent<BindingProbe>();
  button->onClick.bindings.push_back(BindingTo(probe, "Hit"));
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  Key("return");
  EXPECT_EQ(clicks, 0) << "Enter does not pick a widget by itself";
  Key("tab");
  Key("return");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(probe->hits, 1) << "the scene-file binding runs";
  Key("space");
  Key("enter");  // the keypad's
  EXPECT_EQ(clicks, 3);

  // After a mouse press the focus is there but not shown: Enter waits for a navigation key.
  ClickAt(300, 300);
  EXPECT_EQ(clicks, 4);
  EXPECT_EQ(FocusName(), "Play");
  EXPECT_FALSE(ui().FocusRingVisible());
  Key("return");
  EXPECT_EQ(clicks, 4);

  // The only button is now unusable, so Tab finds nothing to focus and Enter has no target.
  button->interactable = false;
  Key("tab");
  Key("return");
  EXPECT_EQ(clicks, 4);
}

TEST_F(NavigationTest, SpaceFlipsAToggle) {
  auto* toggle = Widget("Toggle", 100, 100, 40, 40)->AddComponent<Toggle>();
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  // With nothing focused, an arrow picks a widget just as Tab does. The toggle starts on, so the
  // first flip reports false.
  Key("down");
  Key("space");
  Key("space");
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(NavigationTest, LeftAndRightStepAFocusedSliderUpAndDownLeaveIt) {
  auto* steps = Widget("Steps", 300, 400, 400, 40)->AddComponent<Slider>();
  steps->minValue = 0;
  steps->maxValue = 3;
  steps->wholeNumbers = true;
  // Set before the listener is added, so this change does not appear in seen.
  steps->SetValue(1);
  auto* volume = Widget("Volume", 300, 200, 400, 40)->AddComponent<Slider>();
  volume->minValue = 0;
  volume->maxValue = 2.4f;
  std::vector<float> seen;
  steps->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

  Key("tab");
  Key("right");
  Key("right");
  Key("right");  // already at the top: clamped, no event
  Key("left");
  EXPECT_EQ(seen, (std::vector<float>{2, 3, 2}));
  EXPECT_EQ(FocusName(), "Steps");

  Key("down");
  EXPECT_EQ(FocusName(), "Volume");
  Key("right");
  EXPECT_FLOAT_EQ(volume->Value(), 0.24f) << "a tenth of the range";
  // One press back from 0.24 reaches 0 and the second is clamped there.
  Key("left");
  Key("left");
  EXPECT_FLOAT_EQ(volume->Value(), 0);
  Key("up");
  EXPECT_EQ(FocusName(), "Steps");
}

TEST_F(NavigationTest, AHeldArrowRepeatsAfterADelay) {
  auto* slider = Widget("Slider", 300, 400, 400, 40)->AddComponent<Slider>();
  // With whole numbers a press moves by 1, not by a tenth of the range, so the value counts the
  // steps taken.
  slider->maxValue = 100;
  slider->wholeNumbers = true;
  Key("tab");
  input.PressKey("right");
  // Stays under the delay, so only the press itself has acted.
  world.StepSeconds(KeyboardNavigation::kRepeatDelay * 0.8f);
  EXPECT_EQ(slider->Value(), 1) << "a short hold is one step";
  world.StepSeconds(1.0f);
  input.ReleaseKey("right");
  world.Step();
  const float held = slider->Value();
  EXPECT_GE(held, 6);
  EXPECT_LE(held, 16) << "repeats at a steady rate, not every frame";
  world.StepSeconds(1.0f);
  EXPECT_EQ(slider->Value(), held) << "released: no more steps";
}

TEST_F(NavigationTest, DropdownOpensChoosesWithUpDownAndEscapeClosesWithoutChange) {
  SceneObject* d = Widget("Language", 300, 500, 200, 40);
  auto* dropdown = d->AddComponent<Dropdown>();
  dropdown->options = {"English", "中文", "日本語"};
  AddButton("Below", 300, 100);
  std::vector<int> seen;
  dropdown->onValueChanged.AddListener([&](int v) { seen.push_back(v); });

  Key("tab");
  Key("return");
  ASSERT_TRUE(dropdown->IsExpanded());
  EXPECT_TRUE(Input::IsWidgetUsingKeyboard());
  // The list opens on entry 0: two downs reach 2, the third stays there and the up returns to 1,
  // which Enter then takes.
  Key("down");
  Key("down");
  Key("down");  // stops at the last entry
  Key("up");
  EXPECT_EQ(FocusName(), "Language") << "the open list keeps the arrows";
  Key("return");
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->Value(), 1);

  Key("space");
  ASSERT_TRUE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->Highlighted(), 1) << "opens on the current entry";
  Key("down");
  // Key is not used here: the flag has to be read in the frame that closes the list, before the
  // release frame clears it.
  input.PressKey("escape");
  world.Step();
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_TRUE(Input::IsWidgetUsingKeyboard()) << "the Escape that closed the list is not a page's back";
  input.ReleaseKey("escape");
  world.Step();
  EXPECT_FALSE(Input::IsWidgetUsingKeyboard());
  EXPECT_EQ(dropdown->Value(), 1);
  // Moving the highlight to 2 and leaving with Escape reports no change.
  EXPECT_EQ(seen, (std::vector<int>{1}));

  Key("down");
  EXPECT_EQ(FocusName(), "Below") << "closed, the arrows move the focus again";
}

TEST_F(NavigationTest, InputFieldTakesLettersSpaceAndArrowsWhileTakingText) {
  SceneObject* f = Widget("Name", 300, 500, 200, 40);
  auto* field = f->AddComponent<InputField>();
  AddButton("Below", 300, 300);
  std::vector<std::string> ends;
  field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

  Key("tab");
  input.Type(" ");  // the Space that starts the entry types nothing
  Key("space");
  ASSERT_TRUE(field->IsFocused());
  EXPECT_TRUE(Input::IsWidgetUsingKeyboard());
  // Characters come in as typed text and keys as separate events, so the Space key adds no second
  // blank and Down does not leave the field.
  input.Type("a b");
  input.PressKey("space");
  input.PressKey("down");
  world.Step();
  input.ReleaseKey("space");
  input.ReleaseKey("down");
  world.Step();
  EXPECT_EQ(field->GetText(), "a b");
  EXPECT_TRUE(field->IsFocused());
  EXPECT_EQ(FocusName(), "Name");

  Key("return");
  EXPECT_FALSE(field->IsFocused()) << "Return ends the entry and does not start another";
  EXPECT_EQ(ends, (std::vector<std::string>{"a b"}));
  EXPECT_EQ(FocusName(), "Name");

  // Escape ends an entry too, and is the field's, not a page's back.
  Key("return");
  ASSERT_TRUE(field->IsFocused());
  input.PressKey("escape");
  world.Step();
  EXPECT_FALSE(field->IsFocused());
  EXPECT_TRUE(Input::IsWidgetUsingKeyboard());
  input.ReleaseKey("escape");
  world.Step();
  EXPECT_FALSE(Input::IsWidgetUsingKeyboard());

  // Tab ends it and goes on.
  Key("return");
  Key("tab");
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(FocusName(), "Below");
  // Return, Escape and Tab each ended one entry, and each reported it.
  EXPECT_EQ(ends.size(), 3u);
}

TEST_F(NavigationTest, FocusOnAPageThatHidesMovesToTheShownPageOnTheNextKey) {
  // Both pages fill the 1280 x 720 canvas and their buttons sit at the same places, so only the
  // active state tells them apart.
  SceneObject* front = Widget("Front", 640, 360, 1280, 720);
  SceneObject* settings = Widget("Settings", 640, 360, 1280, 720);
  settings->SetActive(false);
  auto* open = AddButton("Open", 640, 500, front);
  AddButton("Quit", 640, 300, front);
  AddButton("Volume", 640, 500, settings);
  AddButton("Back", 640, 300, settings);
  open->onClick.AddListener([&] {
    front->SetActive(false);
    settings->SetActive(true);
  });

  Key("tab");
  Key("tab");  // Front's own image is no selectable: Tab stays among the buttons
  // Tab has gone on from Open to Quit, so Up is needed to return to Open.
  Key("up");
  ASSERT_EQ(FocusName(), "Open");
  Key("return");
  EXPECT_EQ(FocusName(), "") << "a hidden page keeps no focus";
  EXPECT_FALSE(ui().FocusRingVisible());
  Key("return");  // nothing to act on
  EXPECT_TRUE(settings->ActiveSelf());
  Key("down");
  EXPECT_EQ(FocusName(), "Volume") << "the first widget shown, whatever the key";

  // Going non-interactable drops the focus the same way.
  world.scene().Find("Canvas/Settings/Volume")->GetComponent<Button>()->interactable = false;
  // Read without a step in between: the query itself leaves out a widget that can no longer be
  // used.
  EXPECT_EQ(FocusName(), "");
  Key("up");
  EXPECT_EQ(FocusName(), "Back");
}

TEST_F(NavigationTest, APointerPressMovesTheFocusAndHidesTheRing) {
  AddButton("A", 100, 600);
  AddButton("B", 300, 600);
  AddButton("C", 500, 600);
  AddButton("D", 700, 600);
  Key("tab");
  ASSERT_EQ(FocusName(), "A");
  input.TouchBegin(0, 500, 600);
  world.Step();
  // The focus moves on the press, before the finger lifts.
  EXPECT_EQ(FocusName(), "C");
  EXPECT_FALSE(ui().FocusRingVisible());
  input.TouchEnd(0);
  world.Step();
  Key("tab");
  EXPECT_EQ(FocusName(), "D") << "navigation goes on from what was pressed";
  EXPECT_TRUE(ui().FocusRingVisible());
  ClickAt(1000, 100);
  EXPECT_EQ(FocusName(), "") << "a press on nothing clears it";
}

TEST_F(NavigationTest, RingIsDrawnAroundTheFocusInItsHighlightColourOnlyWhileNavigating) {
  auto* a = AddButton("A", 300, 300);
  a->highlightedColor = Color{0, 0.5f, 1, 1};
  const Rect r = a->gameObject->GetComponent<RectTransform>()->ScreenRect();
  // True when outlines enclose the button both in its highlight colour and in some other colour;
  // strokes that do not enclose it are passed over. r is measured once at the start, so the button
  // must not move during the test.
  auto ringAround = [&](const OutlinePainter& p) {
    bool highlight = false, edge = false;
    for (const auto& s : p.strokes) {
      const bool encloses = s.rect.x <= r.x && s.rect.y <= r.y && s.rect.XMax() >= r.XMax() && s.rect.YMax() >= r.YMax();
      if (!encloses) continue;
      if (s.color == a->highlightedColor) highlight = true;
      else edge = true;
    }
    return highlight && edge;
  };
  OutlinePainter before;
  ui().Draw(before);
  EXPECT_TRUE(before.strokes.empty());
  Key("tab");
  OutlinePainter navigating;
  ui().Draw(navigating);
  EXPECT_TRUE(ringAround(navigating)) << "a highlight band with a contrasting edge";
  // Clicking empty space clears the focus and Tab shows the ring again, so the last click has a
  // visible ring to hide.
  ClickAt(900, 600);
  Key("tab");
  ClickAt(300, 300);
  OutlinePainter pointer;
  ui().Draw(pointer);
  EXPECT_TRUE(pointer.strokes.empty()) << "mouse players see no ring";
}

TEST_F(NavigationTest, AnotherDeviceFeedsTheSameCommands) {
  auto* play = AddButton("Play", 300, 500);
  auto* quit = AddButton("Quit", 300, 300);
  int played = 0, quitted = 0;
  play->onClick.AddListener([&] { ++played; });
  quit->onClick.AddListener([&] { ++quitted; });
  NavCommands pad;
  // Hands over the waiting commands and empties the store, so a command acts once and not in every
  // later frame.
  const int id = AddNavCommandSource([&pad] {
    const NavCommands now = pad;
    pad = {};
    return now;
  });
  // The first Down only puts the focus on Play, the second moves to Quit and Submit clicks it.
  pad.Add(NavCommand::Down);
  world.Step();
  pad.Add(NavCommand::Down);
  world.Step();
  pad.Add(NavCommand::Submit);
  world.Step();
  // The source holds a reference to the local pad, so it has to go before pad leaves scope.
  RemoveNavCommandSource(id);
  EXPECT_EQ(played, 0);
  EXPECT_EQ(quitted, 1);
}

TEST_F(NavigationTest, AGamePadWorksTheWidgetsAlone) {
  auto* play = AddButton("Play", 300, 500);
  auto* steps = Widget("Steps", 300, 300, 400, 40)->AddComponent<Slider>();
  steps->maxValue = 100;
  steps->wholeNumbers = true;
  auto* dropdown = Widget("Language", 300, 100, 200, 40)->AddComponent<Dropdown>();
  dropdown->options = {"English", "中文", "日本語"};
  int played = 0;
  play->onClick.AddListener([&] { ++played; });
  // Plays one line of pad input and gives it a frame. ASSERT_TRUE returns from the lambda only, so
  // the test goes on after a failed line.
  auto pad = [&](const std::string& line) {
    ASSERT_TRUE(input.Play("0 " + line + "\n"));
    world.Step();
  };
  pad("pad_added");
  pad("pad_button_down dpdown");  // the first move shows where the focus starts
  pad("pad_button_up dpdown");
  pad("pad_button_down a");
  pad("pad_button_up a");
  EXPECT_EQ(played, 1);
  // Negative lefty means down here: the focus goes from Play at y = 500 to Steps at y = 300.
  pad("pad_axis lefty -0.8");  // the stick from halfway moves too
  EXPECT_EQ(FocusName(), "Steps");
  // Back to the centre first, so the held stick does not go on repeating downwards.
  pad("pad_axis lefty 0");
  pad("pad_axis leftx 0.3");  // inside the dead zone and short of halfway: nothing
  pad("pad_axis leftx 0.9");
  world.StepSeconds(1.0f);  // held: repeats
  pad("pad_axis leftx 0");
  // The same bounds as for an arrow key held for a second: a first step and then steady repeats.
  EXPECT_GE(steps->Value(), 6);
  EXPECT_LE(steps->Value(), 16);
  pad("pad_button_down dpdown");
  pad("pad_button_up dpdown");
  EXPECT_EQ(FocusName(), "Language");
  pad("pad_button_down a");
  pad("pad_button_up a");
  EXPECT_TRUE(dropdown->IsExpanded());
  pad("pad_button_down b");  // closes the list without a change
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->Value(), 0);
}
