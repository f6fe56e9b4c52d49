#pragma once
// Scene loading by name or by scene index, taking effect at the end of the frame.
#include <string>
#include <string_view>
#include <vector>

class SceneManager {
 public:
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  // Same end-of-frame behaviour as LoadScene.
  static void LoadSceneAsync(std::string_view name) { LoadScene(name); }
  static void LoadSceneAsync(int buildIndex) { LoadScene(buildIndex); }
  // Whether a load by that name or scene index finds its scene file, so a caller can keep its
  // state when it would not (a file that exists can still fail to build).
  static bool CanLoadScene(std::string_view name);
  static bool CanLoadScene(int buildIndex);
  static std::string ActiveSceneName();
  // Position of the active scene in the scene list, or -1.
  static int ActiveSceneIndex();
  // The scene list ("LevelNames/LevelNames").
  static const std::vector<std::string>& SceneList();
  static int SceneCountInBuildSettings();
};

class Application {
 public:
  // Ends the run after the current frame.
  static void Quit();
  static bool IsQuitting();
};
