#pragma once
// Every preference key of the game, with its one type: the fixed keys declared once here, the
// composed keys made by the builders below. Readers pass their own default to Get.
#include <string>
#include <string_view>

#include "core/pref_key.h"

namespace PrefKeys {
using detail::Make;

// Settings.
// Difficulty index of the slider: 0 easy, 1 normal, 2 hard, 3 hell.
inline const FloatKey DifficultyRawdata = Make<float>("Difficulty_Rawdata");
// Time-scale factor of the difficulty index (0.7, 1.0, 1.3, 1.6).
inline const FloatKey Difficulty = Make<float>("Difficulty");
inline const FloatKey Sensitivity = Make<float>("Sensitivity");
// Volumes, 0 to 1.
inline const FloatKey GeneralVolume = Make<float>("GeneralVolume");
inline const FloatKey BackgroundVolume = Make<float>("BackgroundVolume");
inline const FloatKey EffectVolume = Make<float>("EffectVolume");
// "en", "ch", "jp".
inline const StringKey Language = Make<std::string>("Language");
// "PC_Keyboard", "Mobile_Touch", "Mobile_Gyro", "Mobile_Keyboard".
inline const StringKey MovementType = Make<std::string>("MovementType");
// Gyroscope steering variant.
inline const IntKey GyroMode = Make<int>("GyroMode");
// 1: obstacle contact and the time-out do not kill.
inline const IntKey Immortal = Make<int>("Immortal");
// 1 phone, 0 computer.
inline const IntKey DeviceIsPhone = Make<int>("DeviceIsPhone");

// Video and comfort settings of our own (a command-line option beats the stored value).
// 1 fullscreen, 0 a window.
inline const IntKey VideoFullscreen = Make<int>("VideoFullscreen");
// 1 frames wait for the display's refresh, 0 they do not.
inline const IntKey VideoVSync = Make<int>("VideoVSync");
// Render quality: "low" or "high".
inline const StringKey VideoQuality = Make<std::string>("VideoQuality");
// 1: the effects beyond the game's design (death freeze and shake, speed streaks, the field-of-view
// kick) stay still; the designed shake and fades are kept.
inline const IntKey ReduceMotion = Make<int>("ReduceMotion");
// 1: the ghost of the best run and the death marks are shown in a level, 0: they are not (they are
// still kept).
inline const IntKey GhostEnabled = Make<int>("GhostEnabled");

// Key bindings: key names, lower-cased by their readers.
inline const StringKey LeftKey = Make<std::string>("LeftKey");
inline const StringKey RightKey = Make<std::string>("RightKey");
inline const StringKey SkillKey = Make<std::string>("SkillKey");
inline const StringKey FlyKey = Make<std::string>("FlyKey");
inline const StringKey ForwardKey = Make<std::string>("ForwardKey");
inline const StringKey SkillReleasing = Make<std::string>("Skill-Releasing");

// Death statistics and advert counters.
inline const IntKey EasyDeathNum = Make<int>("EasyDeathNum");
inline const IntKey NormalDeathNum = Make<int>("NormalDeathNum");
inline const IntKey HardDeathNum = Make<int>("HardDeathNum");
inline const IntKey HellDeathNum = Make<int>("HellDeathNum");
inline const IntKey TotalDeathNum = Make<int>("TotalDeathNum");
inline const IntKey AdvDeathNum = Make<int>("AdvDeathNum");
inline const IntKey TargetAdvDeathNum = Make<int>("TargetAdvDeathNum");

// Progress markers.
inline const IntKey CompleteAll = Make<int>("CompleteAll");
inline const IntKey AccessToAllLevels = Make<int>("AccessToAllLevels");

// Tutorials and the front-page intro.
inline const IntKey GlobalTutorialConfig = Make<int>("GlobalTutorialConfig");
inline const StringKey IsPlayerTutorialEnabled = Make<std::string>("IsPlayerTutorialEnabled");
inline const IntKey EnteringGame = Make<int>("EnteringGame");

// Best progress of a scene in percent: name + "Percent" ("FinalLevelPercent" for "FinalLevel").
IntKey Progress(std::string_view sceneName);
// Progress as the level pages read it: category word + n + "Percent" (Normal3Percent; also
// FinalLevel1Percent for the final page).
IntKey CategoryProgress(std::string_view categoryWord, int n);
// The older progress records: "Level" + n with two digits at least + "Percent" (Level07Percent).
IntKey OldProgress(int n);
// Last finishing time of a timed level: "TimingRecord/" + code + "/" + chapter + "/" + number.
FloatKey TimingRecord(int code, int chapter, int number);
// Best time of a timed level: its timing record + "_BestTime".
FloatKey BestTime(const FloatKey& timingRecord);
// "false": no tutorial in that scene: "Is" + scene name + "TutorialEnabled".
StringKey TutorialEnabled(std::string_view sceneName);
}  // namespace PrefKeys
