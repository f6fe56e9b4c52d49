/*
 * Resolves a component type, field name and channel to a float address that animation curves can
 * write to, or returns an empty channel with the reason in error.
 */
#include "platform/animation/field_channel.h"

#include "platform/core/fields.h"
#include "platform/core/scene_object.h"

FieldChannel FieldChannel::Find(SceneObject& object, const std::string& componentType, const std::string& field,
                                int channel, std::string& error) {
  FieldChannel out;
  Component* c = object.GetComponent(componentType);
  if (!c) {
    error = "no " + componentType + " on '" + object.Path() + "'";
    return out;
  }
  FieldList list;
  // Describe is run on this very component, so the list's pointers lead to its own fields.
  c->Describe(list);
  const FieldInfo* info = list.FindField(field);
  if (!info) {
    error = componentType + " has no field '" + field + "'";
    return out;
  }
  using namespace field_detail;
  int channels = 0;
  if (info->ops == FloatOps()) channels = 1;
  else if (info->ops == Vector2Ops()) channels = 2;
  else if (info->ops == Vector3Ops()) channels = 3;
  else if (info->ops == Vector4Ops() || info->ops == ColorOps()) channels = 4;
  if (channels == 0) {
    error = componentType + "." + field + " is not a float, colour or vector field";
    return out;
  }
  // A float takes -1 or 0. Wider fields need an index, so a colour accepts 0 to 3 and refuses -1.
  if (channels == 1 ? channel > 0 : (channel < 0 || channel >= channels)) {
    error = componentType + "." + field + " has no such channel";
    return out;
  }
  // Colours and vectors are plain runs of floats (r, g, b, a / x, y, z, w).
  out.ptr_ = static_cast<float*>(info->ptr) + (channel < 0 ? 0 : channel);
  // Kept beside the address so that Valid can tell when the component, and the field with it, is
  // gone.
  out.component_ = c;
  return out;
}
