#pragma once
// The adverts settings resource "Settings/adverts" (data/Settings/adverts.json):
// {"gameId": "...", "testMode": true, "houseAdvertSeconds": 5, "skippableAfterSeconds": 3,
//  "houseAdvert": {"title": "...", "body": "...", ...}} (the words of HouseAdvertTexts).
// The store identifier lives there, not in code.
#include <string>
#include <string_view>

// The panel's words ("{s}" stands for a number of seconds); the settings resource may change them.
struct HouseAdvertTexts {
  std::string title = "RUNCUBE";
  std::string body = "New courses, new skills, the same cube.\nHow far will it roll?";
  std::string badge = "Advert";
  std::string rewardIn = "Reward in {s}";
  std::string skipIn = "Skip in {s}";
  std::string skip = "Skip";
  std::string banner = "RUNCUBE  -  every course harder than the last";
};

struct AdvertSettings {
  std::string gameId;  // empty when the resource is missing
  bool testMode = true;
  float houseAdvertSeconds = 5;
  float skippableAfterSeconds = 3;
  HouseAdvertTexts houseAdvert;

  // Reads the resource; a missing file, bad JSON or a wrong type logs a warning and keeps defaults.
  static AdvertSettings Load(std::string_view resourcePath = "Settings/adverts");
};
