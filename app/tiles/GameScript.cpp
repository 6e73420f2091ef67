/*
 * Plays a text script against the running game. Parse turns each line into a Command and refuses
 * unknown names, so spelling mistakes show before anything runs. Step takes commands in order
 * until one has to wait, and Run tells it whether the current one is done. Taps and keys enter
 * through the input feed as a press, and release_ keeps the matching release for the next Step. A
 * command that outlasts its time limit ends in Fail, which records the error without throwing.
 */
#include "GameScript.hpp"

#include <cstdint>
#include <sstream>

#include "Di/Container.hpp"
#include "Di/ContextRoot.hpp"
#include "Engine/Camera.hpp"
#include "Engine/Debug.hpp"
#include "Engine/Find.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/InputFeed.hpp"
#include "Engine/KeyCode.hpp"
#include "Engine/Physics.hpp"
#include "Engine/Screen.hpp"
#include "Engine/Time.hpp"
#include "Engine/UI/EventSystem.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/UiObjects.hpp"
#include "Engine/Window.hpp"
#include "Pemble/Shared/Context/InjectionContainers.hpp"
#include "Pemble/Shared/StateMachine/AppStateMachine.hpp"
#include "Pemble/Tiles/Gameplay/GameManager.hpp"
#include "Pemble/Tiles/Gameplay/Tag.hpp"
#include "Pemble/Tiles/Input/InputHandler.hpp"
#include "Pemble/Tiles/Pieces/PieceTemplates.hpp"
#include "Pemble/Tiles/Root/StateRoots.hpp"
#include "Pemble/Tiles/UI/Meta/ScreenId.hpp"
#include "Pemble/Tiles/UI/Popups/PopupId.hpp"
#include "Pemble/Tiles/View/BasicPieceView.hpp"
#include "Runtime/EnumTraits.hpp"
#include "Runtime/Exceptions.hpp"
#include "Runtime/SaveFile.hpp"

namespace Tiles {

using Pemble::Shared::InjectionContainers;
namespace Game = Pemble::Tiles;

namespace {

// Seconds a command may wait when its line has no timeout= word.
constexpr double DefaultTimeout = 120.0;
// The finger the script taps with.
constexpr int Finger = 0;

// Marked noreturn because ParseNumber ends in this call in its catch block and has no value to
// return there.
[[noreturn]] void BadLine(const int line, const std::string& text, const std::string& why) {
    throw Runtime::FormatException("script line " + std::to_string(line) + " \"" + text + "\": " + why);
}

// Member names only: a script names states, screens and popups, never numbers.
template <typename E>
std::optional<E> EnumByName(const std::string& name) {
    // The comparison is exact, so case matters.
    for (const Runtime::EnumEntry<E>& entry : Runtime::EnumTraits<E>::Entries()) {
        if (entry.name == name) {
            return entry.value;
        }
    }
    return std::nullopt;
}

// Parse asks this before it accepts a name, which is why Run can take the value out of EnumByName
// without a test.
template <typename E>
bool ParsesAsEnum(const std::string& name) {
    return EnumByName<E>(name).has_value();
}

std::optional<Pemble::Tiles::Tag> PieceKind(const std::string& name) {
    const Pemble::Tiles::Tag tag = Pemble::Tiles::ParseTagOrNone(name);
    // The name must also come back unchanged from TagName, so any other spelling the parser might
    // accept is refused.
    if (tag == Pemble::Tiles::Tag::None || !Pemble::Tiles::IsDefinedTag(tag) || name != Pemble::Tiles::TagName(tag)) {
        return std::nullopt;
    }
    return tag;
}

double ParseNumber(const std::string& word, const int line, const std::string& text) {
    try {
        std::size_t used = 0;
        const double value = std::stod(word, &used);
        // stod stops at the first character it cannot use: for "12abc" it returns 12 with used at
        // 2 of 5, which is refused here. The test is written as !(value >= 0.0) so that NaN, which
        // fails every comparison, is refused as well.
        if (used != word.size() || !(value >= 0.0) || value > 1e6) {
            BadLine(line, text, "\"" + word + "\" is not a number from 0 to 1000000");
        }
        return value;
    } catch (const std::logic_error&) {
        // stod reports text that is no number and values out of range with exceptions derived from
        // logic_error, so both end here.
        BadLine(line, text, "\"" + word + "\" is not a number");
    }
}

// Null as long as the game's container does not exist; the waits in Run treat that as not there
// yet.
std::shared_ptr<Di::Container> GameContainer() { return Di::ContextRoot::FindContainer(InjectionContainers::TilesRoot); }

}  // namespace

GameScript GameScript::Parse(const std::string& source) {
    GameScript script;
    std::istringstream lines(source);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        // Counted before blank lines are skipped, so messages give the line an editor shows.
        ++number;
        // Without a '#', find returns npos and substr takes the whole line. A '#' cuts wherever it
        // stands, so names cannot contain one.
        const std::string text = raw.substr(0, raw.find('#'));
        std::istringstream in(text);
        std::vector<std::string> words;
        for (std::string word; in >> word;) {
            words.push_back(word);
        }
        if (words.empty()) {
            continue;
        }
        Command command;
        command.line = number;
        command.seconds = DefaultTimeout;
        // Taken off before the words are counted, so any command may end with it. At least one
        // word must come before it; alone on a line it is read as an unknown command.
        if (words.size() > 1 && words.back().rfind("timeout=", 0) == 0) {
            command.seconds = ParseNumber(words.back().substr(8), number, raw);
            words.pop_back();
        }
        const std::string& verb = words[0];
        // The count includes the verb, and the message subtracts it: "tap 10 20" has three words
        // and two arguments.
        const auto arity = [&](const std::size_t count) {
            if (words.size() != count) {
                BadLine(number, raw, "expected " + std::to_string(count - 1) + " argument(s)");
            }
        };
        // The short form, as in "wait 2.5". Here seconds is the time to wait, and it replaces a
        // timeout given on the same line.
        if (verb == "wait" && words.size() == 2) {
            command.kind = Kind::WaitSeconds;
            command.seconds = ParseNumber(words[1], number, raw);
        } else if (verb == "wait") {
            arity(3);
            command.name = words[2];
            if (words[1] == "frames") {
                command.kind = Kind::WaitFrames;
                // Fractions are cut off, so 2.9 means 2 frames. ParseNumber stops at 1000000,
                // which fits an int.
                command.frames = static_cast<int>(ParseNumber(words[2], number, raw));
            } else if (words[1] == "state") {
                command.kind = Kind::WaitState;
                if (!ParsesAsEnum<Pemble::Shared::AppStates>(command.name)) {
                    BadLine(number, raw, "no application state \"" + command.name + "\"");
                }
            } else if (words[1] == "screen") {
                command.kind = Kind::WaitScreen;
                if (!ParsesAsEnum<Game::ScreenId>(command.name)) {
                    BadLine(number, raw, "no screen \"" + command.name + "\"");
                }
            } else if (words[1] == "popup") {
                command.kind = Kind::WaitPopup;
                if (!ParsesAsEnum<Game::PopupId>(command.name)) {
                    BadLine(number, raw, "no popup \"" + command.name + "\"");
                }
            } else {
                BadLine(number, raw, "wait for what? (seconds, frames, state, screen, popup)");
            }
        } else if (verb == "tap" && words.size() == 4 && words[1] == "button" && words[3].rfind("in=", 0) == 0) {
            // For "tap button Play in=Menu" the name is Play and the scope is Menu, which limits
            // the search to objects below one called Menu.
            command.kind = Kind::TapButton;
            command.name = words[2];
            command.scope = words[3].substr(3);
        } else if (verb == "tap" && words.size() == 3 && (words[1] == "button" || words[1] == "piece")) {
            command.name = words[2];
            if (words[1] == "button") {
                command.kind = Kind::TapButton;
            } else {
                command.kind = Kind::TapPiece;
                if (!PieceKind(command.name).has_value()) {
                    BadLine(number, raw, "no piece kind \"" + command.name + "\"");
                }
            }
        } else if (verb == "tap") {
            // The remaining form is a point. A button or piece tap with the wrong number of words
            // also gets here and fails the count.
            arity(3);
            command.kind = Kind::TapPoint;
            command.x = static_cast<float>(ParseNumber(words[1], number, raw));
            command.y = static_cast<float>(ParseNumber(words[2], number, raw));
        } else if (verb == "key") {
            arity(2);
            command.kind = Kind::Key;
            command.name = words[1];
            // Checked now so that Run can use the key code without testing it again.
            if (!Engine::ParseKeyCode(command.name).has_value()) {
                BadLine(number, raw, "no key \"" + command.name + "\"");
            }
        } else if (verb == "screenshot") {
            arity(2);
            command.kind = Kind::Screenshot;
            command.name = words[1];
        } else if (verb == "quit") {
            arity(1);
            command.kind = Kind::Quit;
        } else {
            BadLine(number, raw, "unknown command \"" + verb + "\"");
        }
        script.commands_.push_back(std::move(command));
    }
    return script;
}

GameScript GameScript::Load(const std::string& path) {
    // Far above any script; only a regular file is read.
    constexpr std::uint64_t MaxScriptBytes = 4u << 20;
    // The limit is 4 * 1048576 = 4194304 bytes. The read stands outside the try block, so its own
    // errors pass on unchanged.
    const std::string text = Runtime::ReadFileWithin(path, MaxScriptBytes);
    try {
        return Parse(text);
    } catch (const Runtime::FormatException& error) {
        // Parse knows no file name, so the path is put in front here under the same exception
        // type.
        throw Runtime::FormatException(path + ": " + error.what());
    }
}

void GameScript::Step(Engine::Window* window) {
    // The second half of a tap or key press. It comes before any new command and uses up the whole
    // Step.
    if (release_) {
        release_();
        release_ = nullptr;
        return;  // the next command starts a frame later, so a tap is a whole press
    }
    // Commands that are done at once run in the same Step, so several waits that already hold cost
    // no extra frame.
    while (!Finished()) {
        const Command& command = commands_[next_];
        // Set on the first try and kept over later ones, so a time limit counts from when the
        // command began and not from the last Step.
        if (!startTime_) {
            startTime_ = Engine::Time::unscaledTimeAsDouble();
            startFrame_ = Engine::Time::frameCount();
        }
        // False means still waiting, failed or quitting. next_ is left alone, so a waiting command
        // is tried again on the next Step.
        if (!Run(command, window)) {
            return;
        }
        ++next_;
        startTime_.reset();
        // The reference still names the command just finished, although next_ has moved on. A
        // press must wait for its release, and a screenshot is only a request, so the next command
        // should not change the picture in the same frame.
        if (release_ || command.kind == Kind::Screenshot) {
            return;
        }
    }
}

bool GameScript::Run(const Command& command, Engine::Window* window) {
    // Unscaled time keeps running when the game slows or stops its clock, so a paused game cannot
    // hold up a timeout. Step has always set startTime_ before this.
    const double waited = Engine::Time::unscaledTimeAsDouble() - *startTime_;
    // Returns false in both cases, which tells Step to stop here; past the limit it records the
    // failure first. Callers test their condition before calling it, so timeout=0 means it has to
    // hold at the first try.
    const auto timedOut = [&](const std::string& what) {
        if (waited >= command.seconds) {
            Fail(command, what + " did not happen within " + std::to_string(command.seconds) + " s");
        }
        return false;
    };
    switch (command.kind) {
        case Kind::WaitSeconds: return waited >= command.seconds;
        // Started at frame 100, "wait frames 3" is done at frame 103.
        case Kind::WaitFrames: return Engine::Time::frameCount() - startFrame_ >= command.frames;
        case Kind::WaitState: {
            // The state machine is looked up in the Root container, while screens and popups come
            // from the game's own.
            const auto root = Di::ContextRoot::FindContainer(InjectionContainers::Root);
            const auto machine = root != nullptr ? root->TryResolve<Pemble::Shared::IAppStateMachine>() : nullptr;
            if (machine != nullptr && Runtime::EnumName(machine->GetCurrentState()) == command.name) {
                return true;
            }
            return timedOut("state " + command.name);
        }
        case Kind::WaitScreen: {
            const auto game = GameContainer();
            const auto screens = game != nullptr ? game->TryResolve<Game::ScreenManager>() : nullptr;
            // The optional has a value, because Parse refused names that are not screens.
            if (screens != nullptr && screens->Panels().IsPanelActive(*EnumByName<Game::ScreenId>(command.name))) {
                return true;
            }
            return timedOut("screen " + command.name);
        }
        case Kind::WaitPopup: {
            const auto game = GameContainer();
            const auto popups = game != nullptr ? game->TryResolve<Game::PopupManager>() : nullptr;
            if (popups != nullptr && popups->Panels().IsPanelActive(*EnumByName<Game::PopupId>(command.name))) {
                return true;
            }
            return timedOut("popup " + command.name);
        }
        // Scripts measure y from the top and the input feed from the bottom: on a screen 1080
        // high, 100 becomes 980.
        case Kind::TapPoint: Tap(command.x, static_cast<float>(Engine::Screen::height()) - command.y); return true;
        // The search is repeated on each Step until the tap succeeds or the time is up.
        case Kind::TapButton: return TapButton(command) || timedOut("an active \"" + command.name + "\"");
        case Kind::TapPiece: return TapPiece(command) || timedOut("a reachable " + command.name);
        case Kind::Key: {
            const Engine::KeyCode key = *Engine::ParseKeyCode(command.name);
            Engine::InputFeed::KeyDown(key);
            // The key is copied into the closure, because the release runs in a later Step, after
            // this call has returned.
            release_ = [key] { Engine::InputFeed::KeyUp(key); };
            return true;
        }
        case Kind::Screenshot:
            // A run without a window goes on with a warning, so the same script works headless.
            if (window != nullptr) {
                window->RequestScreenshot(command.name);
            } else {
                Engine::Debug::LogWarning("[script] no window to take \"" + command.name + "\" with (headless)");
            }
            return true;
        // Moving next_ to the end skips whatever follows in the script. Returning false keeps Step
        // from advancing it once more.
        case Kind::Quit: quit_ = true; next_ = commands_.size(); return false;
    }
    // Every case above returns; this covers a value outside the listed kinds.
    return true;
}

void GameScript::Tap(const float x, const float y) {
    // Turned back to a distance from the top, so the logged point can be compared with the script.
    Engine::Debug::Log("[script] tap at " + std::to_string(static_cast<int>(x)) + "," +
                       std::to_string(static_cast<int>(static_cast<float>(Engine::Screen::height()) - y)));
    Engine::InputFeed::PointerDown(Finger, x, y);
    // Lifts at the point where it went down, so the pair is a tap and not a drag.
    release_ = [x, y] { Engine::InputFeed::PointerUp(Finger, x, y); };
}

namespace {

bool HasAncestorNamed(const Engine::GameObject& object, const std::string& name) {
    // Starts at the parent, so an object's own name does not count as its scope.
    for (const Engine::Transform* up = object.transform().parent(); up != nullptr; up = up->parent()) {
        if (up->gameObject().name() == name) {
            return true;
        }
    }
    return false;
}

// Compares identity and not names, since several objects may share a name.
bool HasAncestor(const Engine::GameObject& object, const Engine::GameObject& ancestor) {
    for (const Engine::Transform* up = object.transform().parent(); up != nullptr; up = up->parent()) {
        if (&up->gameObject() == &ancestor) {
            return true;
        }
    }
    return false;
}

// The first active object of the name (below an object named `scope` when one is given).
Engine::GameObject* FindActive(const std::string& name, const std::string& scope) {
    for (const auto& object : Engine::AllGameObjects()) {
        // The parent walk comes last and is skipped when no scope is given, so it runs just for
        // active objects that already match by name.
        if (object && object->IsAlive() && object->activeInHierarchy() && object->name() == name &&
            (scope.empty() || HasAncestorNamed(*object, scope))) {
            return object.get();
        }
    }
    return nullptr;
}

}  // namespace

bool GameScript::TapButton(const Command& command) {
    Engine::GameObject* const object = FindActive(command.name, command.scope);
    // An object of that name without a RectTransform counts as not found, and Run tries again.
    const Engine::UI::RectTransform* const rect = object != nullptr ? Engine::UI::GetRectTransform(*object) : nullptr;
    if (rect == nullptr) {
        return false;
    }
    // Only a button a finger would reach: nothing (a popup's backdrop, a closing view)
    // lies over its centre.
    const Engine::Rect screen = Engine::UI::RectTransformUtility::ScreenRect(*rect);
    const Engine::Vector2 centre(screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f);
    const Engine::GameObject* const topmost = Engine::UI::EventSystem::current().RaycastTopmost(centre);
    // The topmost hit is often a label or icon inside the button, so a descendant counts as the
    // button. No hit at all means nothing takes the pointer there.
    if (topmost == nullptr || (topmost != object && !HasAncestor(*topmost, *object))) {
        return false;
    }
    Tap(centre.x, centre.y);
    return true;
}

// The piece must be the one the finger reaches at its screen point: the same sphere the
// touch input sweeps, from the level's camera, finds it first.
bool GameScript::TapPiece(const Command& command) {
    const Game::GameManager* const manager = Engine::FindObjectOfType<Game::GameManager>();
    const Game::GameRootContext* const root = Engine::FindObjectOfType<Game::GameRootContext>();
    // False until a level is loaded and being played, so a script may ask for a piece early and
    // wait for it within the time limit.
    if (manager == nullptr || root == nullptr || !root->levelCamera || manager->GetGameSystem() == nullptr ||
        manager->GetState() != Game::GameManager::State::Playing) {
        return false;
    }
    const Engine::Camera& camera = *root->levelCamera;
    // Parse has already checked the name, so PieceKind gives a value here.
    const int kind = Game::ToInt(*PieceKind(command.name));
    for (Game::PieceView* view : manager->GetGameSystem()->GetPieceViewsByTag(kind, true)) {
        // Views of other classes and those no longer alive are passed over.
        if (dynamic_cast<Game::BasicPieceView*>(view) == nullptr || !view->IsAlive()) {
            continue;
        }
        const Engine::Vector3 point = camera.WorldToScreenPoint(view->transform().position());
        // A z of zero or less lies behind the camera, where x and y mean nothing. The upper bounds
        // are exclusive: on a width of 1080, x may go from 0 to just below 1080.
        if (point.z <= 0.0f || point.x < 0.0f || point.y < 0.0f || point.x >= static_cast<float>(Engine::Screen::width()) ||
            point.y >= static_cast<float>(Engine::Screen::height())) {
            continue;
        }
        Engine::RaycastHit hit;
        const bool reached = Engine::Physics::SphereCast(
            camera.ScreenPointToRay(point), Game::InputHandler::castRadius, hit, Game::InputHandler::maxDistance,
            1 << Game::PieceTemplates::PiecesLayer);
        // When another piece lies in front, the hit belongs to a different view and the loop goes
        // on to the next piece of the kind. The first one that can be reached is tapped.
        if (reached && hit.transform != nullptr && hit.transform->gameObject().GetComponent<Game::PieceView>() == view) {
            Tap(point.x, point.y);
            return true;
        }
    }
    return false;
}

// Nothing is thrown: timedOut returns false after this call, so Step stops with next_ still on the
// failed command.
void GameScript::Fail(const Command& command, const std::string& why) {
    failed_ = true;
    error_ = "script line " + std::to_string(command.line) + ": " + why;
    Engine::Debug::LogError("[script] " + error_);
}

}  // namespace Tiles
