#pragma once
// A headless world with scripted input, the widget service and a 1280 x 720 canvas laid out one
// canvas unit per pixel, plus helpers to place widgets by centre and size.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/ui_service.h"
#include "platform/ui/ui_system.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

class UiTest : public ::testing::Test {
 protected:
  UiTest() : input(InstallScriptedInput(world.engine())) {
    UiService::Install(world.engine());
    Scene& s = world.NewScene();
    canvasObj = s.CreateObject("Canvas");
    canvas = canvasObj->AddComponent<Canvas>();
    canvas->referenceResolution = {1280, 720};
  }

  // An object under `parent` (the canvas by default) centred at (x, y) in canvas units from the
  // canvas's bottom-left, with an Image so it can be hit.
  SceneObject* Widget(const std::string& name, float x, float y, float w, float h, SceneObject* parent = nullptr) {
    SceneObject* o = world.scene().CreateObject(name, &(parent ? parent : canvasObj)->transform);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
    o->AddComponent<Image>();
    return o;
  }

  // Press and release at one place over two frames.
  void ClickAt(float x, float y) {
    input.MouseDown(x, y);
    world.Step();
    input.MouseUp(x, y);
    world.Step();
  }

  TestWorld world;
  ScriptedInput& input;
  SceneObject* canvasObj = nullptr;
  Canvas* canvas = nullptr;
};
