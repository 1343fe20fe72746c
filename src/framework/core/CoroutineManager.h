#pragma once
// The framework's scheduler of resumable routines, ticked once per frame by its owner.
//
// Update walks the running routines in start order and steps each once; a routine waiting for a
// nested routine steps that one instead, and takes its own next step in the very tick in which
// the nested one ends. Waits measure the wall clock (engine::WallClock), not the frame time.
//
// List nodes and queues come from pools, so starting and finishing routines in steady state
// allocates neither. A node handle carries a generation: a handle to a node that was stopped
// (and maybe reused since) is refused.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "src/framework/core/Enumerator.h"
#include "src/framework/core/IResettable.h"

namespace Game::Shapes::Engine::Common {

class CoroutineManager;
class CoroutineQueue;

// An intrusive list of routines whose nodes come from a manager's pool.
class RoutineList {
public:
    struct Node {
        RoutinePtr routine;
        Node* prev = nullptr;
        Node* next = nullptr;
        RoutineList* list = nullptr;
        std::uint64_t generation = 0;
    };
    // A node as it was when handed out; stale once the node was freed.
    struct NodeHandle {
        Node* node = nullptr;
        std::uint64_t generation = 0;
        bool valid() const { return node && node->generation == generation; }
    };

    Node* first() const { return mFirst; }
    Node* last() const { return mLast; }
    int Count() const { return mCount; }
    bool empty() const { return mCount == 0; }
    void AddLast(Node* node);
    void Unlink(Node* node);
    Node* Find(const IEnumerator* routine) const;

private:
    Node* mFirst = nullptr;
    Node* mLast = nullptr;
    int mCount = 0;
};

class CoroutineManager {
public:
    using Node = RoutineList::Node;
    using NodeHandle = RoutineList::NodeHandle;

    CoroutineManager() = default;
    CoroutineManager(const CoroutineManager&) = delete;
    CoroutineManager& operator=(const CoroutineManager&) = delete;
    ~CoroutineManager();

    // Appends the routine; its first step is taken in the next Update.
    NodeHandle Start(RoutinePtr theRoutine);
    // Stops the first running top-level entry of the routine; false when it is not one
    // (a routine running nested inside another is not found).
    bool Stop(const IEnumerator* theRoutine);
    bool Stop(const RoutinePtr& theRoutine) { return Stop(theRoutine.get()); }
    bool Stop(NodeHandle theNode);
    void StopAll();
    // One tick. The delta is not used for waiting.
    void Update(float theDelta);

    RoutinePtr StartAction(std::function<void()> theAction);
    RoutinePtr StartAction(float theTimeout, std::function<void()> theAction);
    CoroutineQueue& StartQueue();

    int Count() const { return mCoroutines.Count(); }
    bool IsRunning(const IEnumerator* theRoutine) const { return mCoroutines.Find(theRoutine) != nullptr; }

    // Pools.
    Node* AllocateNode();
    bool FreeNode(Node* theNode);
    CoroutineQueue& AllocateQueue();
    bool FreeQueue(CoroutineQueue& theQueue);
    int SpareNodeCount() const { return static_cast<int>(mNodePool.size()); }
    int SpareQueueCount() const { return static_cast<int>(mQueuePool.size()); }
    int NodesMade() const { return static_cast<int>(mAllNodes.size()); }
    int QueuesMade() const { return static_cast<int>(mAllQueues.size()); }

    // Routine factories.
    // Waits one tick, then runs the action and finishes.
    static RoutinePtr AsyncAction(std::function<void()> theAction);
    // Records the wall-clock time at its first step; finishes at the first later step at least
    // `theTimeout` seconds after it. Never finishes at its first step.
    static RoutinePtr WaitForSeconds(float theTimeout);
    // Yields WaitForSeconds as a nested routine, then runs the action in the tick it ends.
    static RoutinePtr WaitAction(float theTimeout, std::function<void()> theAction);

    // Steps a routine by the nesting rule; true while it runs.
    static bool Step(IEnumerator& theRoutine);

private:
    friend class CoroutineQueue;
    void OnQueueDone(CoroutineQueue* theQueue);
    void Unlink(Node* theNode);

    RoutineList mCoroutines;
    std::vector<Node*> mNodePool;
    std::vector<std::unique_ptr<Node>> mAllNodes;
    std::vector<CoroutineQueue*> mQueuePool;
    std::vector<std::unique_ptr<CoroutineQueue>> mAllQueues;
    Node* mIterNext = nullptr; // the next entry of the running Update, kept valid across stops
    bool mDestroying = false;
};

// Routines run one after another on a manager; taken from the manager's pool by StartQueue and
// returned to it once run through.
class CoroutineQueue final : public IResettable {
public:
    CoroutineQueue& Add(RoutinePtr theRoutine);
    CoroutineQueue& AddAction(std::function<void()> theAction);
    CoroutineQueue& AddAction(float theTimeout, std::function<void()> theAction);
    CoroutineQueue& OnDone(std::function<void()> theAction);
    engine::Event<CoroutineQueue*>& DoneEvent() { return *mDoneEvent; }

    CoroutineManager* Manager() const { return mManager; }
    void SetManager(CoroutineManager* theManager) { mManager = theManager; }
    int Count() const { return mQueue.Count(); }

    // The runner: yields each routine in turn as a nested routine.
    Enumerator AsyncUpdate();

    void Expose() override {}
    // Unlinks every routine and forgets the done action and event.
    void Dispose() override;

private:
    RoutineList mQueue;
    CoroutineManager* mManager = nullptr;
    std::function<void()> mDoneAction;
    // Swapped out when raised, so handlers that reuse the queue subscribe to a fresh event.
    std::unique_ptr<engine::Event<CoroutineQueue*>> mDoneEvent = std::make_unique<engine::Event<CoroutineQueue*>>();
};

// Runs a list of routines by index on a manager; routines added while it runs run too.
class AsyncQueue {
public:
    explicit AsyncQueue(CoroutineManager* theManager) : mCorouteinManager(theManager) {}
    void Add(RoutinePtr theRoutine) { mQueue.push_back(std::move(theRoutine)); }
    // False while running or without a manager.
    bool Start(std::function<void()> theComplete = {});
    bool IsRun() const { return mIsRun; }
    int Count() const { return static_cast<int>(mQueue.size()); }

private:
    Enumerator Run(std::function<void()> theComplete);

    bool mIsRun = false;
    bool mStarting = false;
    std::vector<RoutinePtr> mQueue;
    CoroutineManager* mCorouteinManager;
};

} // namespace Game::Shapes::Engine::Common
