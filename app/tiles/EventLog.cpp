/*
 * Writes bus events, tracking messages and state changes to one file as JSON lines. The
 * constructor opens the file and hooks the debug log at once, while Poll looks for the event bus
 * in the Root container on each call until it is there, then subscribes a handler per event type.
 * A Fields overload turns each type into its JSON values. The three sources meet in Write, which
 * puts frame and time in front and flushes. The destructor takes back the log hook and the
 * subscriptions, because both call into this object.
 */
#include "EventLog.hpp"

#include <functional>
#include <string_view>
#include <vector>

#include "Di/Container.hpp"
#include "Di/ContextRoot.hpp"
#include "Engine/Time.hpp"
#include "Pemble/Shared/Context/InjectionContainers.hpp"
#include "Pemble/Shared/RUVO/Events/FunnelEvent.hpp"
#include "Pemble/Shared/RUVO/Events/GameEndEvent.hpp"
#include "Pemble/Shared/RUVO/Events/GameStartEvent.hpp"
#include "Pemble/Shared/RUVO/Events/GenericEvent.hpp"
#include "Pemble/Shared/RUVO/Events/GuiHideEvent.hpp"
#include "Pemble/Shared/RUVO/Events/GuiInteractionEvent.hpp"
#include "Pemble/Shared/RUVO/Events/GuiShowEvent.hpp"
#include "Pemble/Shared/RUVO/Events/LivesUpdatedEvent.hpp"
#include "Pemble/Shared/Services/Inventory/InventoryItemUpdatedEvent.hpp"
#include "Runtime/EnumTraits.hpp"
#include "Runtime/Exceptions.hpp"
#include "Vesk/Constants/QuorrelItems.hpp"

namespace Tiles {

namespace Events = Pemble::Shared::RUVO::Events;
using Json = nlohmann::ordered_json;
using Pemble::Shared::EventDelegate;
using Pemble::Shared::IEventService;
using ItemType = Vesk::Constants::QuorrelItemType;

namespace {

// The prefix the shell's tracking service logs each event text with.
constexpr std::string_view TrackingPrefix = "Tracking: ";

// An absent text keeps its key in the line, so a reader can tell null from an empty string.
Json Text(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// The overload is chosen by the event type in Subscribe. Every element is a pair that starts with
// a string, which is what makes the JSON library build an object and not an array, and
// ordered_json keeps the keys in the order written here.
Json Fields(const Events::GameStartEvent& e) {
    return {{"levelId", e.levelId}, {"gameRoundId", e.gameRoundId}, {"seed", e.seed},
            {"levelDefinitionId", e.levelDefinitionId}, {"extraInfo", Text(e.extraInfo)}};
}

Json Fields(const Events::GameEndEvent& e) {
    return {{"levelId", e.levelId},           {"gameRoundId", e.gameRoundId},
            {"seed", e.seed},                 {"levelDefinitionId", e.levelDefinitionId},
            {"gameEndReason", e.gameEndReason}, {"numReshuffles", e.numReshuffles},
            {"levelDuration", e.levelDuration}, {"extraInfo", Text(e.extraInfo)}};
}

Json Fields(const Events::GenericEvent& e) {
    Json fields = {{"eventName", Text(e.eventName)}, {"triggerName", Text(e.triggerName)},
                   {"trackingVersion", Text(e.trackingVersion)}};
    // Pointers, so the texts are not copied into the array. The position in the array decides the
    // number in the key.
    const std::optional<std::string>* const args[] = {&e.arg1,  &e.arg2,  &e.arg3,  &e.arg4,  &e.arg5,
                                                      &e.arg6,  &e.arg7,  &e.arg8,  &e.arg9,  &e.arg10,
                                                      &e.arg11, &e.arg12, &e.arg13, &e.arg14, &e.arg15};
    for (std::size_t i = 0; i < std::size(args); ++i) {
        // Index 0 becomes "arg1" and index 14 becomes "arg15".
        fields["arg" + std::to_string(i + 1)] = Text(*args[i]);
    }
    return fields;
}

Json Fields(const Events::GuiInteractionEvent& e) {
    return {{"guiScreen", Text(e.guiScreen)}, {"details", Text(e.details)}, {"elementId", Text(e.elementId)},
            {"funnelId", Text(e.funnelId)}};
}

Json Fields(const Events::GuiShowEvent& e) {
    return {{"guiScreen", Text(e.guiScreen)}, {"details", Text(e.details)}, {"sourceScreen", Text(e.sourceScreen)},
            {"funnelId", Text(e.funnelId)}};
}

Json Fields(const Events::GuiHideEvent& e) { return {{"guiScreen", Text(e.guiScreen)}, {"details", Text(e.details)}}; }

Json Fields(const Events::FunnelEvent& e) {
    return {{"clientTimestamp", e.clientTimestamp}, {"funnelName", Text(e.funnelName)}, {"stepName", Text(e.stepName)},
            {"stepDuration", e.stepDuration},       {"gameRoundId", e.gameRoundId},     {"stepOrdinal", e.stepOrdinal},
            {"extraInfo", Text(e.extraInfo)}};
}

Json Fields(const Events::LivesUpdatedEvent& e) {
    return {{"amount", e.amount},          {"livesAfterChange", e.livesAfterChange}, {"gameRoundId", e.gameRoundId},
            {"progression", Text(e.progression)}, {"txnRef", Text(e.txnRef)},        {"featureDetails", Text(e.featureDetails)}};
}

Json Fields(const Pemble::Shared::InventoryItemUpdatedEvent<ItemType>& e) {
    // Made an array from the start, so an event without deltas is written as [] and not as null.
    Json deltas = Json::array();
    for (const auto& delta : e.Deltas()) {
        deltas.push_back({{"itemType", Runtime::EnumName(delta.ItemType())},
                          {"newAmount", delta.NewAmount()},
                          {"amountDelta", delta.AmountDelta()}});
    }
    return {{"deltas", std::move(deltas)}};
}

}  // namespace

// One subscription per record type; each is undone by its own closure.
struct EventLog::Subscriptions {
    // The event types differ, so each unsubscribe call is wrapped in a plain function that hides
    // its type.
    std::vector<std::function<void()>> undo;
};

EventLog::EventLog(const std::string& path) : out_(path, std::ios::out | std::ios::trunc) {
    // Checked before the log is hooked. The destructor does not run when a constructor throws, so
    // a hook made earlier would keep pointing at a destroyed object.
    if (!out_) {
        throw Runtime::InvalidOperationException("Cannot open the event log \"" + path + "\" for writing.");
    }
    // Hooked without waiting for the bus, so tracking messages from the time before it exists are
    // written too.
    Engine::Debug::logMessageReceived +=
        Runtime::Delegate<void(const std::string&, const std::string&, Engine::LogType)>::Bind<&EventLog::OnLog>(this);
}

EventLog::~EventLog() {
    // Bound to the same method and object as in the constructor, which is how the delegate finds
    // the entry to remove.
    Engine::Debug::logMessageReceived -=
        Runtime::Delegate<void(const std::string&, const std::string&, Engine::LogType)>::Bind<&EventLog::OnLog>(this);
    // Stays null when the bus was never found.
    if (subscriptions_ != nullptr) {
        for (const auto& undo : subscriptions_->undo) {
            undo();
        }
    }
}

void EventLog::Poll(const int frame) {
    // Stored before the early return, so lines written by the log hook carry the right frame even
    // while there is no Root container.
    frame_ = frame;
    const auto root = Di::ContextRoot::FindContainer(Pemble::Shared::InjectionContainers::Root);
    if (root == nullptr) {
        return;
    }
    // Runs until the bus is found and not after, which keeps the subscriptions single. The state
    // machine is looked up in the same step, so it has to be bound by the time the bus is.
    if (bus_ == nullptr) {
        bus_ = root->TryResolve<IEventService>();
        stateMachine_ = root->TryResolve<Pemble::Shared::IAppStateMachine>();
        if (bus_ != nullptr) {
            Subscribe();
        }
    }
    if (stateMachine_ != nullptr) {
        const Pemble::Shared::AppStates state = stateMachine_->GetCurrentState();
        // Compares with the last state written, so a state that is entered and left between two
        // polls does not appear.
        if (static_cast<std::int32_t>(state) != lastState_) {
            lastState_ = static_cast<std::int32_t>(state);
            Write({{"source", "state"}, {"state", Runtime::EnumName(state)}});
        }
    }
}

void EventLog::Subscribe() {
    subscriptions_ = std::make_unique<Subscriptions>();
    // The type_identity argument carries the event type into the lambda, since a call to a generic
    // lambda has no simple way to name it.
    auto subscribe = [this]<typename T>(const char* name, std::type_identity<T>) {
        // The name is kept as a bare pointer, which holds because the callers below pass string
        // literals.
        const EventDelegate<T> handler([this, name](const T& event) {
            Json line = {{"source", "bus"}, {"type", name}};
            // Appends the event's values behind source and type.
            line.update(Fields(event));
            Write(std::move(line));
        });
        bus_->Subscribe<T>(handler);
        // Holds its own share of the bus, so the bus is still there when the destructor
        // unsubscribes, and a copy of the very handler that was subscribed.
        subscriptions_->undo.push_back([bus = bus_, handler] { bus->Unsubscribe<T>(handler); });
    };
    subscribe("GameStartEvent", std::type_identity<Events::GameStartEvent>{});
    subscribe("GameEndEvent", std::type_identity<Events::GameEndEvent>{});
    subscribe("GenericEvent", std::type_identity<Events::GenericEvent>{});
    subscribe("GuiInteractionEvent", std::type_identity<Events::GuiInteractionEvent>{});
    subscribe("GuiShowEvent", std::type_identity<Events::GuiShowEvent>{});
    subscribe("GuiHideEvent", std::type_identity<Events::GuiHideEvent>{});
    subscribe("FunnelEvent", std::type_identity<Events::FunnelEvent>{});
    subscribe("LivesUpdatedEvent", std::type_identity<Events::LivesUpdatedEvent>{});
    subscribe("InventoryItemUpdatedEvent", std::type_identity<Pemble::Shared::InventoryItemUpdatedEvent<ItemType>>{});
}

// The tracking service logs "Tracking: { coreuserid:N}, <event text>"; the text after
// the first ", " is the event as handed to the SDK.
void EventLog::OnLog(const std::string& message, const std::string&, Engine::LogType) {
    // Searching backwards from position 0 can match only at the very start, so a message that
    // merely contains the prefix is ignored.
    if (message.rfind(TrackingPrefix, 0) != 0) {
        return;
    }
    const std::size_t start = message.find(", ");
    if (start == std::string::npos) {
        return;
    }
    // Skips the comma and the space. From "Tracking: { coreuserid:7}, {"a":1}" this leaves
    // {"a":1}.
    const std::string text = message.substr(start + 2);
    // With false as the last argument, text that is not JSON gives a discarded value and no
    // exception.
    Json event = Json::parse(text, nullptr, false);
    // Text that did not parse is written as a plain string, so the message is not lost.
    Write({{"source", "tracking"}, {"event", event.is_discarded() ? Json(text) : std::move(event)}});
}

void EventLog::Write(Json line) {
    // Frame and time go in first and therefore lead the line, whatever the source adds.
    Json framed = {{"frame", frame_}, {"time", Engine::Time::time()}};
    framed.update(line);
    out_ << framed.dump() << '\n';
    // Flushed line by line, so the file holds everything up to the last event if the session ends
    // abruptly.
    out_.flush();
}

}  // namespace Tiles
