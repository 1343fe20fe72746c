// Awake/OnEnable/OnDisable/OnDestroy plumbing and the per-callback lists.

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/RuntimeImpl.h"

namespace engine {

namespace detail {

// Keeps items_ sorted by instance ID, which the binary searches rely on. With IDs 3, 7 and 9, an
// ID of 12 is appended at once, even during a pass; an ID of 5 belongs in the middle and would
// shift entries under a running pass, so it then waits in inserts_ until Settle.
void BehaviourList::Add(Behaviour* b) {
    const int id = b->GetInstanceID();
    if (items_.empty() || items_.back().id < id) {
        items_.push_back({id, b}); // the common case: newest object
        return;
    }
    if (iterating_ > 0) {
        inserts_.push_back({id, b});
        return;
    }
    auto it = std::lower_bound(items_.begin(), items_.end(), id, [](const Item& i, int v) { return i.id < v; });
    // The slot may be a hole left by Remove: a behaviour enabled again before compaction takes its
    // old place back.
    if (it != items_.end() && it->id == id) {
        it->behaviour = b;
        return;
    }
    items_.insert(it, {id, b});
}

// Empties the slot but keeps its ID, so the order holds and no entry moves under a running pass.
// Waiting inserts are cleared too, or Settle would add a behaviour that has since been disabled.
void BehaviourList::Remove(Behaviour* b) {
    const int id = b->GetInstanceID();
    auto it = std::lower_bound(items_.begin(), items_.end(), id, [](const Item& i, int v) { return i.id < v; });
    if (it != items_.end() && it->id == id && it->behaviour == b) {
        it->behaviour = nullptr;
        holes_ = true;
    }
    for (Item& i : inserts_)
        if (i.behaviour == b) i.behaviour = nullptr;
    // Holes are compacted after the next pass, so mass removals (scene unload) stay linear.
}

// Has to run outside a pass, since erasing moves entries and Add could put the inserts straight
// back in the queue.
void BehaviourList::Settle() {
    if (holes_) {
        std::erase_if(items_, [](const Item& i) { return i.behaviour == nullptr; });
        holes_ = false;
    }
    if (!inserts_.empty()) {
        std::vector<Item> add;
        add.swap(inserts_);
        for (const Item& i : add)
            if (i.behaviour) Add(i.behaviour);
    }
}

} // namespace detail

// Objects in a scene still being built stay asleep; a buildingScene of 0 means there is none.
bool Runtime::Impl::CanWake(const GameObject* go) const {
    if (shutDown) return false;
    if (go->isTemplate()) return false;
    return buildingScene == 0 || go->scene().handle != buildingScene;
}

// The flag is set and the lists are joined before OnEnable runs, so a Disable from inside that
// callback finds and undoes everything.
void Runtime::Impl::Enable(Behaviour* b) {
    auto& st = b->runtimeState();
    if (st.enabledLive || st.destroying) return;
    st.enabledLive = true;
    const unsigned mask = st.callbackMask;
    if (mask & Behaviour::kUpdate) updates.Add(b);
    if (mask & Behaviour::kFixedUpdate) fixedUpdates.Add(b);
    if (mask & Behaviour::kLateUpdate) lateUpdates.Add(b);
    // Queued once until started. A Disable before then takes it off the queue, and the next Enable
    // puts it at the end.
    if (!st.started && !st.pendingStart) {
        st.pendingStart = true;
        pendingStart.push_back(b);
    }
    Guard(b, [b] { b->OnEnable(); });
}

// Does nothing unless Enable went through before, so callers need not check first and OnDisable
// runs at most once per Enable.
void Runtime::Impl::Disable(Behaviour* b) {
    auto& st = b->runtimeState();
    if (!st.enabledLive) return;
    st.enabledLive = false;
    const unsigned mask = st.callbackMask;
    if (mask & Behaviour::kUpdate) updates.Remove(b);
    if (mask & Behaviour::kFixedUpdate) fixedUpdates.Remove(b);
    if (mask & Behaviour::kLateUpdate) lateUpdates.Remove(b);
    if (st.pendingStart) {
        std::erase(pendingStart, b);
        st.pendingStart = false;
    }
    Guard(b, [b] { b->OnDisable(); });
}

// Awake runs even for a disabled behaviour; only Enable depends on enabled(). The awoken flag is
// set first so a nested wake cannot repeat the call, and the state is tested again afterwards
// because Awake may destroy, disable or deactivate its object.
void Runtime::Impl::AwakeAndEnable(Component* c) {
    auto& st = c->runtimeState();
    if (st.destroying || !c->alive()) return;
    GameObject* go = c->gameObject();
    if (!go->activeInHierarchy() || go->runtimeDestroying_ || !CanWake(go)) return;
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!st.awoken) {
        st.awoken = true;
        if (b) Guard(b, [b] { b->Awake(); });
    }
    if (b && b->alive() && b->enabled() && go->activeInHierarchy()) Enable(b);
}

void Runtime::Impl::WakeTree(GameObject* go) {
    if (!go->alive() || !go->activeInHierarchy() || !CanWake(go)) return;
    // Indexed, with the size read each round, because an Awake may add components and move the
    // vector's storage. The child list below is copied for a similar reason.
    for (std::size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i];
        AwakeAndEnable(c);
        if (!go->activeInHierarchy()) return; // an Awake deactivated the object
    }
    std::vector<Transform*> children = go->transform()->children();
    for (Transform* child : children)
        if (child->alive()) WakeTree(child->gameObject());
}

void Runtime::Impl::PropagateActive(GameObject* go, bool parentActive) {
    const bool now = parentActive && go->activeSelf_;
    // An unchanged value means the descendants are right already: switching activeSelf_ under an
    // inactive parent leaves now false and stops here.
    if (now == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = now;
    if (now) {
        if (CanWake(go)) {
            for (std::size_t i = 0; i < go->components().size(); ++i) {
                AwakeAndEnable(go->components()[i]);
                if (!go->activeInHierarchy_) return;
            }
        }
    } else {
        // Deactivating ends the routines but leaves the invokes alone, unlike destruction.
        for (std::size_t i = 0; i < go->components().size(); ++i) {
            if (auto* b = dynamic_cast<Behaviour*>(go->components()[i])) {
                EndRoutinesOf(b);
                Disable(b);
            }
        }
    }
    std::vector<Transform*> children = go->transform()->children();
    for (Transform* child : children)
        if (child->alive()) PropagateActive(child->gameObject(), go->activeInHierarchy_);
}

void Runtime::Impl::EndRoutinesOf(Behaviour* b) {
    if (b->runtimeState().routines == 0) return;
    for (auto& t : routines)
        if (!t->finished && t->host.get() == b) StopTask(*t);
}

// A null method cancels all of the behaviour's invokes. Entries are marked, not erased, so the
// list keeps its shape, and the counter drops with each one.
void Runtime::Impl::CancelInvokesOf(Behaviour* b, const std::string* method) {
    if (b->runtimeState().invokes == 0) return;
    for (auto& e : invokes) {
        if (e.cancelled || e.target.get() != b) continue;
        if (method && e.method != *method) continue;
        e.cancelled = true;
        --b->runtimeState().invokes;
    }
}

// Collects each tree once, however often (or nested) it is listed.
struct Runtime::Impl::TreeCollector {
    // The flag doubles as the visited mark and also keeps AwakeAndEnable off the components of a
    // dying object.
    static void Collect(GameObject* go, std::vector<GameObject*>& out) {
        if (go->runtimeDestroying_) return;
        go->runtimeDestroying_ = true;
        out.push_back(go);
        for (Transform* child : go->transform()->children())
            if (child->alive()) Collect(child->gameObject(), out);
    }
};

// The callbacks run while the trees are still linked and their handles valid; unlinking and
// MarkDestroyed come after. Nothing is deleted here: dead objects go to the graveyard.
void Runtime::Impl::DestroyTrees(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> all;
    for (GameObject* root : roots) {
        if (!root || !root->alive() || root->runtimeDestroying_) continue;
        TreeCollector::Collect(root, all);
    }
    if (all.empty()) return;

    // All OnDisables of the trees, then all OnDestroys.
    for (GameObject* go : all) {
        for (Component* c : std::vector<Component*>(go->components())) {
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                EndRoutinesOf(b);
                CancelInvokesOf(b, nullptr);
                Disable(b);
            }
        }
    }
    for (GameObject* go : all) {
        for (Component* c : std::vector<Component*>(go->components())) {
            // Set before OnDestroy so that neither Enable nor DestroyComponent acts on this
            // component again.
            c->runtimeState().destroying = true;
            auto* b = dynamic_cast<Behaviour*>(c);
            if (b && c->runtimeState().awoken) Guard(b, [b] { b->OnDestroy(); });
            if (b) {
                EndRoutinesOf(b); // started from OnDisable/OnDestroy
                CancelInvokesOf(b, nullptr);
            }
        }
    }
    // A callback above may have moved an object into one of these trees: it goes with the tree,
    // or it would outlive the parent its transform points to.
    std::vector<GameObject*> latecomers;
    // Gathered while the flags and handles are intact, but destroyed by a second call once these
    // trees are done.
    for (GameObject* go : all)
        for (Transform* child : go->transform()->children())
            if (child->alive() && !child->gameObject()->runtimeDestroying_) latecomers.push_back(child->gameObject());

    // Unlink the roots, then clear every handle. Scene roots and children leave at the next read
    // of their list (one pass however many went), not with one search each. An object a callback
    // moved out of its tree is unlinked from its new, living parent the same way.
    for (GameObject* root : all) {
        if (!root->alive()) continue;
        Transform* parent = root->transform()->parent();
        // Links between two dying objects are left as they are; only a link to a living parent
        // needs undoing.
        if (parent && parent->gameObject()->runtimeDestroying_) continue;
        if (Transform* p = parent) {
            // Unlinked first: the parent's hook may read its children.
            root->transform()->parent_ = nullptr;
            Transform::PosesChanged();
            if (!p->childHoles_) {
                p->childHoles_ = true;
                parentsWithHoles.push_back(p);
            }
            p->OnChildrenChanged();
        } else if (auto* s = FindScene(root->sceneHandle_)) {
            s->rootHoles = true;
        }
    }
    for (GameObject* go : all) {
        go->activeInHierarchy_ = false;
        for (Component* c : go->components()) {
            c->MarkDestroyed();
            graveyard.push_back(c);
        }
        const int idx = go->registryIndex_;
        // The slot is nulled, not erased, so other indexes stay valid: clearing slot 7 leaves slot
        // 8 where it was. An object not found in its slot is sought among the templates.
        if (idx >= 0 && idx < static_cast<int>(gameObjects.size()) && gameObjects[idx] == go) {
            gameObjects[idx] = nullptr;
            gameObjectHoles = true;
        } else {
            std::erase(templates, go);
        }
        go->MarkDestroyed();
        graveyard.push_back(go);
    }
    if (!latecomers.empty()) DestroyTrees(latecomers);
}

// Follows the order of DestroyTrees for a single component: OnDisable, then OnDestroy if it was
// awoken, then out of the object's list and into the graveyard.
void Runtime::Impl::DestroyComponent(Component* c) {
    auto& st = c->runtimeState();
    if (!c->alive() || st.destroying) return;
    GameObject* go = c->gameObject();
    if (go && c == go->transform()) {
        Debug::LogError("a Transform cannot be destroyed; destroy its game object instead", c);
        c->destroyPending_ = false;
        return;
    }
    auto* b = dynamic_cast<Behaviour*>(c);
    if (b) {
        EndRoutinesOf(b);
        CancelInvokesOf(b, nullptr);
        Disable(b);
    }
    st.destroying = true;
    if (b && st.awoken) Guard(b, [b] { b->OnDestroy(); });
    if (b) {
        EndRoutinesOf(b);
        CancelInvokesOf(b, nullptr);
    }
    if (go && std::erase(go->components_, c)) ++go->componentsVersion_;
    c->MarkDestroyed();
    graveyard.push_back(c);
}

} // namespace engine
