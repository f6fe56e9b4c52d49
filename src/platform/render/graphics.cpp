/*
 * Forwards to the current RenderService, or does nothing without one.
 */
#include "platform/render/graphics.h"

#include "platform/render/render_service.h"

void Graphics::Blit(const Texture* src, RenderTexture* dst, const Material* material) {
  if (RenderService* r = RenderService::Current()) r->Blit(src, dst, material);
}
