/*
 * Remembers where the vehicles of the picture stand and sends them off from there.
 * TakeInitialPositions must run before MoveObjects, which otherwise finds no positions and moves
 * nothing.
 */
#pragma once
// The vehicles already standing in the transport picture: they start driving with the game.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "src/minigames/transport/MoveTransport.h"

class AnimateEnabledObjects : public engine::Behaviour {
public:
    std::vector<engine::Ref<MoveTransport>> moveTransports;

    void TakeInitialPositions() {
        _initalPositions.clear();
        for (auto& v : moveTransports) {
            // An empty entry still stores a zero position, so that index i means the same vehicle
            // in both lists.
            engine::Vector3 p = v ? v->transform()->position() : engine::Vector3{};
            _initalPositions.push_back({p.x, p.y});
        }
    }
    void MoveObjects() {
        for (size_t i = 0; i < moveTransports.size() && i < _initalPositions.size(); ++i) {
            MoveTransport* v = moveTransports[i].get();
            if (!v) continue;
            // The position goes first because TweenMoveTransport works out its duration from the
            // current x.
            v->transform()->SetPosition({_initalPositions[i].x, _initalPositions[i].y, 0});
            v->TweenMoveTransport();
        }
    }

private:
    std::vector<engine::Vector2> _initalPositions;
};
