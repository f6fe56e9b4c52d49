// Pointer handling through the engine: scripted mouse and touches reach widgets via the UiService.
#include <vector>

#include "binding_probe.h"
#include "ui_fixture.h"

// Scripts mouse, finger and key input into a test world and checks which widget reacts, how often
// and in what order. Each test builds widgets from their centre and size, hangs counters or
// recorders on their events, feeds input and then steps the world so that the engine hands that
// input to the widgets. Press and release go into separate steps wherever the state in between
// matters, while ClickAt serves where only the complete click does. The expectations then compare
// what the listeners recorded with the state the widget itself reports.
TEST_F(UiTest, ClickRunsListenerAndBindingOnce) {
  auto* button = Widget("Button", 200, 200, 100, 50)->AddComponent<Button>();
  auto* probe = canvasObj->AddComponent<BindingProbe>();
  button->onClick.bindings.push_back(BindingTo(probe, "Hit"));
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  // The button spans x 150 to 250 and y 175 to 225, so (210, 190) is inside it for the press and
  // the release alike.
  input.MouseDown(210, 190);
  world.Step();
  EXPECT_EQ(clicks, 0) << "a press alone is not a click";
  EXPECT_TRUE(button->IsPressed());
  input.MouseUp(210, 190);
  // The two extra steps would expose a click that is raised again in later frames. The probe's
  // binding and the code listener hang on the same event, so one click has to reach each of them
  // once.
  world.Step(3);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(probe->hits, 1);

  // Released somewhere else: no click.
  input.MouseDown(200, 200);
  world.Step();
  // The press was valid, but (600, 600) is outside the button. The count must stay at 1, and the
  // pressed state must still be dropped, or the button would look held down with no pointer on it.
  input.MouseUp(600, 600);
  world.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->IsPressed());
}

TEST_F(UiTest, ClickIsDeliveredBeforeThatFramesUpdates) {
  struct Watcher : Component {
    Button* button = nullptr;
    int clicksSeenInUpdate = 0;
    int* clicks = nullptr;
    // Copies the counter at update time. After the release step the copy is 1 only if the listener
    // ran earlier in that same step; a click delivered after the updates would leave it at 0 for
    // one more frame.
    void OnUpdate() override { clicksSeenInUpdate = *clicks; }
  };
  auto* button = Widget("Button", 200, 200, 100, 50)->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  auto* w = canvasObj->AddComponent<Watcher>();
  // OnUpdate dereferences this pointer without a check, so it has to be set before the first step.
  w->clicks = &clicks;
  input.MouseDown(200, 200);
  world.Step();
  input.MouseUp(200, 200);
  world.Step();
  EXPECT_EQ(w->clicksSeenInUpdate, 1);
}

TEST_F(UiTest, TopmostWidgetWinsAndNonInteractableSwallows) {
  auto* below = Widget("Below", 300, 300, 200, 200)->AddComponent<Button>();
  auto* above = Widget("Above", 300, 300, 100, 100)->AddComponent<Button>();
  int belowClicks = 0, aboveClicks = 0;
  below->onClick.AddListener([&] { ++belowClicks; });
  above->onClick.AddListener([&] { ++aboveClicks; });

  // Below covers 200 to 400 on both axes and Above 250 to 350, so this point lies in both, and the
  // widget created second wins.
  ClickAt(300, 300);
  EXPECT_EQ(aboveClicks, 1);
  EXPECT_EQ(belowClicks, 0);
  ClickAt(220, 220);  // only the lower one is there
  EXPECT_EQ(belowClicks, 1);

  // Stays false for the rest of the test. If Above were still hit in the later cases it would
  // swallow the click, so a rising belowClicks shows that it was skipped.
  above->interactable = false;
  ClickAt(300, 300);
  EXPECT_EQ(aboveClicks, 1) << "non-interactable buttons do not act";
  EXPECT_EQ(belowClicks, 1) << "... and do not let the click through";

  // A graphic that is not a raycast target, an inactive object, a disabled image: not hit.
  above->GetComponent<Image>()->raycastTarget = false;
  ClickAt(300, 300);
  EXPECT_EQ(belowClicks, 2);
  // Restored first, so that the next case depends on the inactive object alone.
  above->GetComponent<Image>()->raycastTarget = true;
  above->gameObject->SetActive(false);
  ClickAt(300, 300);
  EXPECT_EQ(belowClicks, 3);
}

TEST_F(UiTest, ChildTextBubblesToButtonAndLaterCanvasDrawsOnTop) {
  SceneObject* b = Widget("Button", 400, 400, 200, 80);
  auto* button = b->AddComponent<Button>();
  SceneObject* label = world.scene().CreateObject("Label", &b->transform);
  // Anchors in opposite corners with a zero sizeDelta stretch the label over the whole button. The
  // click at the centre therefore meets the text first and reaches the button only by passing up
  // to the parent.
  label->AddComponent<RectTransform>()->anchorMax = {1, 1};
  label->GetComponent<RectTransform>()->anchorMin = {0, 0};
  label->GetComponent<RectTransform>()->sizeDelta = {0, 0};
  label->AddComponent<Text>()->raycastTarget = true;
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  ClickAt(400, 400);
  EXPECT_EQ(clicks, 1);

  // A second canvas with a higher sorting order covers the first.
  SceneObject* top = world.scene().CreateObject("Top");
  auto* topCanvas = top->AddComponent<Canvas>();
  topCanvas->referenceResolution = {1280, 720};
  topCanvas->sortingOrder = 5;
  auto* cover = Widget("Cover", 400, 400, 50, 50, top)->AddComponent<Button>();
  int coverClicks = 0;
  cover->onClick.AddListener([&] { ++coverClicks; });
  ClickAt(400, 400);
  EXPECT_EQ(coverClicks, 1);
  EXPECT_EQ(clicks, 1);
  // The order is read again for the next click: at -1 the cover falls behind the first canvas, and
  // the same point now reaches the button, taking clicks from 1 to 2.
  topCanvas->sortingOrder = -1;
  ClickAt(400, 400);
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, PointerOverWidgetPerPointer) {
  Widget("Panel", 100, 100, 100, 100);
  input.MouseMove(100, 100);
  world.Step();
  // Without an argument the question is about the mouse, whose pointer id is -1. Fingers are asked
  // for by the id given to TouchBegin.
  EXPECT_TRUE(Input::IsPointerOverWidget());
  input.MouseMove(500, 500);
  // The panel spans 50 to 150 on both axes, so finger 3 is inside it, while finger 4 and the mouse
  // are not. Each answer has to come from that pointer's own position.
  input.TouchBegin(3, 120, 80);
  input.TouchBegin(4, 900, 80);
  world.Step();
  EXPECT_FALSE(Input::IsPointerOverWidget(-1));
  EXPECT_TRUE(Input::IsPointerOverWidget(3));
  EXPECT_FALSE(Input::IsPointerOverWidget(4));
  EXPECT_FALSE(Input::IsPointerOverWidget(7)) << "no such finger";
}

TEST_F(UiTest, EachFingerIsItsOwnPointer) {
  auto* left = Widget("Left", 200, 200, 100, 100)->AddComponent<Button>();
  auto* right = Widget("Right", 800, 200, 100, 100)->AddComponent<Button>();
  int l = 0, r = 0;
  left->onClick.AddListener([&] { ++l; });
  right->onClick.AddListener([&] { ++r; });
  input.TouchBegin(0, 200, 200);
  world.Step();
  input.TouchBegin(1, 800, 200);
  world.Step();
  // Finger 0 pressed and released on Left, which completes a click there even though finger 1 went
  // down on Right in between.
  input.TouchEnd(0);
  world.Step();
  EXPECT_EQ(l, 1);
  EXPECT_EQ(r, 0) << "finger 1 is still down";
  // Left spans x 150 to 250, so finger 1 is lifted over a widget it never pressed. A click needs
  // press and release on the same widget, hence neither count moves.
  input.TouchMove(1, 200, 200);  // slides off its button
  world.Step();
  input.TouchEnd(1);
  world.Step(2);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(l, 1) << "a release over another widget is no click of it";
}

TEST_F(UiTest, DragSliderSetsValueAndRaisesEvents) {
  // Track from x = 100 to 500; handle area is the slider itself.
  auto* slider = Widget("Slider", 300, 100, 400, 40)->AddComponent<Slider>();
  slider->minValue = 0;
  slider->maxValue = 10;
  auto* probe = canvasObj->AddComponent<BindingProbe>();
  slider->onValueChanged.bindings.push_back(BindingTo(probe, "Got", true));

  // (200 - 100) / 400 = 0.25 of the track, times the range of 10, gives 2.5. The press alone sets
  // the value; no movement is needed.
  input.MouseDown(200, 100);  // a quarter along
  world.Step();
  EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
  input.MouseMove(400, 110);
  world.Step();
  EXPECT_FLOAT_EQ(slider->Value(), 7.5f);
  input.MouseMove(900, 110);  // past the end: clamped
  world.Step();
  // At y = 300 the pointer is far outside the slider's band of 80 to 120, yet the drag goes on
  // because it began on the slider.
  input.MouseMove(900, 300);  // moving while still at the end changes nothing
  world.Step();
  input.MouseUp(900, 300);
  world.Step();
  EXPECT_FLOAT_EQ(slider->Value(), 10);
  // One entry for each different value: the second move at the end and the release both leave 10
  // as it is and raise nothing.
  EXPECT_EQ(probe->values, (std::vector<float>{2.5f, 7.5f, 10}));

  slider->wholeNumbers = true;
  // Rounding comes after the track position is mapped to the range: (161 - 100) / 400 * 10 =
  // 1.525.
  input.MouseDown(161, 100);  // 1.525 rounds to 2
  world.Step();
  input.MouseUp(161, 100);
  world.Step();
  EXPECT_FLOAT_EQ(slider->Value(), 2);
}

TEST_F(UiTest, SliderFillFollowsValue) {
  SceneObject* s = Widget("Slider", 300, 100, 400, 40);
  SceneObject* fill = Widget("Fill", 0, 0, 0, 0, s);
  auto* slider = s->AddComponent<Slider>();
  slider->fillRect = fill->GetComponent<RectTransform>();
  fill->GetComponent<RectTransform>()->anchoredPosition = {0, 0};
  fill->GetComponent<RectTransform>()->pivot = {0, 0};
  // The fill was created with zero size, so the rectangle below is the slider's doing. With the
  // default range of 0 to 1, a quarter of the 400 wide track is 100 units, starting at the track's
  // left edge, x = 100. There is no step in between: the fill must follow at once.
  slider->SetValue(0.25f);
  const Rect r = fill->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_FLOAT_EQ(r.x, 100);
  EXPECT_FLOAT_EQ(r.width, 100);
  EXPECT_FLOAT_EQ(r.height, 40);
}

TEST_F(UiTest, ClickFlipsToggleAndCheckMark) {
  SceneObject* t = Widget("Toggle", 100, 100, 40, 40);
  SceneObject* mark = Widget("Checkmark", 20, 20, 30, 30, t);
  auto* toggle = t->AddComponent<Toggle>();
  toggle->graphic = mark->GetComponent<Image>();
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  // A toggle starts on, which is why the recorded events read false first and then true.
  ASSERT_TRUE(toggle->IsOn());
  ClickAt(100, 100);
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_EQ(mark->GetComponent<Image>()->DrawColor().a, 0);
  ClickAt(110, 90);  // on the check mark: bubbles up to the toggle
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(UiTest, DropdownOpensAndPicksEntry) {
  SceneObject* d = Widget("Dropdown", 300, 500, 200, 40);
  SceneObject* caption = world.scene().CreateObject("Label", &d->transform);
  caption->AddComponent<RectTransform>();
  auto* dropdown = d->AddComponent<Dropdown>();
  dropdown->captionText = caption->AddComponent<Text>();
  dropdown->options = {"English", "中文", "日本語"};
  dropdown->RefreshShownValue();
  auto* behind = Widget("Behind", 300, 420, 200, 40)->AddComponent<Button>();  // under entry 1
  int behindClicks = 0;
  behind->onClick.AddListener([&] { ++behindClicks; });
  std::vector<int> seen;
  dropdown->onValueChanged.AddListener([&](int v) { seen.push_back(v); });

  ClickAt(300, 500);
  ASSERT_TRUE(dropdown->IsExpanded());
  EXPECT_TRUE(Input::IsPointerOverWidget(-1));
  // Entries hang below the widget, 40 units each: entry 0 is centred at y = 460, 1 at 420.
  ClickAt(300, 420);
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->Value(), 1);
  EXPECT_EQ(dropdown->captionText->text, "中文");
  EXPECT_EQ(behindClicks, 0) << "the open list covers what lies under it";

  ClickAt(300, 500);
  // Entry 1 spans y 400 to 440, so 425 picks it again. The click after this one opens the list
  // once more for the case that closes it without a pick.
  ClickAt(300, 425);  // entry 1 again: no change, no event
  ClickAt(300, 500);
  ClickAt(1000, 100);  // elsewhere: closes without picking
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->Value(), 1);
  EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST_F(UiTest, InputFieldTakesTypedTextUntilReturn) {
  SceneObject* f = Widget("Field", 300, 300, 200, 40);
  SceneObject* label = world.scene().CreateObject("Text", &f->transform);
  label->AddComponent<RectTransform>();
  auto* field = f->AddComponent<InputField>();
  field->textComponent = label->AddComponent<Text>();
  field->characterLimit = 5;
  std::vector<std::string> changes, ends;
  field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
  field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

  input.Type("ab");
  world.Step();
  EXPECT_EQ(field->GetText(), "") << "not focused yet";
  ClickAt(300, 300);
  ASSERT_TRUE(field->IsFocused());
  // Three characters but four bytes in UTF-8, since é takes two. The backspace that follows has to
  // remove é whole and leave "k<"; the < is kept as plain text.
  input.Type("k<é");
  world.Step();
  EXPECT_EQ(field->GetText(), "k<é");
  EXPECT_EQ(field->textComponent->text, "k<é");
  input.PressKey("backspace");
  world.Step();
  input.ReleaseKey("backspace");
  // "k<" leaves room for three more under the limit of 5, so x, y and z go in and the ! is
  // dropped.
  input.Type("xyz!");  // cut at five characters
  world.Step();
  EXPECT_EQ(field->GetText(), "k<xyz");
  input.PressKey("return");
  world.Step();
  input.ReleaseKey("return");
  world.Step();
  EXPECT_FALSE(field->IsFocused());
  // Characters typed within one step arrive as a single change, so there is one entry for each
  // editing step. The "ab" typed before the field had focus left no trace.
  EXPECT_EQ(changes, (std::vector<std::string>{"k<é", "k<", "k<xyz"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"k<xyz"}));

  // A press elsewhere also ends an edit.
  ClickAt(300, 300);
  ClickAt(900, 600);
  EXPECT_FALSE(field->IsFocused());
  // This edit changed nothing, yet ending it still raises onEndEdit: the event marks the end of
  // editing, not a new text.
  EXPECT_EQ(ends.size(), 2u);
}
