/*
 * Takes the application through its states with one game root and a screen root for each state.
 * RegisterStandInRoots stores the templates they are built from. The game root then binds the
 * screen templates into its own container, sets up audio, registers the three states and asks the
 * machine for Splash, in that order. A screen root looks at the machine's current state when
 * entered and starts the matching action: splash and level are timed routines that end by firing
 * Meta, and meta opens the settings popup.
 */
#include "StandInRoots.hpp"

#include <exception>

#include <Di/ContextRoot.hpp>
#include <Engine/AudioMixer.hpp>
#include <Engine/AudioSystem.hpp>
#include <Engine/Debug.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/Templates.hpp>
#include <Engine/UI/Canvas.hpp>
#include <Engine/UI/Image.hpp>
#include <Engine/UI/Text.hpp>
#include <Engine/UI/UiObjects.hpp>
#include <Vaula/Common/Events/VaulaInitPack.hpp>

#include "Pemble/App/SettingsPopup.hpp"
#include "Pemble/Shared/Audio/AudioService.hpp"
#include "Pemble/Shared/Context/ValdryContextTemplate.hpp"
#include "Pemble/Shared/RUVO/RuvoPopupHandler.hpp"
#include "Pemble/Shared/StateMachine/SceneRootState.hpp"

namespace Pemble::App {

using Shared::AppStateEvents;
using Shared::AppStates;
using Shared::IAppStateMachine;
using Shared::InjectionContainers;
using Vesk::Pemble::Shared::AudioService;
using Vesk::Pemble::Shared::IAudioService;

namespace {

// These names are used twice, as binding ids in StandInGameRoot::Init and as template keys in
// RegisterStandInRoots. A fourth screen has to be added to both lists.
constexpr const char* SplashRootTemplate = "SplashRoot";
constexpr const char* MetaRootTemplate = "MetaRoot";
constexpr const char* GameplayRootTemplate = "GameplayRoot";
constexpr float SplashTermsOfUseDelay = 0.5f;
// Counted from the moment the terms-of-use handler is shown, so Meta is fired about 0.5 + 1.5 = 2
// seconds after the splash routine starts.
constexpr float SplashToMetaDelay = 1.5f;

std::shared_ptr<Di::Container> RootContainer() { return Di::ContextRoot::GetContainer(InjectionContainers::Root); }

// Resolves the machine at the moment of firing; the routines that call this resume long after they
// were started and keep no pointer to it.
void Fire(const AppStateEvents event) { RootContainer()->Resolve<IAppStateMachine>()->Transition(event, nullptr, false); }

// The game's mixer: music and sound groups under the master, each level exposed by name.
std::shared_ptr<Engine::AudioMixer> CreateMixer() {
    // Both groups sit directly under the master, and each parameter name drives one group. The
    // names come from AudioService, which receives this same mixer in SetUpAudio, so both sides
    // agree on them.
    auto mixer = Engine::AudioMixer::Create("GameMixer");
    mixer->ExposeVolume(AudioService::MusicVolumeParameter, mixer->AddGroup("Music", mixer->masterGroup()));
    mixer->ExposeVolume(AudioService::SoundVolumeParameter, mixer->AddGroup("Sound", mixer->masterGroup()));
    return mixer;
}

}  // namespace

// ---------------------------------------------------------------- game root

void StandInGameRoot::SetupContainers() {
    // Init and SetUpAudio bind and resolve through this child container, so this method has to run
    // before Init.
    rootContainer = RootContainer()->CreateSubContainer(GetRootContainerId());
    AddContainer(rootContainer);
}

void StandInGameRoot::Init() {
    for (const char* name : {SplashRootTemplate, MetaRootTemplate, GameplayRootTemplate}) {
        // The template name doubles as the id, which keeps three bindings of the same type apart.
        rootContainer->Bind<Shared::ValdryContextTemplate>().WithId(name).FromInstance(
            std::make_shared<Shared::ValdryContextTemplate>(name));
    }
    // Audio comes before the first transition because the meta screen later hands the audio
    // service to the settings popup.
    SetUpAudio();
    const auto machine = rootContainer->Resolve<IAppStateMachine>();
    const InjectionContainers container = GetRootContainerId();
    machine->RegisterState(std::make_shared<Shared::SplashState>(container, AppStates::Splash, *machine));
    machine->RegisterState(std::make_shared<Shared::MetaState>(container, AppStates::Meta, *machine));
    machine->RegisterState(std::make_shared<Shared::GameState>(container, AppStates::Game, *machine));
    // Requested after the registrations, so the machine knows Splash and the states that follow it
    // before it is asked to move.
    machine->Transition(AppStateEvents::Splash, nullptr, false);
    Engine::Debug::Log("[shell] stand-in game root initialised");
    // Set last, so the root does not count as initialized while audio or states are still missing.
    SetInitialized(true);
}

// The audio data is optional here: without it the service runs with no events.
void StandInGameRoot::SetUpAudio() {
    // The audio system registers the clip file loader the sound packs load through.
    Engine::AudioSystem::Instance();
    // The asset library and the audio service get the same mixer, so both work on the same groups.
    const auto mixer = CreateMixer();
    std::shared_ptr<Vaula::VaulaInitPack> initPack;
    try {
        // Kept in a member, so the library outlives this method along with the pack taken from it.
        audioLibrary = std::make_unique<Vaula::Common::VaulaAssetLibrary>(mixer);
        audioLibrary->LoadFolder(audioAssetsFolder);
        initPack = audioLibrary->InitPack();
    } catch (const std::exception& error) {
        // A failed load is only a warning. initPack is still null at this point and the empty pack
        // below takes its place, so Setup is called either way.
        Engine::Debug::LogWarning(std::string("[shell] audio data not loaded: ") + error.what());
    }
    if (!initPack) {
        initPack = std::make_shared<Vaula::VaulaInitPack>("EmptyInitPack");
    }
    rootContainer->Resolve<IAudioService>()->Setup(initPack, mixer);
}

void StandInGameRoot::Enter(const Shared::IStateContext*) { Engine::Debug::Log("[shell] stand-in game root entered"); }

// ---------------------------------------------------------------- screens

void StandInScreenRoot::Enter(const Shared::IStateContext*) {
    Engine::Debug::Log("[shell] " + gameObject().name() + " entered");
    // One class serves the three screens, and the machine's state, not the object's name, tells
    // them apart. The machine must therefore already report the new state when it calls Enter.
    switch (RootContainer()->Resolve<IAppStateMachine>()->GetCurrentState()) {
        case AppStates::Splash: StartCoroutine(ShowSplash()); break;
        case AppStates::Meta: OpenSettingsPopup(); break;
        case AppStates::Game: StartCoroutine(PlayLevel()); break;
        case AppStates::Init: break;
    }
}

void StandInScreenRoot::Exit() {
    // Empty for the meta and level screens, and for a splash that found no canvas; then there is
    // nothing to remove.
    if (splashPanel_) {
        Engine::Object::Destroy(*splashPanel_);
    }
    Engine::Debug::Log("[shell] " + gameObject().name() + " left");
}

Engine::GameObject& CreateSplashPanel(Engine::UI::Canvas& canvas) {
    // ShowSplashPanel finds an existing panel by this name, so a panel made under another name
    // would be doubled.
    Engine::GameObject& panel = Engine::UI::CreateUiObject(SplashPanelName, &canvas.rectTransform());
    Engine::UI::Stretch(*Engine::UI::GetRectTransform(panel));
    panel.AddComponent<Engine::UI::Image>().SetColor(Engine::UI::Color(0.1f, 0.12f, 0.2f, 1.0f));
    Engine::GameObject& title = Engine::UI::CreateUiObject("Title", Engine::UI::GetRectTransform(panel));
    Engine::UI::Stretch(*Engine::UI::GetRectTransform(title));
    Engine::UI::Text& text = title.AddComponent<Engine::UI::Text>();
    text.SetText("<color=#FFC040>Tiles</color>");
    text.SetFontSize(120.0f);
    text.SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
    text.SetColor(Engine::UI::Color::White());
    // Keeps the title from catching pointer hits.
    text.SetRaycastTarget(false);
    return panel;
}

// The panel the first scene put up, or a new one; it stays until the splash is left.
void StandInScreenRoot::ShowSplashPanel() {
    const auto canvas = RootContainer()->Resolve<Engine::UI::Canvas>("ScreenCanvas");
    // Without a canvas the splash simply has no panel; its waits and the move to Meta go on as
    // usual.
    if (canvas == nullptr) {
        return;
    }
    // Taking over a panel that is already up avoids stacking a second one on it, and gives Exit
    // the one to destroy.
    Engine::Transform* const existing = canvas->transform().Find(SplashPanelName);
    splashPanel_ = existing != nullptr ? existing->gameObject() : CreateSplashPanel(*canvas);
}

Engine::Routine StandInScreenRoot::ShowSplash() {
    ShowSplashPanel();
    co_yield Engine::WaitForSeconds{SplashTermsOfUseDelay};
    Engine::GameObject& handlerObject = Engine::GameObject::Create("TermsOfUse", &transform());
    // The object is made inactive before the handler is added and is not activated here; Show is
    // called on the component directly.
    handlerObject.SetActive(false);
    handlerObject.AddComponent<Vesk::Pemble::Shared::RUVO::RuvoPopupHandler>().Show();
    // The wait runs on time alone and does not depend on what happens in the terms-of-use popup.
    co_yield Engine::WaitForSeconds{SplashToMetaDelay};
    Fire(AppStateEvents::Meta);
}

// Stands for a whole level: one second after entry it returns to Meta.
Engine::Routine StandInScreenRoot::PlayLevel() {
    co_yield Engine::WaitForSeconds{1.0f};
    Fire(AppStateEvents::Meta);
}

// The meta screen shows the settings popup so its sliders can be tried.
void StandInScreenRoot::OpenSettingsPopup() {
    const auto canvas = RootContainer()->Resolve<Engine::UI::Canvas>("PopupCanvas");
    // With no popup canvas the popup is created without a parent.
    Engine::Transform* const parent = canvas != nullptr ? &canvas->transform() : nullptr;
    SettingsPopup* const popup = Engine::InstantiateAs<SettingsPopup>(SettingsPopupTemplate, parent);
    popup->Open(RootContainer()->Resolve<IAudioService>());
    Engine::Debug::Log("[shell] settings popup opened");
}

void RegisterStandInRoots(const FirstSceneOptions& options) {
    // A name that is already registered keeps its template, so calling this twice changes nothing
    // the second time.
    if (!Engine::Templates::Contains(GameRootTemplate)) {
        // Copied out of options because the template's function runs later, when the caller's
        // options may be gone.
        const std::filesystem::path audioFolder = options.audioAssetsFolder;
        Engine::Templates::Register(GameRootTemplate, [audioFolder](Engine::GameObject& root) {
            root.AddComponent<StandInGameRoot>().audioAssetsFolder = audioFolder;
        });
    }
    for (const char* name : {SplashRootTemplate, MetaRootTemplate, GameplayRootTemplate}) {
        if (!Engine::Templates::Contains(name)) {
            Engine::Templates::Register(name, [](Engine::GameObject& root) { root.AddComponent<StandInScreenRoot>(); });
        }
    }
}

}  // namespace Pemble::App
