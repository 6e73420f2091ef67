/*
 * Checks the dependency container from the outside: types are bound to sources and resolved, then
 * the returned pointers, names or error texts are compared. Each test builds its own containers,
 * so bindings do not pass from one test to the next. The static build counters would, so the tests
 * that read them reset them first. A parametrised suite covers lifetimes, and the remaining tests
 * cover ids, lookup through parents, removal, construction rules, eager bindings and cycles.
 * Containers that get children are held by shared_ptr.
 */
#include "Di/Container.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestTypes.hpp"

namespace DiTests {

using Di::Container;

// One row of the lifetime table: bind sets up IService in a fresh container, and sameObject says
// whether two requests must then give equal pointers.
struct LifetimeCase {
    const char* name;
    std::function<void(Container&)> bind;
    bool sameObject;
};

class LifetimeTest : public testing::TestWithParam<LifetimeCase> {};

// Both results are held until the comparison, so a second object cannot reuse the address of a
// freed first one and look the same. The null check comes first because two null pointers would
// compare equal and pass the sameObject rows.
TEST_P(LifetimeTest, SecondRequestGivesSameOrNewObject) {
    Container container;
    GetParam().bind(container);
    const auto first = container.Resolve<IService>();
    const auto second = container.Resolve<IService>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first == second, GetParam().sameObject);
}

// Rows that name no lifetime expect a new object per request, for To and FromMethod alike.
// FromInstance needs no AsSingle, since it hands back the one object it was given. The lambda at
// the end uses the row's name as the test name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Bindings, LifetimeTest,
    testing::Values(
        LifetimeCase{"ToAsSingle", [](Container& c) { c.Bind<IService>().To<ServiceA>().AsSingle(); }, true},
        LifetimeCase{"ToAsTransient", [](Container& c) { c.Bind<IService>().To<ServiceA>().AsTransient(); }, false},
        LifetimeCase{"ToDefaultsToTransient", [](Container& c) { c.Bind<IService>().To<ServiceA>(); }, false},
        LifetimeCase{"FromInstance",
                     [](Container& c) { c.Bind<IService>().FromInstance(std::make_shared<ServiceA>()); }, true},
        LifetimeCase{"FromMethodAsSingle",
                     [](Container& c) {
                         // The method builds a new ServiceB whenever it runs, so equal pointers
                         // here mean that AsSingle keeps the first result instead of running the
                         // method again.
                         c.Bind<IService>().FromMethod([](Container&) { return std::make_shared<ServiceB>(); }).AsSingle();
                     },
                     true},
        LifetimeCase{"FromMethodTransient",
                     [](Container& c) {
                         c.Bind<IService>().FromMethod([](Container&) { return std::make_shared<ServiceB>(); });
                     },
                     false}),
    [](const testing::TestParamInfo<LifetimeCase>& info) { return std::string(info.param.name); });

// AsSingle counts per binding, not per interface: one Bind naming two types must build one Both,
// whichever type is asked for first.
TEST(ContainerTest, OneSingleIsSharedByTheTypesOfItsBinding) {
    Container container;
    container.Bind<IService, IOther>().To<Both>().AsSingle();

    const auto service = container.Resolve<IService>();
    const auto other = container.Resolve<IOther>();

    // Each pointer must be adjusted to its own base, and both must be the one object.
    EXPECT_EQ(service->Name(), "Both");
    EXPECT_EQ(other->Number(), 42);
    // The two pointers have unrelated static types and different addresses inside the object, so
    // they are cast back to Both before being compared.
    EXPECT_EQ(dynamic_cast<Both*>(service.get()), dynamic_cast<Both*>(other.get()));
    // Asking for IService again after IOther was served must still give the first pointer, so
    // serving one interface does not replace the other's object.
    EXPECT_EQ(container.Resolve<IService>(), service);
}

// Both lists IOther before IService, so its two base parts lie at different addresses. The
// static_casts compute the address expected for each interface, which would expose a pointer
// passed on without adjustment.
TEST(ContainerTest, InstanceBoundToTwoInterfacesIsHandedOutAsItself) {
    Container container;
    const auto both = std::make_shared<Both>();
    container.Bind<IService, IOther>().FromInstance(both);

    EXPECT_EQ(container.Resolve<IService>().get(), static_cast<IService*>(both.get()));
    EXPECT_EQ(container.Resolve<IOther>().get(), static_cast<IOther*>(both.get()));
}

// ServiceA is concrete, so its binding needs no To: the container builds the bound type itself. An
// interface bound in this way has no source and fails when it is resolved.
TEST(ContainerTest, ConcreteTypeBoundAloneIsItsOwnSource) {
    Container container;
    container.Bind<ServiceA>().AsSingle();
    EXPECT_EQ(container.Resolve<ServiceA>(), container.Resolve<ServiceA>());
}

TEST(ContainerTest, IdsKeepBindingsOfOneTypeApart) {
    Container container;
    // WithId comes before the source here and after it on the next binding, so the id must be
    // taken into account in either order.
    container.Bind<Camera>().WithId("UICamera").FromInstance(std::make_shared<Camera>(Camera{"ui"}));
    container.Bind<Camera>().FromInstance(std::make_shared<Camera>(Camera{"plain"})).WithId("BaseCamera");

    EXPECT_EQ(container.Resolve<Camera>("UICamera")->tag, "ui");
    EXPECT_EQ(container.Resolve<Camera>("BaseCamera")->tag, "plain");
    // A request without an id does not match bindings that have one, so the two cameras are
    // neither found nor counted as ambiguous. The error names the id only when one was asked for.
    EXPECT_FALSE(container.HasBinding<Camera>());
    ExpectResolveError([&] { container.Resolve<Camera>(); }, "Unable to resolve type 'DiTests.Camera'.");
    ExpectResolveError([&] { container.Resolve<Camera>("HudCamera"); },
                       "Unable to resolve type 'DiTests.Camera' with id 'HudCamera'.");
}

// Built with the container that holds its binding.
struct UsesService {
    // Resolving in the constructor records which container did the building: the service kept here
    // comes from the container passed in, not from the one that was asked for UsesService.
    explicit UsesService(Container& container) : service(container.Resolve<IService>()) {}
    std::shared_ptr<IService> service;
};

// Follows one lookup down three levels, root, child and grandchild, while the child's binding is
// added and then removed. Requests climb until a container with a matching binding is found.
TEST(ContainerTest, ChildSeesParentAndHidesItWithItsOwnBinding) {
    auto root = std::make_shared<Container>(0);
    root->Bind<IService>().To<ServiceA>().AsSingle();
    root->Bind<UsesService>().AsSingle();
    auto child = root->CreateSubContainer(7);
    auto grandchild = child->CreateSubContainer(8);

    EXPECT_EQ(child->Parent(), root);
    // Neither child nor grandchild has a binding yet, so the request climbs two levels. The
    // pointers are equal because the single is kept with the root's binding, not once per asking
    // container.
    EXPECT_EQ(grandchild->Resolve<IService>(), root->Resolve<IService>());

    child->Bind<IService>().To<ServiceB>().AsSingle();
    // The grandchild was already served by the root, yet it must now see the child's new binding.
    // An answer remembered from the first lookup would still give A.
    EXPECT_EQ(grandchild->Resolve<IService>()->Name(), "B");
    EXPECT_EQ(root->Resolve<IService>()->Name(), "A");
    // The parent's binding builds from the parent: the child's binding stays out of it.
    EXPECT_EQ(child->Resolve<UsesService>()->service->Name(), "A");

    // Unbind reports whether it removed something from this container. The second call returns
    // false although the root still binds IService, so it does not reach into parents.
    EXPECT_TRUE(child->Unbind<IService>());
    EXPECT_EQ(grandchild->Resolve<IService>()->Name(), "A");
    EXPECT_FALSE(child->Unbind<IService>());
}

// Lookup goes upward only. TryResolve answers null for a missing binding where Resolve throws,
// which lets the root be asked without an exception.
TEST(ContainerTest, ParentDoesNotSeeChildBindings) {
    auto root = std::make_shared<Container>();
    auto child = root->CreateSubContainer();
    child->Bind<IService>().To<ServiceA>();
    EXPECT_TRUE(child->HasBinding<IService>());
    EXPECT_FALSE(root->HasBinding<IService>());
    EXPECT_EQ(root->TryResolve<IService>(), nullptr);
}

TEST(ContainerTest, ResolveAllListsThisContainerFirstThenParents) {
    auto root = std::make_shared<Container>();
    root->Bind<IService>().To<ServiceA>();
    auto child = root->CreateSubContainer();
    child->Bind<IService>().To<ServiceB>();
    // A second binding of the same key is accepted when it is made. ResolveAll lists both, whereas
    // Resolve would refuse to choose between them.
    child->Bind<IService>().To<Both>();

    std::vector<std::string> names;
    for (const auto& service : child->ResolveAll<IService>()) {
        names.push_back(service->Name());
    }
    // The child's own bindings come first in the order they were made, B then Both, followed by
    // the parent's A. Unlike Resolve, ResolveAll does not let the child hide the parent.
    EXPECT_EQ(names, (std::vector<std::string>{"B", "Both", "A"}));
    // An id that matches nothing gives an empty list, not an error.
    EXPECT_TRUE(child->ResolveAll<IService>("none").empty());
}

// Two bindings of one key are an error only once a single object is requested. The container does
// not pick the first or the last, and the message carries the number found.
TEST(ContainerTest, TwoBindingsOfOneKeyAreAmbiguousForResolve) {
    Container container;
    container.Bind<IService>().To<ServiceA>();
    container.Bind<IService>().To<ServiceB>();
    ExpectResolveError([&] { container.Resolve<IService>(); },
                       "Unable to resolve type 'DiTests.IService': 2 bindings match where one was expected.");
}

TEST(ContainerTest, BindingWithoutSourceNamesTheType) {
    Container container;
    // Binding succeeds even though IService is abstract and has no To. The missing source shows up
    // at the request, so the rest of a chain may still supply it after Bind.
    container.Bind<IService>().AsSingle();
    ExpectResolveError([&] { container.Resolve<IService>(); },
                       "Unable to resolve type 'DiTests.IService': its binding has no source (To, FromInstance or "
                       "FromMethod).");
}

// A null instance is a real answer, distinct from a missing binding: HasBinding is true and
// Resolve returns null without throwing.
TEST(ContainerTest, NullInstanceIsHandedOutAsNull) {
    Container container;
    container.Bind<IService>().FromInstance(std::shared_ptr<IService>());
    EXPECT_TRUE(container.HasBinding<IService>());
    EXPECT_EQ(container.Resolve<IService>(), nullptr);
}

// A handle owned elsewhere: answers its object until the owner lets it go.
struct FakeHandle {
    // The pointer sits behind a shared_ptr, so copies of the handle share one slot. Clearing it
    // through the test's handle is therefore seen by a copy as well.
    std::shared_ptr<Both*> slot;
    Both* Get() const { return *slot; }
};

TEST(ContainerTest, HandleBindingIsReadOnEveryRequestAndGoesNullWithTheObject) {
    Container container;
    // The object lives on the test's stack, so pointers handed out for the handle must not delete
    // it.
    Both object;
    const FakeHandle handle{std::make_shared<Both*>(&object)};
    container.Bind<IService, IOther>().WithId("live").FromHandle(handle);
    ASSERT_NE(container.Resolve<IService>("live"), nullptr);
    EXPECT_EQ(container.Resolve<IService>("live")->Name(), "Both");
    EXPECT_EQ(container.Resolve<IOther>("live")->Number(), 42);
    // Resolved once already: a cached answer would outlive the object.
    *handle.slot = nullptr;
    EXPECT_EQ(container.Resolve<IService>("live"), nullptr);
    // IOther must go null too. A null Both pointer has to stay null when converted to either base,
    // not become a small offset from zero.
    EXPECT_EQ(container.Resolve<IOther>("live"), nullptr);
}

// A key is a type together with its id. Rebind clears the key it names before binding, and acts as
// a plain Bind where nothing was bound, as with "Other".
TEST(ContainerTest, RebindReplacesOnlyThatKey) {
    Container container;
    container.Bind<IService>().To<ServiceA>();
    container.Bind<IService>().WithId("Kept").To<ServiceA>();
    container.Rebind<IService>().To<ServiceB>();
    container.Rebind<IService>("Other").To<Both>();

    // Had Rebind merely added ServiceB, this request would find two bindings and throw instead of
    // answering B.
    EXPECT_EQ(container.Resolve<IService>()->Name(), "B");
    EXPECT_EQ(container.Resolve<IService>("Kept")->Name(), "A");
    EXPECT_EQ(container.Resolve<IService>("Other")->Name(), "Both");
}

TEST(ContainerTest, UnbindingOneTypeOfASharedBindingKeepsTheOther) {
    Container container;
    container.Bind<IService, IOther>().To<Both>().AsSingle();
    // Resolved before Unbind so that the single already exists. The last check then proves that
    // the same object survives, not merely that IOther can still be resolved.
    const auto other = container.Resolve<IOther>();
    EXPECT_TRUE(container.Unbind<IService>());
    EXPECT_FALSE(container.HasBinding<IService>());
    EXPECT_EQ(container.Resolve<IOther>(), other);
}

TEST(ContainerTest, DisposeDropsBindingsAndTheirObjects) {
    Container container;
    const auto service = std::make_shared<ServiceA>();
    container.Bind<IService>().FromInstance(service);
    container.Dispose();
    EXPECT_FALSE(container.HasBinding<IService>());
    // A count of one means that the container has let go of its share and only the local variable
    // still owns the service.
    EXPECT_EQ(service.use_count(), 1);
}

// --- construction rules ---

struct WithCreate {
    // Construction through a static Create that takes the container. The type could also be
    // default-constructed, so viaCreate is set here to show which way was used.
    static std::shared_ptr<WithCreate> Create(Container& container) {
        auto object = std::make_shared<WithCreate>();
        object->service = container.Resolve<IService>();
        object->viaCreate = true;
        return object;
    }
    std::shared_ptr<IService> service;
    bool viaCreate = false;
};

struct WithInject {
    // Construction in two steps: the object is default-constructed, then handed the container. The
    // counter reveals an Inject that is skipped or run twice.
    void Inject(Container& container) {
        service = container.Resolve<IService>();
        ++injections;
    }
    std::shared_ptr<IService> service;
    int injections = 0;
};

// Each of the three types offers one way of being built from the container, and none of their
// bindings names a source, so the container must recognise the way from the type itself.
TEST(ContainerTest, ConstructionUsesCreateThenContainerConstructorThenInject) {
    Container container;
    container.Bind<IService>().To<ServiceA>().AsSingle();
    container.Bind<WithCreate>();
    container.Bind<UsesService>();
    container.Bind<WithInject>();

    const auto created = container.Resolve<WithCreate>();
    EXPECT_TRUE(created->viaCreate);
    EXPECT_EQ(created->service->Name(), "A");
    EXPECT_EQ(container.Resolve<UsesService>()->service->Name(), "A");
    const auto injected = container.Resolve<WithInject>();
    EXPECT_EQ(injected->service->Name(), "A");
    EXPECT_EQ(injected->injections, 1);
}

// The object is not bound and belongs to the caller; Inject only runs its Inject method. The child
// has no bindings of its own, so the service must come from the parent.
TEST(ContainerTest, InjectFillsAnObjectBuiltElsewhereFromChildAndParent) {
    auto root = std::make_shared<Container>();
    root->Bind<IService>().To<ServiceA>();
    auto child = root->CreateSubContainer();

    WithInject object;
    child->Inject(object);
    EXPECT_EQ(object.service->Name(), "A");
    EXPECT_EQ(object.injections, 1);
}

TEST(ContainerTest, FromMethodIsGivenTheContainerHoldingTheBinding) {
    auto root = std::make_shared<Container>();
    root->Bind<IService>().To<ServiceA>();
    // Records the address of the container passed to the method, because the tag alone would not
    // show which container object it was.
    Container* seen = nullptr;
    root->Bind<Camera>().FromMethod([&seen](Container& container) {
        seen = &container;
        return std::make_shared<Camera>(Camera{container.Resolve<IService>()->Name()});
    });
    auto child = root->CreateSubContainer();
    child->Bind<IService>().To<ServiceB>();

    // The child binds ServiceB, yet the tag is A: the request starts at the child, finds Camera in
    // the root, and the method then resolves IService from the root.
    EXPECT_EQ(child->Resolve<Camera>()->tag, "A");
    EXPECT_EQ(seen, root.get());
}

// --- eager bindings ---

// Needs an IService, which may be bound only after this is.
struct NeedsService {
    static inline int built = 0;
    // The count rises in the body, after the member has been resolved. If Resolve throws, the body
    // does not run and built stays unchanged, which the eager test relies on.
    explicit NeedsService(Container& container) : service(container.Resolve<IService>()) { ++built; }
    std::shared_ptr<IService> service;
};

// NonLazy marks a binding to be built by ResolveNonLazy, not at Bind. Resolving an unrelated type
// before that call must not build it either.
TEST(ContainerTest, EagerSingleIsMadeAtResolveNonLazyAndOnlyOnce) {
    Counted::built = 0;
    Container container;
    container.Bind<Counted>().AsSingle().NonLazy();
    container.Bind<IService>().To<ServiceA>();
    container.Resolve<IService>();
    EXPECT_EQ(Counted::built, 0);

    container.ResolveNonLazy();
    EXPECT_EQ(Counted::built, 1);
    // The second call finds the single already made. The later Resolve calls return that same
    // object, so the count stays at 1.
    container.ResolveNonLazy();
    const auto counted = container.Resolve<Counted>();
    EXPECT_EQ(container.Resolve<Counted>(), counted);
    EXPECT_EQ(Counted::built, 1);
}

// Eager bindings may be declared before what they need, because their dependencies are looked up
// when ResolveNonLazy runs and not when the binding is made.
TEST(ContainerTest, EagerBindingWaitsForItsDependencyUntilTheExplicitPoint) {
    NeedsService::built = 0;
    auto root = std::make_shared<Container>();
    root->Bind<NeedsService>().AsSingle().NonLazy();

    // Too early: the dependency is not bound yet. Nothing is made, and a later call retries.
    ExpectResolveError([&] { root->ResolveNonLazy(); }, "Unable to resolve type 'DiTests.IService'.");
    EXPECT_EQ(NeedsService::built, 0);

    root->Bind<IService>().To<ServiceA>().AsSingle();
    root->ResolveNonLazy();
    EXPECT_EQ(NeedsService::built, 1);
    // Equal pointers show that the eager object holds the root's single IService, bound after
    // NeedsService was.
    EXPECT_EQ(root->Resolve<NeedsService>()->service, root->Resolve<IService>());
}

// A child's call must not climb to its parent: the count stays 0 until the root's own
// ResolveNonLazy runs.
TEST(ContainerTest, ResolveNonLazyMakesOnlyThisContainersEagerBindings) {
    Counted::built = 0;
    auto root = std::make_shared<Container>();
    root->Bind<Counted>().AsSingle().NonLazy();
    auto child = root->CreateSubContainer();
    child->ResolveNonLazy();
    EXPECT_EQ(Counted::built, 0);
    root->ResolveNonLazy();
    EXPECT_EQ(Counted::built, 1);
}

// --- circular dependencies ---

struct CycleB;
struct CycleA {
    // Only declared here, because resolving CycleB needs its full definition, which follows below.
    explicit CycleA(Container& container);
    std::shared_ptr<CycleB> b;
};
struct CycleB {
    explicit CycleB(Container& container) : a(container.Resolve<CycleA>()) {}
    std::shared_ptr<CycleA> a;
};
CycleA::CycleA(Container& container) : b(container.Resolve<CycleB>()) {}

// Resolving CycleA asks for CycleB, which asks for CycleA while it is still being built. The
// container must report this chain instead of recursing until the stack runs out.
TEST(ContainerTest, CircularDependencyNamesTheChainAndLeavesTheContainerUsable) {
    Container container;
    container.Bind<CycleA>().AsSingle();
    container.Bind<CycleB>().WithId("b").FromMethod([](Container& c) { return std::make_shared<CycleB>(c); });
    container.Bind<CycleB>().AsSingle();

    ExpectResolveError([&] { container.Resolve<CycleA>(); },
                       "Circular dependency while resolving DiTests.CycleA: DiTests.CycleA -> DiTests.CycleB -> "
                       "DiTests.CycleA.");
    // Starts at the binding with id 'b', whose method builds a CycleB. That asks for CycleA, which
    // asks for the CycleB without an id, which asks for CycleA again. The chain starts at the
    // first repeated entry, so 'b' is not in the message.
    ExpectResolveError([&] { container.Resolve<CycleB>("b"); },
                       "Circular dependency while resolving DiTests.CycleA: DiTests.CycleA -> DiTests.CycleB -> "
                       "DiTests.CycleA.");

    // The failed attempts left nothing half-made behind.
    container.Rebind<CycleB>().FromInstance(std::shared_ptr<CycleB>());
    // With CycleB now bound to null, CycleA can be built. If the failed attempts had left CycleA
    // marked as in progress, this would still report a cycle.
    EXPECT_EQ(container.Resolve<CycleA>()->b, nullptr);
}

struct SelfCycle {
    // TryResolve answers null for a missing binding, but a cycle still throws through it. The id
    // must match the one bound in the test, or no cycle would arise.
    explicit SelfCycle(Container& container) : self(container.TryResolve<SelfCycle>("me")) {}
    std::shared_ptr<SelfCycle> self;
};

// A transient keeps no object to return, so each request would start another one without end. The
// message shows the id at both ends of the chain.
TEST(ContainerTest, TransientThatAsksForItselfIsCircular) {
    Container container;
    container.Bind<SelfCycle>().WithId("me");
    ExpectResolveError([&] { container.Resolve<SelfCycle>("me"); },
                       "Circular dependency while resolving DiTests.SelfCycle (id 'me'): DiTests.SelfCycle (id 'me') "
                       "-> DiTests.SelfCycle (id 'me').");
}

}  // namespace DiTests
