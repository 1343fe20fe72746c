#include "src/shell/scenery/MovingObjects.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "src/shell/menu/MenuSwipe.h"

void MovingObjects::Update() {
    const float row = -2 * transform()->position().x;
    const MenuSwipe* menu = MenuSwipe::instance.get();
    const float push = menu ? menu->deltaInretia : 0;
    for (const MoveObjects& entry : objects) {
        engine::GameObject* go = entry.movingObject.get();
        if (!go) continue;
        engine::Transform* t = go->transform();
        const float x = row > 0 ? engine::Mathf::Repeat(t->localPosition().x, row) : 0;
        // The world y goes into the local y: the scene keeps these rows under a parent at y 0.
        t->SetLocalPosition({x, t->position().y, 0});
        t->Translate({(entry.speed + push) * engine::Time::deltaTime(), 0, 0});
    }
}
