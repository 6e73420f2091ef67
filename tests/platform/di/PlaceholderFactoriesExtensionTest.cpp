/*
 * Checks the helpers that bind factories and run binding setups on a container. A template factory
 * gets its template through its own Inject, while the same template stays hidden from direct
 * requests to the container.
 */
#include "Di/PlaceholderFactoriesExtension.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestTypes.hpp"

namespace DiTests {

using Di::Container;
using Di::PlaceholderFactoriesExtension;

// An object template and the factory that builds copies of it.
struct PopupTemplate {
    std::string title;
};

struct Popup {
    std::string title;
};

struct PopupFactory {
    // Must run before Create, which reads the template; until then the pointer is null.
    void Inject(Container& container) { popupTemplate = container.Resolve<PopupTemplate>(); }
    std::shared_ptr<Popup> Create() const { return std::make_shared<Popup>(Popup{popupTemplate->title}); }
    std::shared_ptr<PopupTemplate> popupTemplate;
};

TEST(PlaceholderFactoriesExtensionTest, TemplateIsGivenOnlyToItsFactory) {
    Container container;
    const auto popupTemplate = std::make_shared<PopupTemplate>(PopupTemplate{"Win"});
    // The returned binding is the factory's, so the id applies to the factory and not to the
    // template.
    PlaceholderFactoriesExtension::BindTemplateFactory<PopupFactory>(container, popupTemplate).WithId("WinPopup");

    const auto factory = container.Resolve<PopupFactory>("WinPopup");
    // Equal pointers although the test names no lifetime: the helper itself binds the factory as a
    // single.
    EXPECT_EQ(factory, container.Resolve<PopupFactory>("WinPopup"));
    EXPECT_EQ(factory->popupTemplate, popupTemplate);
    EXPECT_EQ(factory->Create()->title, "Win");

    EXPECT_FALSE(container.HasBinding<PopupTemplate>());
    EXPECT_EQ(container.TryResolve<PopupTemplate>(), nullptr);
    // An object of the factory's type built elsewhere sees the template too.
    PopupFactory other;
    container.Inject(other);
    EXPECT_EQ(other.popupTemplate, popupTemplate);
}

TEST(PlaceholderFactoriesExtensionTest, BindFactoryBindsASingleFactoryAndReturnsTheFactoredBinding) {
    Container container;
    // To and AsSingle act on the IService binding that is returned. The factory gets a separate
    // binding without an id.
    PlaceholderFactoriesExtension::BindFactory<IService, PopupFactory>(container).To<ServiceB>().AsSingle();
    // The template can be bound after the factory because the factory resolves it only when first
    // requested, on the next line.
    container.Bind<PopupTemplate>().FromInstance(std::make_shared<PopupTemplate>());

    EXPECT_EQ(container.Resolve<PopupFactory>(), container.Resolve<PopupFactory>());
    EXPECT_EQ(container.Resolve<IService>()->Name(), "B");
}

struct GameBindings {
    void InstallBindings(Container& container) const { container.Bind<IService>().To<ServiceA>(); }
};

TEST(PlaceholderFactoriesExtensionTest, SetupBindingsRunsTheSetupOnTheContainer) {
    Container container;
    Container& returned = PlaceholderFactoriesExtension::SetupBindings<GameBindings>(container);
    // Comparing addresses shows that the caller gets the same container back, not a copy.
    EXPECT_EQ(&returned, &container);
    EXPECT_EQ(container.Resolve<IService>()->Name(), "A");
}

}  // namespace DiTests
