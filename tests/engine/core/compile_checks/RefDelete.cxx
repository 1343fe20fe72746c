// Compiled by CTest twice: as is it must compile; with PLAYROOM_TRY_DELETE it must not,
// since a handle to an engine object is never the owner of it.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

void Use(engine::Ref<engine::GameObject> ref) {
    engine::GameObject* raw = ref;
    (void)raw;
#ifdef PLAYROOM_TRY_DELETE
    delete ref;
#endif
}
