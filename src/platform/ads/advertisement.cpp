#include "platform/ads/advertisement.h"

#include "platform/ads/null_advert_service.h"
#include "platform/core/engine.h"
#include "platform/core/engine_service.h"
#include "platform/log/log.h"

namespace {
// Holds the service inside the engine, so it lives as long as the run and not as long as a scene.
class AdvertHost final : public EngineService {
 public:
  void BeginFrame(float unscaledDt) override { dt_ = unscaledDt; }
  // Input has been read and every update has run: timers, keys and callbacks go here.
  void EndFrame() override {
    if (service) service->Tick(dt_);
  }
  int Order() const override { return 100; }
  std::unique_ptr<AdvertService> service;

 private:
  float dt_ = 0;
};

AdvertHost* Host() {
  Engine* e = Engine::Current();
  return e ? e->FindService<AdvertHost>() : nullptr;
}
}  // namespace

AdvertService& Advertisement::Service() {
  static NullAdvertService none;
  AdvertHost* host = Host();
  return host && host->service ? *host->service : none;
}

AdvertService* Advertisement::Install(std::unique_ptr<AdvertService> service) {
  Engine* e = Engine::Current();
  if (!e) {
    Log::Error("Adverts: no engine is running; the advert service is not installed");
    return nullptr;
  }
  AdvertHost* host = e->FindService<AdvertHost>();
  if (!host) {
    auto made = std::make_unique<AdvertHost>();
    host = made.get();
    e->AddService(std::move(made));
  }
  host->service = std::move(service);
  return host->service.get();
}

bool Advertisement::IsInstalled() {
  AdvertHost* host = Host();
  return host && host->service;
}
