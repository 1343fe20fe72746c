/*
 * Pins down the rules of a registry that files objects by run-time type and name. Most tests use a
 * registry of their own; the static one is shared by the whole process, so its test calls Init
 * before using it and again at the end. Shared pointers cover plain services, while a scene
 * component is added by raw pointer and must vanish from lookups once its game object is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "src/framework/core/IoC.h"
#include "tests/support/EngineTest.h"

namespace {

using Game::Shapes::Engine::Common::IoC;

struct Service {
    // A virtual function makes the type polymorphic, which typeid needs to see a DerivedService
    // behind a Service pointer.
    virtual ~Service() = default;
    int id = 0;
};
struct DerivedService : Service {};
class Channel : public engine::Behaviour {};

TEST(IoCTest, FirstRegistrationWinsAndLookupIsByExactType) {
    IoC registry;
    auto a = std::make_shared<Service>();
    auto b = std::make_shared<Service>();
    EXPECT_TRUE(registry.Add(a, ""));
    EXPECT_FALSE(registry.Add(a, ""));  // same object, same name
    EXPECT_FALSE(registry.Add(b, ""));  // taken name
    EXPECT_TRUE(registry.Add(b, "Music"));
    EXPECT_FALSE(registry.Add(std::shared_ptr<Service>(), "x"));

    Service* found = nullptr;
    ASSERT_TRUE(registry.TryGet(found, ""));
    EXPECT_EQ(found, a.get());
    ASSERT_TRUE(registry.TryGet(found, "Music"));
    EXPECT_EQ(found, b.get());
    EXPECT_FALSE(registry.TryGet(found, "music")); // names are case-sensitive
    // A failed lookup clears the pointer, so the b found just before does not linger.
    EXPECT_EQ(found, nullptr);

    // Filed under its run-time type, never under a base class.
    std::shared_ptr<Service> derived = std::make_shared<DerivedService>();
    EXPECT_TRUE(registry.Add(derived, "Sfx"));
    EXPECT_FALSE(registry.TryGet(found, "Sfx"));
    DerivedService* exact = nullptr;
    EXPECT_TRUE(registry.TryGet(exact, "Sfx"));
    EXPECT_EQ(exact, derived.get());
}

TEST(IoCTest, AllItemsByTypeThenRegistrationOrder) {
    IoC registry;
    auto s1 = std::make_shared<Service>();
    auto d1 = std::make_shared<DerivedService>();
    auto s2 = std::make_shared<Service>();
    registry.Add(s1, "1");
    registry.Add(d1, "");
    registry.Add(s2, "2");
    auto all = registry.GetAllItem();
    ASSERT_EQ(all.size(), 3u);
    // d1 was added second but comes last: items are grouped by type first, and registration order
    // counts only inside a group.
    EXPECT_EQ(all[0].pointer, s1.get());
    EXPECT_EQ(all[1].pointer, s2.get());
    EXPECT_EQ(all[2].pointer, d1.get());
    registry.Clear();
    EXPECT_TRUE(registry.GetAllItem().empty());
}

TEST(IoCTest, StaticRegistryRemovesAndReadds) {
    Service* found = nullptr;
    IoC::Init();
    auto first = std::make_shared<Service>();
    EXPECT_TRUE(IoC::AddInstance(first, ""));
    EXPECT_FALSE(IoC::RemoveInstance(typeid(Service), "absent"));
    // Removal also works from the object itself. It frees the unnamed slot, which is why a second
    // Service can be added below.
    EXPECT_TRUE(IoC::RemoveInstance(first.get(), ""));
    EXPECT_FALSE(IoC::TryResolve(found, ""));
    auto second = std::make_shared<Service>();
    EXPECT_TRUE(IoC::AddInstance(second, ""));
    EXPECT_TRUE(IoC::TryResolve(found, ""));
    EXPECT_EQ(found, second.get());
    IoC::Init(); // every entry into the game starts empty
    EXPECT_FALSE(IoC::TryResolve(found, ""));
}

class IoCSceneTest : public engine::test::EngineTest {};

TEST_F(IoCSceneTest, ComponentsAreHeldWeakly) {
    IoC registry;
    auto* go = engine::GameObject::Create("Sfx");
    auto* channel = go->AddComponent<Channel>();
    EXPECT_TRUE(registry.Add(channel, "Sfx"));
    Channel* found = nullptr;
    EXPECT_TRUE(registry.TryGet(found, "Sfx"));
    EXPECT_EQ(registry.GetAllItem().at(0).object(), channel);
    // The registry does not keep the component alive, so the same lookup that worked above must
    // now fail and clear found.
    engine::Object::DestroyImmediate(go);
    EXPECT_FALSE(registry.TryGet(found, "Sfx"));
    EXPECT_EQ(found, nullptr);
}

} // namespace
