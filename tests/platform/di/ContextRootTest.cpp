/*
 * Checks the registry that finds containers by a numeric identifier through static functions of
 * ContextRoot. Containers are added through a root object but looked up without one, so
 * identifiers are shared between roots. Destroying a root, or calling DisposeContainers, disposes
 * the containers it added, except those added with the lasting flag. Because the registry outlives
 * a single test, the fixture resets it before and after each test that uses it.
 */
#include "Di/ContextRoot.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Di/ContextRootException.hpp"
#include "TestTypes.hpp"

namespace DiTests {

using Di::Container;
using Di::ContextRoot;
using Di::ContextRootException;

// Identifiers can be passed as these enumerators or as plain integers: TilesRoot and 7 name the
// same container.
enum class Containers : std::int32_t { Root = 0, TilesRoot = 7, TilesGame = 8 };

class SceneRoot : public ContextRoot {};

// The reset in SetUp guards against what earlier tests registered. The one in TearDown keeps
// lasting containers, which survive their root, from reaching later tests.
class ContextRootTest : public testing::Test {
protected:
    void SetUp() override { ContextRoot::ResetForTests(); }
    void TearDown() override { ContextRoot::ResetForTests(); }
};

TEST(ContextRootExceptionTest, TextsAreFilledWithTheContainerIdentifier) {
    EXPECT_EQ(ContextRootException::CONTAINER_IDENTIFIER_NOT_FOUND,
              "The container identifier: {0} do not exist in the ContextRoot.");
    EXPECT_EQ(ContextRootException::DUPLICATED_CONTAINER_IDENTIFIER,
              "The container identifier: {0} already exist in the ContextRoot.");
    // An enumerator is written as its number, so TilesGame gives 8. The other text is filled from
    // a plain negative integer.
    EXPECT_STREQ(ContextRootException::ContainerIdentifierNotFound(Containers::TilesGame).what(),
                 "The container identifier: 8 do not exist in the ContextRoot.");
    EXPECT_STREQ(ContextRootException::DuplicatedContainerIdentifier(-3).what(),
                 "The container identifier: -3 already exist in the ContextRoot.");
}

TEST_F(ContextRootTest, AddedContainersAreFoundByIdentifier) {
    SceneRoot root;
    auto rootContainer = std::make_shared<Container>(Containers::Root);
    root.AddContainer(rootContainer);
    auto tiles = rootContainer->CreateSubContainer(Containers::TilesRoot);
    root.AddContainer(tiles);

    EXPECT_EQ(ContextRoot::GetContainer(Containers::Root), rootContainer);
    EXPECT_EQ(ContextRoot::GetContainer(7), tiles);
    // FindContainer answers null for an unknown identifier, where GetContainer throws.
    EXPECT_EQ(ContextRoot::FindContainer(Containers::TilesGame), nullptr);
}

TEST_F(ContextRootTest, UnknownAndDuplicatedIdentifiersThrowTheFixedTexts) {
    SceneRoot root;
    root.AddContainer(std::make_shared<Container>(Containers::TilesRoot));

    try {
        ContextRoot::GetContainer(Containers::TilesGame);
        // Reached only if the call above did not throw. Without it, a missing exception would let
        // the test pass unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (const ContextRootException& error) {
        EXPECT_STREQ(error.what(), "The container identifier: 8 do not exist in the ContextRoot.");
    }

    // A second root, to show that an identifier taken through one root is refused by another, even
    // for a lasting container.
    SceneRoot other;
    try {
        other.AddContainer(std::make_shared<Container>(Containers::TilesRoot), true);
        ADD_FAILURE() << "no exception";
    } catch (const ContextRootException& error) {
        EXPECT_STREQ(error.what(), "The container identifier: 7 already exist in the ContextRoot.");
    }
    // The refused container did not replace the registered one.
    EXPECT_EQ(ContextRoot::GetContainer(7), ContextRoot::FindContainer(Containers::TilesRoot));
}

// The test keeps its own pointers to both containers, so they outlive the root and can be examined
// after the inner scope ends.
TEST_F(ContextRootTest, DestroyedRootDisposesItsContainersButKeepsLastingOnes) {
    const auto service = std::make_shared<ServiceA>();
    auto lasting = std::make_shared<Container>(Containers::Root);
    auto scoped = std::make_shared<Container>(Containers::TilesGame);
    scoped->Bind<IService>().FromInstance(service);
    {
        SceneRoot root;
        root.AddContainer(lasting, true);
        root.AddContainer(scoped);
    }
    EXPECT_EQ(ContextRoot::GetContainer(Containers::Root), lasting);
    EXPECT_EQ(ContextRoot::FindContainer(Containers::TilesGame), nullptr);
    // The container object still exists here, so its missing binding shows that the root disposed
    // it and did not merely drop it from the registry.
    EXPECT_FALSE(scoped->HasBinding<IService>());
    EXPECT_EQ(service.use_count(), 1);

    // Its identifier is free again for the next root.
    SceneRoot next;
    next.AddContainer(std::make_shared<Container>(Containers::TilesGame));
    next.DisposeContainers();
    // Calling it a second time, with nothing left to dispose, must do no harm.
    next.DisposeContainers();
    EXPECT_EQ(ContextRoot::FindContainer(Containers::TilesGame), nullptr);
}

TEST_F(ContextRootTest, InjectionFromAContainerIdentifierReachesItsParents) {
    SceneRoot root;
    auto rootContainer = std::make_shared<Container>(Containers::Root);
    rootContainer->Bind<IService>().To<ServiceA>().AsSingle();
    root.AddContainer(rootContainer);
    root.AddContainer(rootContainer->CreateSubContainer(Containers::TilesRoot));

    struct Component {
        void Inject(Container& container) { service = container.Resolve<IService>(); }
        std::shared_ptr<IService> service;
    } component;
    // The component is injected from the TilesRoot container, which has no bindings of its own, so
    // the service comes from its parent. It is a single, so the pointers can be compared.
    ContextRoot::GetContainer(Containers::TilesRoot)->Inject(component);
    EXPECT_EQ(component.service, rootContainer->Resolve<IService>());
}

}  // namespace DiTests
