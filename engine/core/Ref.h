#pragma once
// Weak handle to an engine object: reads empty once the object is destroyed.

#include <atomic>
#include <cstddef>
#include <type_traits>

namespace engine {

class Object;
class RefBase;

namespace detail {

// Shared between an object and every handle to it. `target` is cleared when the
// destruction is carried out; the block itself lives until the last handle lets go.
struct RefBlock {
    Object* target = nullptr;
    std::atomic<int> count{1};
    void Retain() { count.fetch_add(1, std::memory_order_relaxed); }
    void Release() {
        if (count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
};

RefBlock* BlockOf(const Object* object); // creates the block on first use
void RecordRefCopy(RefBase* ref);  // used while a template is being copied
bool CloneInProgress();

} // namespace detail

// Untyped part of `Ref<T>`; also what Instantiate remaps inside copied components.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* object) : block_(object ? detail::BlockOf(object) : nullptr) {}
    RefBase(const RefBase& o) : block_(o.block_) {
        if (block_) block_->Retain();
        if (detail::CloneInProgress()) detail::RecordRefCopy(this);
    }
    RefBase(RefBase&& o) noexcept : block_(o.block_) { o.block_ = nullptr; }
    RefBase& operator=(const RefBase& o) {
        if (o.block_) o.block_->Retain();
        if (block_) block_->Release();
        block_ = o.block_;
        return *this;
    }
    RefBase& operator=(RefBase&& o) noexcept {
        if (this != &o) {
            if (block_) block_->Release();
            block_ = o.block_;
            o.block_ = nullptr;
        }
        return *this;
    }
    ~RefBase() {
        if (block_) block_->Release();
    }

    Object* object() const { return block_ ? block_->target : nullptr; }
    explicit operator bool() const { return object() != nullptr; }
    void Reset() { *this = RefBase(); }
    void ResetTo(const Object* object) { *this = RefBase(object); }

private:
    detail::RefBlock* block_ = nullptr;
};

// `Ref<T>` holds a T weakly. `get()` is null when never set or when the target was destroyed.
// A `const T*` goes into a `Ref<const T>`; the handle cannot be deleted (the engine owns it).
template <class T>
class Ref : public RefBase {
    // A second conversion to an object pointer makes `delete ref;` ill-formed; never defined.
    struct NotDeletable {};

public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : RefBase(ToObject(object)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : RefBase(static_cast<const RefBase&>(o)) {}

    T* get() const { return FromObject(object()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    template <class U = void>
    operator NotDeletable*() const = delete;
    explicit operator bool() const { return object() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    static const Object* ToObject(const T* p) { return p; }
    static T* FromObject(Object* o) { return static_cast<T*>(o); }
};

} // namespace engine
