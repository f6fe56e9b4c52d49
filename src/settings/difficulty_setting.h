#pragma once
// The difficulty slider of the settings page: four steps (easy, normal, hard, hell), each storing
// the speed factor a run's time scale uses, and the step's name in the current language.
#include "platform/core/core.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

class LanguageManagement;

class Difficulty_Setting : public Component {
 public:
  // The slider on "DifficultySlider": whole steps 0 to 3.
  Ref<Slider> slider;
  // The text on "DifficultyText": the step's name.
  Ref<Text> DifficultyText;
  // The dictionary on "WelcomeManager".
  Ref<LanguageManagement> textmanager;

  // Stores the slider's step and its speed factor and shows the step's name.
  void UpdateDifficulty();
  // The speed factor of a slider value: 0.7, 1.0, 1.3, 1.6 for 0 to 3, else 0.7.
  static float GetReal_Dvalue(float slider_value);

  void Describe(Fields& f) override;
  void OnCreate() override;

 private:
  // Finds the dictionary, slider and text and sets the slider to the stored step; once. A language
  // change can reach this component before the scene load has created it.
  void Initialise();
  bool initialised_ = false;
};
