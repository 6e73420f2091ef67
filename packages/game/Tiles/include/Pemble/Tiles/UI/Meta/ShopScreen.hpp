#pragma once
// ShopScreen and SocialScreen: placeholders reached from the meta screen. Each has a home
// button back to the meta screen and a button across to the other one; the buttons are
// wired at every show and cleared at every hide.
#include <memory>

#include "Engine/Ref.hpp"
#include "Pemble/Shared/UI/Panel/PanelScreen.hpp"
#include "Pemble/Shared/UI/ValdryButton.hpp"
#include "Pemble/Tiles/UI/Meta/ScreenId.hpp"
#include "Runtime/TypeName.hpp"

namespace Di {
class Container;
}

namespace Pemble::Tiles {

// What the two placeholders share: home and one cross button, both to other screens.
class PlaceholderScreen : public Shared::PanelScreen {
public:
    // --- Authored (the template sets it) ---
    Engine::Ref<Shared::ValdryButton> homeButton;

    void Inject(Di::Container& container);
    void Inject(std::shared_ptr<ScreenManager> screenManager);
    // Injects from the TilesRoot container.
    void Awake() override;

    Runtime::Task<void> InternalShow(OpenType type, bool animate) override;
    Runtime::Task<void> InternalHide(CloseType type, bool animate) override;

protected:
    PlaceholderScreen() = default;
    // The cross button and the screen it leads to.
    virtual Engine::Ref<Shared::ValdryButton> CrossButton() const = 0;
    virtual ScreenId CrossScreen() const = 0;

private:
    void Show(ScreenId id) const;

    std::shared_ptr<ScreenManager> screenManager_;
};

class ShopScreen : public PlaceholderScreen {
public:
    Engine::Ref<Shared::ValdryButton> socialButton;

protected:
    Engine::Ref<Shared::ValdryButton> CrossButton() const override { return socialButton; }
    ScreenId CrossScreen() const override { return ScreenId::SocialScreen; }
};

class SocialScreen : public PlaceholderScreen {
public:
    Engine::Ref<Shared::ValdryButton> shopButton;

protected:
    Engine::Ref<Shared::ValdryButton> CrossButton() const override { return shopButton; }
    ScreenId CrossScreen() const override { return ScreenId::ShopScreen; }
};

}  // namespace Pemble::Tiles

RUNTIME_TYPE_NAME(Pemble::Tiles::ShopScreen, "Pemble.Tiles.ShopScreen");
RUNTIME_TYPE_NAME(Pemble::Tiles::SocialScreen, "Pemble.Tiles.SocialScreen");
