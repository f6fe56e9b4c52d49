/*
 * Hands the component's mesh to Fields under the name "mesh".
 */
#include "platform/render/mesh_filter.h"

#include "platform/core/scene.h"

void MeshFilter::Describe(Fields& f) { f.Field("mesh", mesh); }
