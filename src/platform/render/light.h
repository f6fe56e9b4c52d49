#pragma once
// A directional light: shines along its object's forward axis. The brightest enabled one lights
// the scene and, with shadows on, casts the shadow map.
#include "platform/core/component.h"
#include "platform/math/color.h"

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color{1.0f, 0.96f, 0.84f, 1};
  float intensity = 1;
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 1;

  void Describe(Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;
};
