#pragma once
// Preference keys shared by several components, each with one type everywhere, and the two
// record rules that several writers apply (counted death, best progress).
#include <string>
#include <string_view>

namespace PrefKeys {
// float: difficulty index 0 easy, 1 normal, 2 hard, 3 hell.
inline constexpr std::string_view DifficultyRawdata = "Difficulty_Rawdata";
// float: time-scale factor of the difficulty.
inline constexpr std::string_view Difficulty = "Difficulty";
// float: steering sensitivity.
inline constexpr std::string_view Sensitivity = "Sensitivity";
// float volumes 0..1.
inline constexpr std::string_view GeneralVolume = "GeneralVolume";
inline constexpr std::string_view BackgroundVolume = "BackgroundVolume";
inline constexpr std::string_view EffectVolume = "EffectVolume";
// string: "en", "ch", "jp".
inline constexpr std::string_view Language = "Language";
// string: control mode.
inline constexpr std::string_view MovementType = "MovementType";
// int: gyroscope variant.
inline constexpr std::string_view GyroMode = "GyroMode";
// int: 1 = obstacle contact and time-out do not kill.
inline constexpr std::string_view Immortal = "Immortal";
// int: 1 phone, 0 computer.
inline constexpr std::string_view DeviceIsPhone = "DeviceIsPhone";
// int death counters.
inline constexpr std::string_view EasyDeathNum = "EasyDeathNum";
inline constexpr std::string_view NormalDeathNum = "NormalDeathNum";
inline constexpr std::string_view HardDeathNum = "HardDeathNum";
inline constexpr std::string_view HellDeathNum = "HellDeathNum";
inline constexpr std::string_view TotalDeathNum = "TotalDeathNum";
inline constexpr std::string_view AdvDeathNum = "AdvDeathNum";
inline constexpr std::string_view TargetAdvDeathNum = "TargetAdvDeathNum";
// int progress records and markers.
inline constexpr std::string_view CompleteAll = "CompleteAll";
inline constexpr std::string_view AccessToAllLevels = "AccessToAllLevels";
// string key bindings (lower-cased by their readers).
inline constexpr std::string_view LeftKey = "LeftKey";
inline constexpr std::string_view RightKey = "RightKey";
inline constexpr std::string_view SkillKey = "SkillKey";
inline constexpr std::string_view FlyKey = "FlyKey";
inline constexpr std::string_view ForwardKey = "ForwardKey";
inline constexpr std::string_view SkillReleasing = "Skill-Releasing";
// int / string tutorial switches and the intro marker.
inline constexpr std::string_view GlobalTutorialConfig = "GlobalTutorialConfig";
inline constexpr std::string_view IsPlayerTutorialEnabled = "IsPlayerTutorialEnabled";
inline constexpr std::string_view EnteringGame = "EnteringGame";

// Progress key of a scene: name + "Percent" ("FinalLevelPercent" for "FinalLevel" too).
std::string ProgressKey(std::string_view sceneName);
// "Is" + scene name + "TutorialEnabled".
std::string TutorialEnabledKey(std::string_view sceneName);
// "TimingRecord/" + code + "/" + chapter + "/" + number.
std::string TimingRecordKey(int code, int chapter, int number);

// Counted death: per-difficulty counter, total, and the advert counter outside chapter 1
// levels 1 to 3.
void CountDeath(int levelChapter, int levelNumber);
// Best progress at a death or fall: stores floor(clamp(percent, 0, 100)) under `key` when the
// percent beats the stored int (default 0).
void UpdateProgress(std::string_view key, float percent);
}  // namespace PrefKeys
