// Values set from code: events only on an actual change, clamping and rounding first, handlers
// that set other widgets, and the quiet setters.
#include <vector>

#include "ui_fixture.h"

// Sets widget values directly from code and checks the stored result against the events raised.
// The order the widgets keep is to bring the value into its allowed form first, compare it with
// the current one, and raise the event only if it differs. That comparison also stops handlers
// that set each other from calling back and forth without end. The quiet setters store the value
// and skip the event. The last test covers how an event treats a listener or binding that fails.
TEST_F(UiTest, SliderFromCodeClampsRoundsAndRaisesOnlyOnChange) {
  auto* slider = Widget("Slider", 300, 100, 400, 40)->AddComponent<Slider>();
  slider->minValue = 0;
  slider->maxValue = 3;
  slider->wholeNumbers = true;
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  struct Case {
    float set;
    float expect;
  };
  // From the starting 0, 1.4 rounds to 1 and is reported, and 1.2 rounds to 1 again and is not. 7
  // clamps to 3, the following 3 changes nothing, -2 clamps to 0 and 0.6 rounds up to 1: six
  // calls, four events.
  for (const Case& c : {Case{1.4f, 1}, Case{1.2f, 1}, Case{7, 3}, Case{3, 3}, Case{-2, 0}, Case{0.6f, 1}}) {
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->Value(), c.expect) << "set " << c.set;
  }
  EXPECT_EQ(seen, (std::vector<float>{1, 3, 0, 1}));
  slider->SetValueWithoutNotify(2);
  EXPECT_FLOAT_EQ(slider->Value(), 2);
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(UiTest, ToggleHandlersMaySetEachOther) {
  // Two switches kept opposite by their handlers, as a two-way mode setting does.
  auto* a = Widget("A", 100, 100, 40, 40)->AddComponent<Toggle>();
  auto* b = Widget("B", 200, 100, 40, 40)->AddComponent<Toggle>();
  // Both toggles start on, so one is switched off quietly before the handlers are attached and no
  // event is counted yet.
  b->SetIsOnWithoutNotify(false);
  int aEvents = 0, bEvents = 0;
  a->onValueChanged.AddListener([&](bool on) { ++aEvents; b->SetIsOn(!on); });
  b->onValueChanged.AddListener([&](bool on) { ++bEvents; a->SetIsOn(!on); });
  // a must hold its new value before its handler runs. The chain is a off, b on, then b's handler
  // sets a off again; only because a is already off does it stop there.
  a->SetIsOn(false);
  EXPECT_FALSE(a->IsOn());
  EXPECT_TRUE(b->IsOn());
  EXPECT_EQ(aEvents, 1);
  EXPECT_EQ(bEvents, 1) << "b's handler sets a to the value it already has: no second event";
  a->SetIsOn(false);
  EXPECT_EQ(aEvents, 1);
}

TEST_F(UiTest, ToggleGroupKeepsOneOn) {
  auto* groupObj = world.scene().CreateObject("Group", &canvasObj->transform);
  auto* group = groupObj->AddComponent<ToggleGroup>();
  auto* a = Widget("A", 100, 100, 40, 40)->AddComponent<Toggle>();
  auto* b = Widget("B", 200, 100, 40, 40)->AddComponent<Toggle>();
  b->SetIsOnWithoutNotify(false);
  a->group = group;
  b->group = group;
  b->SetIsOn(true);
  EXPECT_FALSE(a->IsOn());
  ClickAt(200, 100);  // the only one on stays on
  EXPECT_TRUE(b->IsOn());
}

TEST_F(UiTest, DropdownAndInputFieldFromCode) {
  auto* d = Widget("Dropdown", 300, 500, 200, 40)->AddComponent<Dropdown>();
  d->options = {"a", "b", "c"};
  std::vector<int> picks;
  d->onValueChanged.AddListener([&](int v) { picks.push_back(v); });
  d->SetValue(2);
  d->SetValue(2);
  // The valid indices are 0 to 2, so 9 becomes 2, the value already held, while the -1 after it
  // becomes 0 and is reported.
  d->SetValue(9);  // clamped to the last entry: unchanged
  d->SetValue(-1);
  d->SetValueWithoutNotify(1);
  EXPECT_EQ(picks, (std::vector<int>{2, 0}));
  EXPECT_EQ(d->Value(), 1);

  auto* f = Widget("Field", 300, 300, 200, 40)->AddComponent<InputField>();
  f->characterLimit = 3;
  std::vector<std::string> texts;
  f->onValueChanged.AddListener([&](const std::string& s) { texts.push_back(s); });
  f->SetText("abcdef");
  // The limit of 3 has already cut "abcdef" to "abc", so this call finds the same text and raises
  // nothing.
  f->SetText("abc");
  f->SetTextWithoutNotify("x");
  f->SetText("");
  EXPECT_EQ(texts, (std::vector<std::string>{"abc", ""}));
}

TEST_F(UiTest, FailingListenerIsLoggedAndOthersRun) {
  auto* button = Widget("Button", 200, 200, 100, 50)->AddComponent<Button>();
  int after = 0;
  // An exception from one listener must be caught for that listener alone: its message goes to the
  // log and the next listener still runs.
  button->onClick.AddListener([] { throw std::runtime_error("boom"); });
  button->onClick.AddListener([&] { ++after; });
  MethodBinding gone;
  gone.method = "Nothing";
  button->onClick.bindings.push_back(gone);  // no target: a warning, not a crash
  ClickAt(200, 200);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(world.log().Contains("boom"));
}
