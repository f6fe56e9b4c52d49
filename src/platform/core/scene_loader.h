#pragma once
// Scene and template files (JSON). Loading is strict: an unknown component or field, a value of
// the wrong type or a reference to nothing is an error naming the file, the object path and the
// field, and nothing is half-built.
//
// Scene file:    {"objects": [ OBJECT, ... ]}
// Template file: {"root": OBJECT}
// OBJECT:        {"name": "Player", "tag": "Player", "active": true,
//                 "transform": {"position": [x,y,z], "rotation": [ex,ey,ez] or [x,y,z,w],
//                               "scale": [x,y,z]},
//                 "components": [{"type": "RigidBody", "enabled": true, "mass": 1}, ...],
//                 "children": [ OBJECT, ... ]}
//   or an embedded template instance:
//                {"template": "Prefabs/LevelBase", "name": ..., "active": ..., "transform": ...,
//                 "overrides": {"Player": {"active": false, "components": {"PlayerMovement":
//                               {"speed": 3}}}, ".": {...}},  (paths inside the instance)
//                 "components": [ extra components ], "children": [ extra children ]}
// References:    {"ref": "Canvas/StartPanel"} (path from the file's roots; in a template file
//                 from the template root: "." is the root itself), with "component": "Type"
//                 to pick a component; templates as {"template": "Prefabs/X"}; assets by path.
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/scene_object.h"

class Scene;

class SceneLoader {
 public:
  // Builds the objects of "Scenes/<name>.scene.json" into the (empty) scene without running any
  // hook. False with `error` set, and the scene left empty, if anything is wrong.
  static bool BuildScene(Scene& scene, std::string_view name, std::string& error);
  // The same from a parsed document; `file` names it in messages.
  static bool BuildScene(Scene& scene, const nlohmann::json& doc, std::string_view file, std::string& error);
  // Builds a template tree from "<path>.template.json", with its references resolved; nullptr
  // with `error` set on failure. Templates it names are taken from the scene's store.
  static bool BuildTemplate(Scene& scene, std::string_view path, ObjectTree& out, std::string& error);
  static bool BuildTemplate(Scene& scene, const nlohmann::json& doc, std::string_view file, ObjectTree& out,
                            std::string& error);
  // An object tree with every described field, as JSON text (for debugging and tools).
  static std::string Dump(const SceneObject& root);
};
