/*
 * Keeps routines in a linked list and steps them on Update until they report that no step is left.
 * Nodes and queues are recycled through pools, and a node's generation rises on each free, so code
 * holding an old pointer can tell that the node has moved on. A CoroutineQueue walks its own list
 * in a runner coroutine, which is itself a routine of the manager; when the walk ends, its done
 * event hands the queue back to the pool. AsyncQueue runs a plain vector of routines through a
 * similar runner.
 */
#include "src/framework/core/CoroutineManager.h"

#include <utility>

#include "engine/core/WallClock.h"

namespace Game::Shapes::Engine::Common {

// ---- RoutineList ----

void RoutineList::AddLast(Node* node) {
    // The node must not be in a list yet, as its old links are overwritten without a check.
    node->list = this;
    node->prev = mLast;
    node->next = nullptr;
    if (mLast) mLast->next = node;
    else mFirst = node;
    mLast = node;
    ++mCount;
}

void RoutineList::Unlink(Node* node) {
    // A node of another list, or of none, is left alone, so mCount drops only for real members.
    // The node is not freed here; that stays with the caller.
    if (node->list != this) return;
    if (node->prev) node->prev->next = node->next;
    else mFirst = node->next;
    if (node->next) node->next->prev = node->prev;
    else mLast = node->prev;
    node->prev = node->next = nullptr;
    node->list = nullptr;
    --mCount;
}

RoutineList::Node* RoutineList::Find(const IEnumerator* routine) const {
    if (!routine) return nullptr;
    for (Node* n = mFirst; n; n = n->next)
        if (n->routine.get() == routine) return n;
    return nullptr;
}

// ---- routine factories ----

namespace {

class AsyncActionRoutine final : public IEnumerator {
public:
    explicit AsyncActionRoutine(std::function<void()> action) : action_(std::move(action)) {}
    bool MoveNext() override {
        // step_ moves on before the action runs, so an action that throws is not run again by a
        // later step.
        switch (step_++) {
        case 0: return true; // one tick
        case 1:
            if (action_) action_();
            return false;
        default: return false;
        }
    }
    RoutinePtr Current() const override { return nullptr; }

private:
    std::function<void()> action_;
    int step_ = 0;
};

class WaitForSecondsRoutine final : public IEnumerator {
public:
    explicit WaitForSecondsRoutine(float timeout) : timeout_(timeout) {}
    bool MoveNext() override {
        // The clock starts at the first step, not at construction. With a timeout of 0.5 first
        // stepped at 10.0, a step at 10.4 returns true and one at 10.5 returns false.
        if (!started_) {
            started_ = true;
            start_ = engine::WallClock::UtcNow();
            return true;
        }
        if (finished_) return false;
        if (engine::WallClock::UtcNow() - start_ >= static_cast<double>(timeout_)) {
            finished_ = true;
            return false;
        }
        return true;
    }
    RoutinePtr Current() const override { return nullptr; }

private:
    float timeout_;
    double start_ = 0;
    bool started_ = false;
    bool finished_ = false;
};

class WaitActionRoutine final : public IEnumerator {
public:
    WaitActionRoutine(float timeout, std::function<void()> action) : timeout_(timeout), action_(std::move(action)) {}
    bool MoveNext() override {
        switch (step_++) {
        case 0:
            // Only created here; the wait takes its own first step, which starts its clock, in the
            // next tick.
            wait_ = CoroutineManager::WaitForSeconds(timeout_);
            return true;
        case 1:
            wait_.reset();
            if (action_) action_();
            return false;
        default: return false;
        }
    }
    RoutinePtr Current() const override { return wait_; }

private:
    float timeout_;
    std::function<void()> action_;
    RoutinePtr wait_;
    int step_ = 0;
};

} // namespace

RoutinePtr CoroutineManager::AsyncAction(std::function<void()> theAction) {
    return std::make_shared<AsyncActionRoutine>(std::move(theAction));
}

RoutinePtr CoroutineManager::WaitForSeconds(float theTimeout) {
    return std::make_shared<WaitForSecondsRoutine>(theTimeout);
}

RoutinePtr CoroutineManager::WaitAction(float theTimeout, std::function<void()> theAction) {
    return std::make_shared<WaitActionRoutine>(theTimeout, std::move(theAction));
}

// Recurses to the innermost routine first. For WaitAction(1.0f), tick 1 creates the wait, tick 2
// starts its clock, and the first tick at least one second later ends the wait and runs the action
// in the same call.
bool CoroutineManager::Step(IEnumerator& theRoutine) {
    if (RoutinePtr nested = theRoutine.Current()) {
        if (Step(*nested)) return true;
    }
    return theRoutine.MoveNext();
}

// ---- CoroutineManager ----

CoroutineManager::~CoroutineManager() {
    // Makes FreeNode stop refilling the pool while the queues are disposed. The nodes themselves
    // belong to mAllNodes.
    mDestroying = true;
    // Routines may hold queues' runners; drop everything before the pools go.
    for (auto& q : mAllQueues) q->Dispose();
    while (Node* n = mCoroutines.first()) {
        mCoroutines.Unlink(n);
        n->routine.reset();
    }
}

CoroutineManager::NodeHandle CoroutineManager::Start(RoutinePtr theRoutine) {
    // A null routine gives an empty handle, which Stop refuses.
    if (!theRoutine) return {};
    Node* node = AllocateNode();
    node->routine = std::move(theRoutine);
    mCoroutines.AddLast(node);
    return {node, node->generation};
}

void CoroutineManager::Unlink(Node* theNode) {
    if (theNode == mIterNext) mIterNext = theNode->next; // the running Update goes on past it
    // The order matters: the list clears node->next, so mIterNext has to be moved before this, and
    // FreeNode refuses a node that is still in a list.
    mCoroutines.Unlink(theNode);
    FreeNode(theNode);
}

bool CoroutineManager::Stop(const IEnumerator* theRoutine) {
    Node* node = mCoroutines.Find(theRoutine);
    if (!node) return false;
    Unlink(node);
    return true;
}

bool CoroutineManager::Stop(NodeHandle theNode) {
    // The list check is needed besides the generation, because queue entries come from the same
    // pool and are not top-level routines.
    if (!theNode.valid() || theNode.node->list != &mCoroutines) return false;
    Unlink(theNode.node);
    return true;
}

// Also works from inside a routine's step: each Unlink pushes mIterNext along until it is null,
// which ends the running Update.
void CoroutineManager::StopAll() {
    while (Node* n = mCoroutines.first()) Unlink(n);
}

void CoroutineManager::Update(float /*theDelta*/) {
    Node* node = mCoroutines.first();
    while (node) {
        mIterNext = node->next;
        const std::uint64_t generation = node->generation;
        RoutinePtr routine = node->routine; // kept alive while it steps, even if stopped meanwhile
        bool running = true;
        try {
            running = Step(*routine);
        } catch (...) {
            // The routine that threw stays in the list, and those after it are not stepped in this
            // tick.
            mIterNext = nullptr;
            throw;
        }
        // A routine stopped during its own step has already been unlinked (and its node maybe reused).
        if (!running && node->generation == generation && node->list == &mCoroutines) Unlink(node);
        node = mIterNext;
    }
    mIterNext = nullptr;
}

RoutinePtr CoroutineManager::StartAction(std::function<void()> theAction) {
    RoutinePtr routine = AsyncAction(std::move(theAction));
    Start(routine);
    return routine;
}

RoutinePtr CoroutineManager::StartAction(float theTimeout, std::function<void()> theAction) {
    RoutinePtr routine = WaitAction(theTimeout, std::move(theAction));
    Start(routine);
    return routine;
}

CoroutineQueue& CoroutineManager::StartQueue() {
    CoroutineQueue& queue = AllocateQueue();
    // Removing before adding keeps a single subscription, so the queue is freed once per run.
    queue.DoneEvent().Remove(this, &CoroutineManager::OnQueueDone);
    queue.DoneEvent().Add(this, &CoroutineManager::OnQueueDone);
    // The runner is created suspended and reads the list only when an Update steps it, so the
    // caller can still chain Add and OnDone on the returned queue.
    Start(queue.AsyncUpdate());
    return queue;
}

void CoroutineManager::OnQueueDone(CoroutineQueue* theQueue) {
    if (theQueue) FreeQueue(*theQueue);
}

CoroutineManager::Node* CoroutineManager::AllocateNode() {
    if (!mNodePool.empty()) {
        Node* node = mNodePool.back();
        mNodePool.pop_back();
        return node;
    }
    mAllNodes.push_back(std::make_unique<Node>());
    return mAllNodes.back().get();
}

bool CoroutineManager::FreeNode(Node* theNode) {
    // A node must be unlinked first; one still in a list is refused, since reusing it would
    // corrupt that list.
    if (!theNode || theNode->list) return false;
    theNode->routine.reset();
    // Turns every handle given out for this use stale. The count is not reset on reuse.
    ++theNode->generation;
    if (!mDestroying) mNodePool.push_back(theNode);
    return true;
}

CoroutineQueue& CoroutineManager::AllocateQueue() {
    CoroutineQueue* queue;
    if (!mQueuePool.empty()) {
        queue = mQueuePool.back();
        mQueuePool.pop_back();
    } else {
        mAllQueues.push_back(std::make_unique<CoroutineQueue>());
        queue = mAllQueues.back().get();
    }
    queue->SetManager(this);
    return *queue;
}

bool CoroutineManager::FreeQueue(CoroutineQueue& theQueue) {
    // A null manager marks a queue as already in the pool, so a second free cannot put it there
    // twice.
    if (!theQueue.Manager()) return false;
    theQueue.Dispose(); // while it still knows its manager, so its nodes go back to the pool
    theQueue.SetManager(nullptr);
    mQueuePool.push_back(&theQueue);
    return true;
}

// ---- CoroutineQueue ----

CoroutineQueue& CoroutineQueue::Add(RoutinePtr theRoutine) {
    // On a queue that has gone back to the pool this does nothing, and the routine is dropped.
    if (!mManager || !theRoutine) return *this;
    RoutineList::Node* node = mManager->AllocateNode();
    node->routine = std::move(theRoutine);
    mQueue.AddLast(node);
    return *this;
}

CoroutineQueue& CoroutineQueue::AddAction(std::function<void()> theAction) {
    return Add(CoroutineManager::AsyncAction(std::move(theAction)));
}

CoroutineQueue& CoroutineQueue::AddAction(float theTimeout, std::function<void()> theAction) {
    return Add(CoroutineManager::WaitAction(theTimeout, std::move(theAction)));
}

CoroutineQueue& CoroutineQueue::OnDone(std::function<void()> theAction) {
    mDoneAction = std::move(theAction);
    return *this;
}

Enumerator CoroutineQueue::AsyncUpdate() {
    // Entries are read by generation so that a Dispose while running ends the walk cleanly.
    RoutineList::Node* node = mQueue.first();
    // Finished entries stay linked until Dispose. If Dispose frees this node at generation 3, it
    // becomes 4 and the loop stops, even if the node is already in use elsewhere.
    std::uint64_t generation = node ? node->generation : 0;
    while (node && node->generation == generation && node->list == &mQueue) {
        RoutineList::Node* next = node->next;
        const std::uint64_t nextGeneration = next ? next->generation : 0;
        RoutinePtr routine = node->routine;
        co_yield routine;
        node = next;
        generation = nextGeneration;
    }
    if (mDoneAction) {
        // Moved out first, so the action may set a new one through OnDone. It runs before the
        // event, while the queue still has its manager and entries.
        auto action = std::move(mDoneAction);
        mDoneAction = nullptr;
        action();
    }
    if (!mDoneEvent->empty()) {
        // A handler such as OnQueueDone disposes the queue, which clears mDoneEvent; holding the
        // raised event locally keeps it intact until Raise returns. Nothing after that touches the
        // queue.
        auto event = std::move(mDoneEvent);
        mDoneEvent = std::make_unique<engine::Event<CoroutineQueue*>>();
        event->Raise(this);
    }
}

void CoroutineQueue::Dispose() {
    // Without a manager there is no pool to return to, so only the routine is released.
    while (RoutineList::Node* node = mQueue.first()) {
        mQueue.Unlink(node);
        if (mManager) mManager->FreeNode(node);
        else node->routine.reset();
    }
    mDoneAction = nullptr;
    mDoneEvent->Clear();
}

// ---- AsyncQueue ----

bool AsyncQueue::Start(std::function<void()> theComplete) {
    // Also refused between Start and the runner's first step, so one list never has two runners.
    if (mIsRun || mStarting || !mCorouteinManager) return false;
    mStarting = true;
    // Run's body does not start until its first step, so mStarting covers the time until mIsRun is
    // set.
    mCorouteinManager->Start(Run(std::move(theComplete)));
    return true;
}

Enumerator AsyncQueue::Run(std::function<void()> theComplete) {
    mIsRun = true;
    mStarting = false;
    // The index and the size read anew each round allow Add to grow the vector meanwhile. A null
    // entry just waits one tick.
    for (std::size_t i = 0; i < mQueue.size(); ++i) co_yield mQueue[i];
    // mIsRun is still true here, so a Start from the callback is refused.
    if (theComplete) theComplete();
    mQueue.clear();
    mIsRun = false;
    co_yield nullptr;
}

} // namespace Game::Shapes::Engine::Common
