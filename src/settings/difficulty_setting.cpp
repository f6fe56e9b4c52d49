/*
 * Turns the slider's step into a stored speed factor, a stored raw step and a translated name.
 * UpdateDifficulty does the work and calls Initialise first, so it can run before OnCreate. At
 * step 2 it stores 1.3 and 2 and shows the text for "harddisplay".
 */
#include "settings/difficulty_setting.h"

#include "core/hub.h"
#include "core/pref_keys.h"
#include "localisation/language_management.h"

namespace {
// The component on the named object: below this one first (the page may be hidden), else anywhere.
template <class T>
T* Named(const SceneObject& self, std::string_view name) {
  Transform* t = self.transform.Find(name);
  SceneObject* obj = t ? t->Owner() : SceneObject::Find(name);
  return obj ? obj->GetComponent<T>() : nullptr;
}

// Matches whole steps exactly: 1.5 has no name, so UpdateDifficulty leaves the old text standing,
// though it has already stored 1.5 with the factor 0.7.
const char* NameKeyOf(float value) {
  if (value == 0) return "easydisplay";
  if (value == 1) return "normaldisplay";
  if (value == 2) return "harddisplay";
  if (value == 3) return "helldisplay";
  return nullptr;
}
}  // namespace

void Difficulty_Setting::Describe(Fields& f) {
  f.Field("slider", slider);
  f.Field("DifficultyText", DifficultyText);
  f.Field("textmanager", textmanager);
  f.Method("UpdateDifficulty", &Difficulty_Setting::UpdateDifficulty);
}

void Difficulty_Setting::OnCreate() { Initialise(); }

void Difficulty_Setting::Initialise() {
  if (initialised_) return;
  // Set before the slider is moved below, so an UpdateDifficulty run by that change does not start
  // the set-up again. Lookups that fail are not retried either.
  initialised_ = true;
  if (!textmanager) {
    SceneObject* hub = Hub::WelcomeManagerObject();
    textmanager = hub ? hub->GetComponent<LanguageManagement>() : nullptr;
  }
  if (!slider) slider = Named<Slider>(*gameObject, "DifficultySlider");
  if (!DifficultyText) DifficultyText = Named<Text>(*gameObject, "DifficultyText");
  if (!slider) {
    Log::Warning("Difficulty_Setting: no slider on \"DifficultySlider\"");
    return;
  }
  slider->SetValue(PrefKeys::DifficultyRawdata.Get(1));
}

float Difficulty_Setting::GetReal_Dvalue(float slider_value) {
  if (slider_value == 1) return 1.0f;
  if (slider_value == 2) return 1.3f;
  if (slider_value == 3) return 1.6f;
  return 0.7f;
}

void Difficulty_Setting::UpdateDifficulty() {
  Initialise();
  if (!slider) return;
  const float v = slider->Value();
  PrefKeys::Difficulty.Set(GetReal_Dvalue(v));
  PrefKeys::DifficultyRawdata.Set(v);
  const char* key = NameKeyOf(v);
  if (!key || !DifficultyText) return;
  // Without a dictionary the key itself is shown.
  DifficultyText->text = textmanager ? textmanager->GetChangableText(key) : std::string(key);
}
