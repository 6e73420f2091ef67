#pragma once
// Container helpers for factories.
//
//   // a single PieceFactory, then a binding of Piece for the caller to finish
//   PlaceholderFactoriesExtension::BindFactory<Piece, PieceFactory>(container).FromMethod(...);
//   // the template is handed only to PopupFactory, which is bound as a single instance
//   PlaceholderFactoriesExtension::BindTemplateFactory<PopupFactory>(container, popupTemplate);
//   // runs GameBindings{}.InstallBindings(container)
//   PlaceholderFactoriesExtension::SetupBindings<GameBindings>(container);
#include <memory>
#include <utility>

#include "Di/Container.hpp"

namespace Di {

struct PlaceholderFactoriesExtension {
    // Builds the bindings setup T with the container's construction rules and runs its
    // InstallBindings(Container&) on the container.
    template <ContainerConstructible TBindingsSetup>
    static Container& SetupBindings(Container& container) {
        container.Instantiate<TBindingsSetup>()->InstallBindings(container);
        return container;
    }

    template <typename TFactored, ContainerConstructible TFactory>
    static BindingBuilder<TFactored> BindFactory(Container& container) {
        container.Bind<TFactory>().AsSingle();
        return container.Bind<TFactored>();
    }

    template <ContainerConstructible TFactory, typename TTemplate>
    static BindingBuilder<TFactory> BindTemplateFactory(Container& container, std::shared_ptr<TTemplate> objectTemplate) {
        container.Bind<TTemplate>().FromInstance(std::move(objectTemplate)).template WhenInjectedInto<TFactory>();
        return container.Bind<TFactory>().AsSingle();
    }
};

}  // namespace Di
