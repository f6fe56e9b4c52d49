/*
 * Logs each request and drops it; Show queues nothing, so a caller waiting for a Failed result
 * gets no callback.
 */
#include "platform/ads/null_advert_service.h"

#include "platform/log/log.h"

void NullAdvertService::Initialize(const std::string&, bool) {
  Log::Info("Adverts: no advert service installed; adverts are off");
}

bool NullAdvertService::IsReady(const std::string&) const { return false; }

void NullAdvertService::Show(const std::string& placement) {
  Log::Warning("Adverts: no advert service installed; cannot show \"" + placement + "\"");
}
