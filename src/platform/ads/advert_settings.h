#pragma once
// The adverts settings resource "Settings/adverts" (data/Settings/adverts.json):
// {"gameId": "...", "testMode": true, "houseAdvertSeconds": 5, "skippableAfterSeconds": 3}.
// The store identifier lives there, not in code.
#include <string>
#include <string_view>

struct AdvertSettings {
  std::string gameId;  // empty when the resource is missing
  bool testMode = true;
  float houseAdvertSeconds = 5;
  float skippableAfterSeconds = 3;

  // Reads the resource; a missing file, bad JSON or a wrong type logs a warning and keeps defaults.
  static AdvertSettings Load(std::string_view resourcePath = "Settings/adverts");
};
