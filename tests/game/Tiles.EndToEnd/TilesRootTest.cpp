// The game's composition root in this process, through the real first scene, headless:
// what its Init has done before the first screens read it, and what the state roots load
// and show as the application moves between its states.
#include <gmock/gmock.h>

#include <unistd.h>

#include <fstream>

#include "Di/Container.hpp"
#include "Engine/Find.hpp"
#include "Engine/RenderBackend.hpp"
#include "Engine/RenderSystem.hpp"
#include "Engine/SceneManager.hpp"
#include "Engine/UI/UiSystem.hpp"
#include "Pemble/App/FirstScene.hpp"
#include "Pemble/Shared/Audio/IAudioService.hpp"
#include "Pemble/Shared/Services/Inventory/IInventoryProvider.hpp"
#include "Vesk/Constants/QuorrelItems.hpp"
#include "Pemble/Shared/Services/LevelProgression/ILevelProgressionService.hpp"
#include "Pemble/Shared/Services/Life/ILifeService.hpp"
#include "Pemble/Shared/StateMachine/AppStateMachine.hpp"
#include "Pemble/Tiles/Root/TilesRoot.hpp"
#include "Pemble/Tiles/Root/TilesRootTemplates.hpp"
#include "Pemble/Tiles/UI/Cash/LifeComponent.hpp"
#include "Pemble/Tiles/UI/Meta/ScreenId.hpp"
#include "Pemble/Tiles/UI/Popups/GameLinks.hpp"
#include "Pemble/Tiles/UI/Popups/NoMoreLivesPopup.hpp"
#include "Pemble/Tiles/UI/Popups/PopupId.hpp"
#include "Pemble/Tiles/UI/Popups/SettingsPopup.hpp"
#include "ShellFixture.hpp"
#include "TilesRun.hpp"
#include "Vaula/Components/VaulaAudioService.hpp"

namespace {

using Pemble::Shared::AppStateEvents;
using Pemble::Shared::AppStates;
using Pemble::Shared::InjectionContainers;
using Pemble::Tiles::PopupId;
using Pemble::Tiles::PopupManager;
using Pemble::Tiles::ScreenId;
using Pemble::Tiles::ScreenManager;
using ItemType = Vesk::Constants::QuorrelItemType;

class TilesRootTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The folder names the process too: two builds may run the suite at once.
        dataDir += "_" + std::to_string(::getpid());
        std::filesystem::remove_all(dataDir);
        Engine::Application::SetPersistentDataPathForTests(dataDir.string());
        Engine::RenderSystem::Instance().Install();
        Engine::RenderSystem::Instance().SetBackend(&renderer_);
        Engine::UI::UiSystem::Install();
    }

    void TearDown() override {
        ShellFixture::TearDown();
        Engine::RenderSystem::Instance().SetBackend(nullptr);
    }

    void Start() {
        Pemble::Tiles::TilesRootTemplates::RegisterAll({Engine::Application::streamingAssetsPath()});
        Pemble::App::FirstSceneOptions options;
        options.standInGameRoot = false;
        Pemble::App::RegisterFirstScene(options);
        Engine::SceneManager::LoadScene(Pemble::App::FirstSceneName);
    }

    void WriteSave(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(dataDir / "pemble" / "tiles");
        std::ofstream(dataDir / "pemble" / "tiles" / name) << text;
    }

    static std::shared_ptr<Di::Container> Game() { return Di::ContextRoot::FindContainer(InjectionContainers::TilesRoot); }

    static bool Shown(const ScreenId id) {
        const auto game = Game();
        return game != nullptr && game->Resolve<ScreenManager>()->Panels().IsPanelActive(id);
    }

    static AppStates State() {
        return Di::ContextRoot::GetContainer(InjectionContainers::Root)
            ->Resolve<Pemble::Shared::IAppStateMachine>()
            ->GetCurrentState();
    }

    static void Fire(const AppStateEvents event) {
        Di::ContextRoot::GetContainer(InjectionContainers::Root)
            ->Resolve<Pemble::Shared::IAppStateMachine>()
            ->Transition(event, nullptr, false);
    }

    // Steps until `done` holds, at most `frames` frames; answers whether it did.
    template <typename Done>
    static bool StepUntil(Done&& done, const int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            Step();
        }
        return done();
    }

    // Whether the audio service can play the clip: its sound pack is loaded.
    static bool ClipLoaded(const std::string& clip) {
        const auto audio = Di::ContextRoot::GetContainer(InjectionContainers::Root)
                               ->Resolve<Vesk::Pemble::Shared::IAudioService>();
        const auto* const vaula = dynamic_cast<const Vaula::VaulaAudioService*>(audio.get());
        return vaula != nullptr && vaula->GetClipUsingName(clip) != nullptr;
    }

    Engine::NullRenderBackend renderer_;
};

// The splash screen's first frame already finds the first run's coins in the inventory.
TEST_F(TilesRootTest, StartingCoinsAreGrantedBeforeTheSplashShows) {
    Start();
    ASSERT_TRUE(StepUntil([] { return Shown(ScreenId::SplashScreen); }));
    const auto coins = Game()->Resolve<Pemble::Shared::IInventoryProvider<ItemType>>()->GetItem(ItemType::QuorrelCurrency);
    ASSERT_TRUE(coins.has_value());
    EXPECT_EQ(coins->Amount(), 100);
}

// The level's links come from the settings asset the root loads.
TEST_F(TilesRootTest, TheLinksAreBoundFromTheSettingsAsset) {
    Start();
    ASSERT_TRUE(StepUntil([] { return Shown(ScreenId::SplashScreen); }));
    const auto links = Game()->TryResolve<Pemble::Tiles::GameLinks>();
    ASSERT_TRUE(links);
    EXPECT_EQ(links->SupportMailLink(4242), "mailto:support@example.com?subject=Tiles%20CoreUserId%20%3D4242");
    EXPECT_EQ(links->SurveyLink(4242), "https://survey.example.com/tiles?coreuserid=4242");
}

// A run that ended after a win paid level 3 but before its completion was saved: the
// next start completes it, so the meta screen offers level 4 and the win is not paid again.
TEST_F(TilesRootTest, ALevelPaidButNotCompletedIsCompletedAtStart) {
    WriteSave("_inventory.json", R"({"Items":[{"ItemType":112001,"Amount":140}],"PaidRewards":{"LevelWin":2}})");
    WriteSave("_LevelProgression.json", R"({"currentLevel":2,"lastPlayedLevelId":-1})");
    WriteSave("_seed_data.json", R"({"seededCurrencies":[112001]})");
    Start();
    ASSERT_TRUE(StepUntil([] { return Shown(ScreenId::SplashScreen); }));
    EXPECT_EQ(Game()->Resolve<Pemble::Shared::ILevelProgressionService>()->GetCurrentLevel(), 3);
    const auto coins = Game()->Resolve<Pemble::Shared::IInventoryProvider<ItemType>>()->GetItem(ItemType::QuorrelCurrency);
    ASSERT_TRUE(coins.has_value());
    EXPECT_EQ(coins->Amount(), 140);
}

// Lives that fell due while the game was closed are granted by Init, so the meta screen's
// lives widget shows them the first time it is shown.
TEST_F(TilesRootTest, LivesDueWhileClosedAreShownByTheFirstMetaScreen) {
    WriteSave("_LifeStorage.json", R"({"LifeAmount":1,"NextLifeRegen":")" + EndToEnd::UtcFromNow(-150) + R"("})");
    Start();
    ASSERT_TRUE(StepUntil([] { return Game() != nullptr; }));
    EXPECT_EQ(Game()->Resolve<Pemble::Shared::ILifeService>()->GetData().LifeAmount, 4);
    ASSERT_TRUE(StepUntil([] { return Shown(ScreenId::MetaScreen); }));
    const Pemble::Tiles::LifeComponent* const lives = Engine::FindObjectOfType<Pemble::Tiles::LifeComponent>();
    ASSERT_NE(lives, nullptr);
    ASSERT_TRUE(lives->lifeText);
    EXPECT_EQ(lives->lifeText->text(), "4");
}

// The common sounds stay loaded for the whole run; the level's sounds only while a level
// is played; leaving meta hides its screen and entering it again shows it again.
TEST_F(TilesRootTest, SoundPacksAndScreensFollowTheStates) {
    Start();
    ASSERT_TRUE(StepUntil([] { return Shown(ScreenId::MetaScreen); }));
    Step(30);
    EXPECT_TRUE(ClipLoaded("ui_click"));
    EXPECT_FALSE(ClipLoaded("tile_press_1"));

    Fire(AppStateEvents::Play);
    ASSERT_TRUE(StepUntil([] { return State() == AppStates::Game; }));
    Step(30);
    EXPECT_FALSE(Shown(ScreenId::MetaScreen));
    EXPECT_TRUE(ClipLoaded("ui_click"));
    EXPECT_TRUE(ClipLoaded("tile_press_1"));

    Fire(AppStateEvents::Meta);
    ASSERT_TRUE(StepUntil([] { return Shown(ScreenId::MetaScreen); }));
    Step(30);
    EXPECT_TRUE(ClipLoaded("ui_click"));
    EXPECT_FALSE(ClipLoaded("tile_press_1"));
}

// Popups stack over each other; a screen replaces the one shown before.
TEST_F(TilesRootTest, PopupsStackAndScreensReplaceEachOther) {
    Start();
    ASSERT_TRUE(StepUntil([] { return Shown(ScreenId::MetaScreen); }));
    Step(30);
    const auto popups = Game()->Resolve<PopupManager>();
    popups->ShowAsync(PopupId::SettingsPopup, true, false, std::any(Pemble::Clicker::SettingsPopup::Args{}));
    Step(10);
    popups->ShowAsync(PopupId::NoMoreLivesPopup, true, false,
                      std::any(Pemble::Tiles::NoMoreLivesPopup::Args(Runtime::Delegate<void()>())));
    Step(10);
    // Both in the stack, the later one on top.
    const auto stack = popups->Panels().GetAllActiveScreens();
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0].Get(), popups->Panels().GetSpawnedPanel(PopupId::NoMoreLivesPopup).Get());
    EXPECT_EQ(stack[1].Get(), popups->Panels().GetSpawnedPanel(PopupId::SettingsPopup).Get());
    EXPECT_TRUE(popups->Panels().IsPanelActive(PopupId::NoMoreLivesPopup));

    Game()->Resolve<ScreenManager>()->ShowAsync(ScreenId::ShopScreen, true, false, std::any());
    Step(10);
    EXPECT_TRUE(Shown(ScreenId::ShopScreen));
    EXPECT_FALSE(Shown(ScreenId::MetaScreen));
}

}  // namespace
