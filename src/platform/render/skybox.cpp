/*
 * Exposes the sky material to Fields under the name "material".
 */
#include "platform/render/skybox.h"

#include "platform/core/fields.h"
#include "platform/render/material.h"

void Skybox::Describe(Fields& f) { f.Field("material", material); }
