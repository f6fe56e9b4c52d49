/*
 * Holds the fixed word tables; numeral n sits at index n - 1, so IV is at 3.
 */
#include "core/data.h"

const std::array<std::string, 4> Data::LevelCategories = {"Normal", "Timing", "Space", "Portal"};
const std::array<std::string, 10> Data::RomeNumbers = {"I", "II", "III", "IV", "V",
                                                       "VI", "VII", "VIII", "IX", "X"};
