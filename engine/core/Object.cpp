/*
 * Gives engine objects their ids, carries out their destruction and supplies the blocks through
 * which weak handles find them. While a runtime exists, Destroy only queues the object; the
 * runtime's destroy phase carries the destruction out later. CarryOutDestroy then moves an owned
 * object from freeObjects to the graveyard, where FlushGraveyard frees it. Clearing the block's
 * target empties all handles at once, before the memory goes.
 */
#include "engine/core/Object.h"

#include <atomic>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/RuntimeImpl.h"

namespace engine {

namespace {
std::atomic<int> g_nextInstanceId{1};

// Set while Instantiate copies components: every Ref copied meanwhile is recorded so it
// can be pointed at the copies afterwards.
thread_local std::vector<RefBase*>* t_cloneRecords = nullptr;
} // namespace

namespace detail {

RefBlock* BlockOf(const Object* object) {
    // A new block's count starts at 1, which is the object's own share; Retain adds the caller's,
    // so the first handle leaves it at 2. ~Object gives the object's share back.
    if (!object->block_) {
        object->block_ = new RefBlock();
        object->block_->target = object->destroyed_ ? nullptr : const_cast<Object*>(object);
    }
    object->block_->Retain();
    return object->block_;
}

void RecordRefCopy(RefBase* ref) {
    if (t_cloneRecords) t_cloneRecords->push_back(ref);
}

bool CloneInProgress() { return t_cloneRecords != nullptr; }

void BeginCloneRecording(std::vector<RefBase*>* records) { t_cloneRecords = records; }
void EndCloneRecording() { t_cloneRecords = nullptr; }

} // namespace detail

Object::Object() : instanceId_(g_nextInstanceId.fetch_add(1, std::memory_order_relaxed)) {}

Object::Object(std::string n) : name(std::move(n)), instanceId_(g_nextInstanceId.fetch_add(1, std::memory_order_relaxed)) {}

Object::Object(const Object& other)
    : name(other.name), instanceId_(g_nextInstanceId.fetch_add(1, std::memory_order_relaxed)) {}

Object::~Object() {
    if (block_) {
        block_->target = nullptr;
        block_->Release();
        block_ = nullptr;
    }
}

void Object::MarkDestroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    destroyPending_ = false;
    if (block_) block_->target = nullptr;
}

void Object::AdoptByRuntime() {
    if (ownedByRuntime_) return;
    ownedByRuntime_ = true;
    if (Runtime::Impl* rt = RtOrNull()) rt->freeObjects.push_back(this);
}

void Object::CarryOutDestroy() {
    if (destroyed_) return;
    // Runs before MarkDestroyed, so handles to this object still resolve inside the callback.
    OnObjectDestroyed();
    MarkDestroyed();
    if (ownedByRuntime_) {
        if (Runtime::Impl* rt = RtOrNull()) {
            std::erase(rt->freeObjects, this);
            rt->graveyard.push_back(this);
        } else {
            delete this;
        }
    }
}

void Object::Destroy(Object* object, float delay) {
    if (!object || object->destroyed_) return;
    Runtime::Impl* rt = RtOrNull();
    if (!rt) {
        object->CarryOutDestroy();
        return;
    }
    // The entry holds a weak handle, so an object destroyed earlier by other means is skipped when
    // its time comes. destroyPending_ stays false meanwhile.
    if (delay > 0) {
        rt->delayedDestroys.push_back({RefBase(object), rt->time + delay});
        return;
    }
    if (object->destroyPending_) return;
    object->destroyPending_ = true;
    rt->destroyQueue.emplace_back(object);
}

void Object::DestroyImmediate(Object* object) {
    if (!object || object->destroyed_) return;
    object->CarryOutDestroy();
}

} // namespace engine
