/*
 * Loads the game's content once and registers the templates that build the tiles, splash, meta and
 * gameplay roots from it. RegisterAll calls LoadContent straight away, and the templates that need
 * content capture the shared result, so building a root later hands out existing objects and reads
 * no content files. Roots built from the same registration share these objects. Missing audio
 * leaves the game silent, but a level folder without one usable level stops the registration with
 * an exception.
 */
#include "Pemble/Tiles/Root/TilesRootTemplates.hpp"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/AudioMixer.hpp"
#include "Engine/AudioSystem.hpp"
#include "Engine/Behaviour.hpp"
#include "Engine/Debug.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/SceneManager.hpp"
#include "Engine/Templates.hpp"
#include "Pemble/Shared/Audio/AudioService.hpp"
#include "Pemble/Shared/Context/ValdryContextTemplate.hpp"
#include "Pemble/Tiles/Boosters/BoosterTemplates.hpp"
#include "Pemble/Tiles/Gameplay/LevelScene.hpp"
#include "Pemble/Tiles/Pieces/PieceTemplates.hpp"
#include "Pemble/Tiles/Root/StateRoots.hpp"
#include "Pemble/Tiles/Root/TilesRoot.hpp"
#include "Pemble/Tiles/UI/GoalSpriteCollection.hpp"
#include "Pemble/Tiles/UI/Meta/ScreenTemplates.hpp"
#include "Pemble/Tiles/View/RenderWarmUp.hpp"
#include "Pemble/Tiles/UI/Popups/PopupTemplates.hpp"
#include "Runtime/Exceptions.hpp"
#include "Vaula/Common/VaulaAssetLibrary.hpp"

namespace Pemble::Tiles::TilesRootTemplates {

namespace {

using Vesk::Pemble::Shared::AudioService;

// Shows and hides objects that are no children of its own object together with it: the
// level scene's roots (camera, board, HUD canvases), which must stay scene roots.
class FollowActive final : public Engine::Behaviour {
public:
    // References and not owners: a follower may be destroyed before this object, which is why each
    // one is tested before use.
    std::vector<Engine::Ref<Engine::GameObject>> followers;

    void OnEnable() override { SetFollowersActive(true); }
    void OnDisable() override { SetFollowersActive(false); }

private:
    // Passes the state on to every follower that still exists. Deactivating the gameplay root thus
    // hides the camera, board and canvases, although none of them is below it in the hierarchy.
    void SetFollowersActive(const bool active) {
        for (const Engine::Ref<Engine::GameObject>& follower : followers) {
            if (follower) {
                follower->SetActive(active);
            }
        }
    }
};

// Everything the roots' templates hand out, read once.
struct Content {
    // Holds the booster models as well as the pieces, because LoadContent passes the piece
    // collection through the booster registration.
    std::shared_ptr<PieceModelCollection> pieceModels;
    std::shared_ptr<PieceSoundCollection> pieceSounds;
    std::shared_ptr<const BoosterVoiceOverSoundCollection> boosterSounds;
    std::shared_ptr<StreakConfig> streak;
    std::shared_ptr<GameplayConfig> gameplay;
    std::shared_ptr<GameLinks> links;
    // Copied from the options to the GameManager as it is, so an unset value stays distinct from
    // an explicit false.
    std::optional<bool> developmentKeys;
    // Made with the content, so entering a level draws no pictures.
    GoalSpriteCollectionPtr goalPictures;
    // May contain null entries. LoadContent only guarantees that at least one entry is usable.
    std::vector<LevelConfigPtr> levels;
    PopupCollection popups;
    ScreenCollection screens;
    std::shared_ptr<Engine::AudioMixer> mixer;
    // Owns the audio assets the packs and the init pack refer to.
    std::shared_ptr<Vaula::Common::VaulaAssetLibrary> audio;
    // This and the three packs below are never null once LoadAudio has returned; empty ones stand
    // in for what was not found.
    std::shared_ptr<Vaula::VaulaInitPack> initPack;
    std::shared_ptr<Vaula::VaulaSoundPack> commonPack;
    std::shared_ptr<Vaula::VaulaSoundPack> metaPack;
    std::shared_ptr<Vaula::VaulaSoundPack> gameplayPack;
};

// The game's mixer: music and sound groups under the master, each level exposed under
// the name the settings' volume sliders use.
std::shared_ptr<Engine::AudioMixer> CreateMixer() {
    auto mixer = Engine::AudioMixer::Create("GameMixer");
    mixer->ExposeVolume(AudioService::MusicVolumeParameter, mixer->AddGroup("Music", mixer->masterGroup()));
    mixer->ExposeVolume(AudioService::SoundVolumeParameter, mixer->AddGroup("Sound", mixer->masterGroup()));
    return mixer;
}

// Never returns null. If the library failed to load or lacks the name, the caller gets an empty
// pack carrying that name, so the roots can add and remove packs without a check.
std::shared_ptr<Vaula::VaulaSoundPack> FindPack(const Content& content, const char* name) {
    std::shared_ptr<Vaula::VaulaSoundPack> pack = content.audio != nullptr ? content.audio->FindSoundPack(name) : nullptr;
    if (pack == nullptr) {
        Engine::Debug::LogWarning(std::string("[tiles] sound pack \"") + name + "\" not found; it stays empty");
        pack = std::make_shared<Vaula::VaulaSoundPack>(name);
    }
    return pack;
}

void LoadAudio(Content& content, const std::filesystem::path& folder) {
    // The audio system registers the clip loader the sound packs load through.
    Engine::AudioSystem::Instance();
    // Made outside the try block, so the root gets a mixer with its volume parameters even when no
    // audio data loads.
    content.mixer = CreateMixer();
    try {
        // The library is stored in the content only after LoadFolder succeeds, so a half-loaded
        // one is dropped. If LoadFolder throws, content.audio stays null, the init pack becomes
        // EmptyInitPack and all three FindPack calls return empty packs.
        auto library = std::make_shared<Vaula::Common::VaulaAssetLibrary>(content.mixer);
        library->LoadFolder(folder);
        content.audio = std::move(library);
        content.initPack = content.audio->InitPack();
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("[tiles] audio data not loaded, the game runs silent: ") + error.what());
    }
    // Covers both a failed load and a library that has no init pack.
    if (content.initPack == nullptr) {
        content.initPack = std::make_shared<Vaula::VaulaInitPack>("EmptyInitPack");
    }
    content.commonPack = FindPack(content, CommonSoundPack);
    content.metaPack = FindPack(content, MetaSoundPack);
    content.gameplayPack = FindPack(content, GameplaySoundPack);
}

// Reads everything in one pass and returns it complete. Exceptions other than those LoadAudio
// catches leave this function, so a caller never receives partly filled content.
std::shared_ptr<Content> LoadContent(const Options& options) {
    const std::filesystem::path& assets = options.assetsFolder;
    auto content = std::make_shared<Content>();
    content->developmentKeys = options.developmentKeys;
    content->links = std::make_shared<GameLinks>(GameLinks::Load((assets / "settings" / "links.json").string()));
    // The pieces are registered first because the booster registration takes their collection as
    // its input. The cast removes const to fit the pointer type that Content and the root use.
    content->pieceModels =
        std::const_pointer_cast<PieceModelCollection>(BoosterTemplates::RegisterAll(*PieceTemplates::RegisterAll()));
    const std::string tuning = (assets / "tuning").string();
    content->pieceSounds = std::make_shared<PieceSoundCollection>(PieceSoundCollection::Load(tuning + "/piece_sounds.json"));
    content->boosterSounds = std::make_shared<const BoosterVoiceOverSoundCollection>(
        BoosterVoiceOverSoundCollection::Load(tuning + "/booster_voice_over.json"));
    content->gameplay = std::make_shared<GameplayConfig>(GameplayConfig::Load(tuning + "/gameplay.json"));
    // The streak's reward pictures: the reward kinds' silhouettes, sized for the HUD's reward.
    StreakConfig streak = StreakConfig::Load(tuning + "/streak.json");
    content->goalPictures = std::make_shared<const GoalSpriteCollection>(GoalSpriteCollection::ForAllKinds());
    const GoalSpriteCollection pictures = GoalSpriteCollection::RewardPictures();
    // The lambda borrows the local picture collection, so it may be used only while this function
    // runs. The sprites are assigned before the config is moved into its shared pointer, from
    // which the root later hands it out.
    streak.AssignRewardSprites([&pictures](const Tag kind) { return pictures.Sprites.Item(kind).sprite; });
    content->streak = std::make_shared<StreakConfig>(std::move(streak));
    LevelLibrary::LoadResult levels = LevelLibrary::LoadFolder((assets / "levels").string());
    // An empty list and a list of nulls both throw. A list such as null, level, null passes and is
    // kept whole, so a failed level does not shift the positions of the others.
    if (std::none_of(levels.levels.begin(), levels.levels.end(), [](const LevelConfigPtr& level) { return level != nullptr; })) {
        throw Runtime::InvalidOperationException("No level could be loaded from " + (assets / "levels").string() + ".");
    }
    content->levels = std::move(levels.levels);
    content->popups = PopupTemplates::RegisterAll();
    content->screens = ScreenTemplates::RegisterAll();
    LoadAudio(*content, assets / "audio");
    return content;
}

void BuildTilesRoot(Engine::GameObject& root, const Content& content) {
    // Added before the root component, which needs a handle to it. Both sit on the same game
    // object, so they share its lifetime.
    LevelManager& levels = root.AddComponent<LevelManager>();
    levels.levelConfigs = content.levels;
    Tiles::TilesRoot& tiles = root.AddComponent<Tiles::TilesRoot>();
    // These wrap only the template names; RegisterAll registers the builders under the same
    // constants. The states look them up through the ids that the root binds.
    tiles.metaRoot = std::make_shared<Shared::ValdryContextTemplate>(MetaRoot);
    tiles.gameRoot = std::make_shared<Shared::ValdryContextTemplate>(GameplayRoot);
    tiles.splashRoot = std::make_shared<Shared::ValdryContextTemplate>(SplashRoot);
    tiles.pieceModelCollection = content.pieceModels;
    tiles.pieceSoundCollection = content.pieceSounds;
    tiles.popupCollection = content.popups;
    tiles.screenCollection = content.screens;
    tiles.levelManager = Engine::Ref<LevelManager>(&levels);
    tiles.streakConfig = content.streak;
    tiles.gameplayConfig = content.gameplay;
    tiles.vaulaInitPack = content.initPack;
    tiles.audioMixer = content.mixer;
    tiles.commonSoundPack = content.commonPack;
    tiles.links = content.links;
}

// The level scene's objects stay scene roots (its canvases place themselves on the
// screen as roots); the game root's object shows and hides them with itself.
void BuildGameplayRoot(Engine::GameObject& root, const Content& content) {
    // BuildLevelScene returns only a few handles, so the complete set of its root objects is found
    // by comparing the scene before and after. With A and the game root before, and A, the game
    // root, a camera and a canvas after, the followers are the camera and the canvas.
    const std::vector<Engine::GameObject*> before = Engine::SceneManager::GetActiveScene().GetRootGameObjects();
    LevelSceneOptions options;
    options.goalPictures = content.goalPictures;
    const LevelScene scene = BuildLevelScene(options);
    FollowActive& follow = root.AddComponent<FollowActive>();
    for (Engine::GameObject* object : Engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        // The root is excluded by name as well, since following itself would make it switch its
        // own state from within its enable and disable callbacks.
        if (object != &root && std::find(before.begin(), before.end(), object) == before.end()) {
            follow.followers.emplace_back(object);
        }
    }
    // Created as a child of the root, so it is shown and hidden through the hierarchy and needs no
    // place among the followers.
    Engine::GameObject& managerObject = Engine::GameObject::Create("GameManager", &root.transform());
    GameManager& manager = managerObject.AddComponent<GameManager>();
    manager.uiManager = scene.hud;
    manager.board = scene.board;
    // The shift turns a layer index into a mask with one bit set, for example index 3 into 8, so
    // input is limited to the pieces' layer.
    manager.inputLayerMask = Engine::LayerMask(1 << PieceTemplates::PiecesLayer);
    manager.boosterSoundCollection = content.boosterSounds;
    manager.developmentKeys = content.developmentKeys;
    if (scene.hud && scene.hud->settingsButton) {
        // The listener keeps a checked handle and not a plain reference, so a click that arrives
        // after the manager is destroyed does nothing.
        scene.hud->settingsButton->onClick.AddListener([handle = Engine::Ref<GameManager>(&manager)]() {
            if (handle) {
                handle->OnSettingsClicked();
            }
        });
    }
    GameRootContext& context = root.AddComponent<GameRootContext>();
    context.gameManager = Engine::Ref<GameManager>(&manager);
    context.gameplaySoundPack = content.gameplayPack;
    context.levelCamera = scene.camera;
}

}  // namespace

// Loading comes before the first Register call, so if it throws, none of the four roots is
// registered. The captured pointers keep the content alive for as long as the registered builders
// exist.
void RegisterAll(const Options& options) {
    const std::shared_ptr<const Content> content = LoadContent(options);
    Engine::Templates::Register(TilesRoot, [content](Engine::GameObject& root) { BuildTilesRoot(root, *content); });
    // Behind the splash and meta screens the renderer meets everything a level draws.
    Engine::Templates::Register(SplashRoot, [](Engine::GameObject& root) {
        root.AddComponent<SplashRootContext>();
        root.AddComponent<RenderWarmUp>();
    });
    Engine::Templates::Register(MetaRoot, [content](Engine::GameObject& root) {
        // The pack can be assigned without a test because FindPack always supplies one.
        root.AddComponent<MetaRootContext>().metaSoundPack = content->metaPack;
        root.AddComponent<RenderWarmUp>();
    });
    Engine::Templates::Register(GameplayRoot,
                                [content](Engine::GameObject& root) { BuildGameplayRoot(root, *content); });
}

}  // namespace Pemble::Tiles::TilesRootTemplates
