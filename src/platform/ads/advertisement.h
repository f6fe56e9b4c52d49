#pragma once
// Static access to the adverts service for gameplay. The installed service belongs to the running
// Engine (it survives scene loads, with its listeners) and is ticked at the end of every frame.
#include <memory>

#include "platform/ads/advert_service.h"

class Advertisement {
 public:
  // The installed service, or a null one that is never ready.
  static AdvertService& Service();
  // Installs a service on the current engine, replacing any earlier one (nullptr removes it).
  // Returns the service, or nullptr (logged) when no engine is running.
  static AdvertService* Install(std::unique_ptr<AdvertService> service);
  // Same, keeping the concrete type for the caller.
  template <class T>
  static T* Install(std::unique_ptr<T> service) {
    T* raw = service.get();
    return Install(std::unique_ptr<AdvertService>(std::move(service))) ? raw : nullptr;
  }
  // Whether a real (non-null) service is installed.
  static bool IsInstalled();
};
