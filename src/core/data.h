#pragma once
// Fixed tables shared by the menus, the progress keys and the audio manager.
#include <array>
#include <string>

struct Data {
  // Category words, in level-selection page order.
  static const std::array<std::string, 4> LevelCategories;
  // Roman numerals I to X.
  static const std::array<std::string, 10> RomeNumbers;
  // Default volumes on a scale of 0 to 10.
  struct Music {
    static constexpr float defaultGeneralVolume = 7;
    static constexpr float defaultBackgroundVolume = 7;
    static constexpr float defaultEffectVolume = 7;
  };
};
