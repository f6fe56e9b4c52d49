#include "platform/render/mesh_filter.h"

#include "platform/core/scene.h"
#include "platform/core/component_registry.h"

RUNCUBE_REGISTER_COMPONENT(MeshFilter);

void MeshFilter::Describe(Fields& f) { f.Field("mesh", mesh); }
