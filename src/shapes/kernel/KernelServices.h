#pragma once
// What other areas of the shapes game (statistics, rating) add to the kernel's start-up, so the
// kernel needs none of their headers. The content hands the kernel one of these.

#include "src/shapes/settings/Config.h"

namespace Game::Shapes {

class KernelServices {
public:
    virtual ~KernelServices() = default;
    // Make and register the statistics; called where they stand in the registry's order.
    virtual void RegisterStatistics() {}
    // Make and register the rating, after the settings are registered.
    virtual void RegisterRating(const Settings::Config& /*theConfig*/) {}
    // The last start-up step, before the main menu: load, count and save the statistics.
    virtual void OnLoadAndStart() {}
};

} // namespace Game::Shapes
