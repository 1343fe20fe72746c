#pragma once
// An event that is emptied when raised: handlers added while it is being raised belong to the
// next raise. Copies start empty, like engine::Event.

#include <memory>
#include <utility>

#include "engine/core/Event.h"

namespace Game::Shapes::Engine::Common {

template <class... Args>
class OneShotEvent {
public:
    OneShotEvent() = default;
    OneShotEvent(const OneShotEvent&) : mEvent(std::make_shared<engine::Event<Args...>>()) {}
    OneShotEvent& operator=(const OneShotEvent&) { return *this; }

    engine::Event<Args...>& event() { return *mEvent; }
    bool empty() const { return mEvent->empty(); }
    void Clear() { mEvent->Clear(); }
    void Raise(Args... args) {
        auto raised = std::exchange(mEvent, std::make_shared<engine::Event<Args...>>());
        raised->Raise(args...);
    }

private:
    std::shared_ptr<engine::Event<Args...>> mEvent = std::make_shared<engine::Event<Args...>>();
};

} // namespace Game::Shapes::Engine::Common
