/*
 * On creation this looks up the device and level managers, decides between the two camera sets and
 * switches the rig's child cameras to match. configCamera can also be called later to switch
 * again.
 */
#include "camera/camera_selector.h"

#include "core/device_manager.h"
#include "core/hub.h"
#include "core/level_manager.h"

void CameraSelector::Describe(Fields& f) {
  f.Field("deviceManager", deviceManager);
  f.Field("levelManager", levelManager);
  f.Field("ForcedShutDownShader", ForcedShutDownShader);
  f.Method("configCamera", &CameraSelector::configCamera);
}

void CameraSelector::OnCreate() {
  deviceManager = Hub::OnGameManager<DeviceManager>();
  levelManager = Hub::OnGameManager<LevelManager>();
  // A missing device manager is treated like a computer.
  if (!deviceManager || !deviceManager->IsPhone) {
    configCamera(true);
    return;
  }
  const int chapter = levelManager ? levelManager->LevelChapter : 0;
  Log::Info(std::to_string(chapter));
  // Without a level manager the chapter is 0, so the flag alone decides. Chapter 2 with the flag
  // off turns the phone pair on.
  configCamera(chapter == 1 || chapter == 3 || ForcedShutDownShader);
}

void CameraSelector::configCamera(bool state) {
  const struct {
    const char* name;
    bool active;
  } cameras[] = {{"MainCameraOrigin", state}, {"Main Camera", !state}, {"PSRenderingCamera", !state}};
  for (const auto& c : cameras) {
    if (Transform* child = transform->Find(c.name)) {
      child->Owner()->SetActive(c.active);
    } else {
      // A missing camera is only logged, so the remaining ones are still switched.
      Log::Warning("CameraSelector: no camera \"" + std::string(c.name) + "\" under " + gameObject->Path());
    }
  }
}
