/*
 * Checks at compile time which pointers and handles a Ref can be made from and converted to, and
 * at run time that a Ref does not keep its object alive. The conversion rules mirror those of raw
 * pointers: const may be added but not dropped.
 */
#include <type_traits>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// A handle keeps the constness of what it was made from.
static_assert(std::is_constructible_v<Ref<GameObject>, GameObject*>);
static_assert(!std::is_constructible_v<Ref<GameObject>, const GameObject*>);
static_assert(std::is_constructible_v<Ref<const GameObject>, const GameObject*>);
// If this conversion existed, a handle made from a const object would hand out a mutable pointer.
static_assert(!std::is_convertible_v<Ref<const GameObject>, GameObject*>);
static_assert(std::is_convertible_v<Ref<const GameObject>, const GameObject*>);
static_assert(std::is_convertible_v<Ref<GameObject>, Ref<const GameObject>>);
static_assert(!std::is_convertible_v<Ref<const GameObject>, Ref<GameObject>>);
// Plain pointer uses still work.
static_assert(std::is_convertible_v<Ref<GameObject>, GameObject*>);
static_assert(std::is_convertible_v<Ref<GameObject>, Object*>);
static_assert(std::is_convertible_v<Ref<GameObject>, const void*>);

class RefTest : public test::EngineTest {};

TEST_F(RefTest, ConstHandleReadsEmptyOnceTheObjectIsDestroyed) {
    GameObject* go = GameObject::Create("Held");
    // The cast makes sure that the const pointer constructor is the one under test, since go
    // itself is mutable.
    Ref<const GameObject> held(static_cast<const GameObject*>(go));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->name, "Held");
    Object::DestroyImmediate(go);
    // The handle is not told about the destruction; it has to notice by itself, in the bool test
    // and in get() alike.
    EXPECT_FALSE(held);
    EXPECT_EQ(held.get(), nullptr);
}

} // namespace
} // namespace engine
