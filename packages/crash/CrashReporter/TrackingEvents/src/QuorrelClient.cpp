/*
 * Builds JSON event text for game rounds, funnels, custom events and GUI use. Builder methods take
 * the user id from the caller, and the install id where the event has one; the matching
 * AutoCompletingBuilder methods omit them and mark their slots in the fill list instead. Both pass
 * an ordered value list, a fill list of equal length and a category through Make to
 * JsonUtil::CreateEventJson. Layouts differ between events: some have an install id and a time in
 * slots 1 and 2, while QuorrelGameStart and QuorrelGameEnd go straight from the user id to the
 * level.
 */
#include "Vesk/QuorrelClient/QuorrelClient.hpp"

namespace Vesk::QuorrelClient {

using Vesk::Tracking::AutoFill;
using Vesk::Tracking::EventValue;
using Vesk::Tracking::EventValues;
using Vesk::Tracking::NullFill;

namespace {

// The category is a parameter here because the events do not all share one: the GUI interaction
// event uses Device and the others Gameplay. It is wrapped in a one-element list, and std::nullopt
// leaves the debug group unset.
std::string Make(std::int32_t id, const char* category, EventValues parameters, EventValues fill) {
    return JsonUtil::CreateEventJson(id, parameters, fill, EventValues{EventValue(category)}, std::nullopt);
}

}  // namespace

// stepOrdinal is a 32-bit integer between Text and 64-bit arguments. It is sent as given, so
// nothing here ensures that the steps of a funnel are numbered in order or without gaps.
std::string Builder::QuorrelFunnel(std::int64_t coreUserId, const Text& installId,
                                   std::int64_t clientTimestamp, const Text& funnelName, const Text& stepName,
                                   std::int32_t stepOrdinal, std::int64_t stepDuration,
                                   std::int64_t gameRoundId, const Text& extraInfo) {
    // Nine values in slots 0 to 8. The fill is unmarked because both ids come from the caller.
    return Make(2300003, "Gameplay",
                EventValues{EventValue(coreUserId), EventValue(installId), EventValue(clientTimestamp),
                            EventValue(funnelName), EventValue(stepName), EventValue(stepOrdinal),
                            EventValue(stepDuration), EventValue(gameRoundId), EventValue(extraInfo)},
                NullFill(9));
}

// Seven arguments become nine values. clientTimestamp is the first argument but goes to slot 2,
// after the two id slots.
std::string AutoCompletingBuilder::QuorrelFunnel(std::int64_t clientTimestamp, const Text& funnelName,
                                                 const Text& stepName, std::int32_t stepOrdinal,
                                                 std::int64_t stepDuration, std::int64_t gameRoundId,
                                                 const Text& extraInfo) {
    // AutoFill(9, true) marks slot 0 with FillCoreUserId and slot 1 with FillInstallId. The other
    // seven entries stay at their default, one for each argument.
    return Make(
        2300003, "Gameplay",
        EventValues{EventValue(std::int32_t{0}), EventValue(std::string()), EventValue(clientTimestamp),
                    EventValue(funnelName), EventValue(stepName), EventValue(stepOrdinal),
                    EventValue(stepDuration), EventValue(gameRoundId), EventValue(extraInfo)},
        AutoFill(9, true));
}

// Has neither install id nor client time, so levelId sits in slot 1. QuorrelGameEnd2 carries both
// of those but has no numReshuffles, so neither event holds everything the other does.
std::string Builder::QuorrelGameEnd(std::int64_t coreUserId, std::int32_t levelId, std::int64_t gameRoundId,
                                    std::int64_t seed, std::int64_t levelDefinitionId,
                                    std::int32_t gameEndReason, std::int32_t numReshuffles,
                                    std::int32_t levelDuration, const Text& extraInfo) {
    // gameEndReason, numReshuffles and levelDuration are consecutive 32-bit integers in slots 5 to
    // 7, told apart by position alone.
    return Make(2300004, "Gameplay",
                EventValues{EventValue(coreUserId), EventValue(levelId), EventValue(gameRoundId),
                            EventValue(seed), EventValue(levelDefinitionId), EventValue(gameEndReason),
                            EventValue(numReshuffles), EventValue(levelDuration), EventValue(extraInfo)},
                NullFill(9));
}

// Only the user id is left out, so each of the eight arguments lands one slot after its place
// here: levelId in slot 1, extraInfo in slot 8.
std::string AutoCompletingBuilder::QuorrelGameEnd(std::int32_t levelId, std::int64_t gameRoundId,
                                                  std::int64_t seed, std::int64_t levelDefinitionId,
                                                  std::int32_t gameEndReason, std::int32_t numReshuffles,
                                                  std::int32_t levelDuration, const Text& extraInfo) {
    // The second argument of AutoFill has to be false because slot 1 is levelId. With true,
    // FillInstallId would be set on the level's slot.
    return Make(2300004, "Gameplay",
                EventValues{EventValue(std::int32_t{0}), EventValue(levelId), EventValue(gameRoundId),
                            EventValue(seed), EventValue(levelDefinitionId), EventValue(gameEndReason),
                            EventValue(numReshuffles), EventValue(levelDuration), EventValue(extraInfo)},
                AutoFill(9, false));
}

// Shares slots 0 to 4 with QuorrelGameEnd: user id, level, round, seed and level definition.
// Passing the same gameRoundId to both lets a start be matched with its end; nothing here enforces
// that.
std::string Builder::QuorrelGameStart(std::int64_t coreUserId, std::int32_t levelId, std::int64_t gameRoundId,
                                      std::int64_t seed, std::int64_t levelDefinitionId,
                                      const Text& extraInfo) {
    // Six values, the last being extraInfo in slot 5, where the end event has gameEndReason.
    return Make(2300005, "Gameplay",
                EventValues{EventValue(coreUserId), EventValue(levelId), EventValue(gameRoundId),
                            EventValue(seed), EventValue(levelDefinitionId), EventValue(extraInfo)},
                NullFill(6));
}

// gameRoundId, seed and levelDefinitionId are three 64-bit integers in a row, so a call that mixes
// them up still compiles.
std::string AutoCompletingBuilder::QuorrelGameStart(std::int32_t levelId, std::int64_t gameRoundId,
                                                    std::int64_t seed, std::int64_t levelDefinitionId,
                                                    const Text& extraInfo) {
    // Marks the user id slot alone, for the same reason as QuorrelGameEnd: this layout has no
    // install id.
    return Make(2300005, "Gameplay",
                EventValues{EventValue(std::int32_t{0}), EventValue(levelId), EventValue(gameRoundId),
                            EventValue(seed), EventValue(levelDefinitionId), EventValue(extraInfo)},
                AutoFill(6, false));
}

// Inserts installId and clientTimeStamp after the user id, which moves the fields of
// QuorrelGameStart two slots later. levelId goes from slot 1 to slot 3 and extraInfo from slot 5
// to slot 7.
std::string Builder::QuorrelGameStart2(std::int64_t coreUserId, const Text& installId,
                                       std::int64_t clientTimeStamp, std::int32_t levelId,
                                       std::int64_t gameRoundId, std::int64_t seed,
                                       std::int64_t levelDefinitionId, const Text& extraInfo) {
    // The new id goes with the shifted layout. Reusing 2300005 would make a reader take the
    // install id in slot 1 for the level.
    return Make(2300006, "Gameplay",
                EventValues{EventValue(coreUserId), EventValue(installId), EventValue(clientTimeStamp),
                            EventValue(levelId), EventValue(gameRoundId), EventValue(seed),
                            EventValue(levelDefinitionId), EventValue(extraInfo)},
                NullFill(8));
}

// Leaves out both ids, where QuorrelGameStart in this builder leaves out one, because this layout
// has an install id as well.
std::string AutoCompletingBuilder::QuorrelGameStart2(std::int64_t clientTimeStamp, std::int32_t levelId,
                                                     std::int64_t gameRoundId, std::int64_t seed,
                                                     std::int64_t levelDefinitionId, const Text& extraInfo) {
    // The flag is true here since slot 1 does hold the install id. Six default entries follow the
    // two marked ones.
    return Make(2300006, "Gameplay",
                EventValues{EventValue(std::int32_t{0}), EventValue(std::string()),
                            EventValue(clientTimeStamp), EventValue(levelId), EventValue(gameRoundId),
                            EventValue(seed), EventValue(levelDefinitionId), EventValue(extraInfo)},
                AutoFill(8, true));
}

// Slots 0 to 6 are those of QuorrelGameStart2, so the fields shared by a start and an end are
// found in the same places. gameEndReason, levelDuration and extraInfo follow in slots 7 to 9.
std::string Builder::QuorrelGameEnd2(std::int64_t coreUserId, const Text& installId,
                                     std::int64_t clientTimeStamp, std::int32_t levelId,
                                     std::int64_t gameRoundId, std::int64_t seed,
                                     std::int64_t levelDefinitionId, std::int32_t gameEndReason,
                                     std::int32_t levelDuration, const Text& extraInfo) {
    // There is no reshuffle count between the reason and the duration, so levelDuration is in slot
    // 8, directly after gameEndReason.
    return Make(2300007, "Gameplay",
                EventValues{EventValue(coreUserId), EventValue(installId), EventValue(clientTimeStamp),
                            EventValue(levelId), EventValue(gameRoundId), EventValue(seed),
                            EventValue(levelDefinitionId), EventValue(gameEndReason),
                            EventValue(levelDuration), EventValue(extraInfo)},
                NullFill(10));
}

// Eight arguments become ten values, each two slots after its place in the signature.
// gameEndReason is argument 5, counting from 0, and goes to slot 7.
std::string AutoCompletingBuilder::QuorrelGameEnd2(std::int64_t clientTimeStamp, std::int32_t levelId,
                                                   std::int64_t gameRoundId, std::int64_t seed,
                                                   std::int64_t levelDefinitionId, std::int32_t gameEndReason,
                                                   std::int32_t levelDuration, const Text& extraInfo) {
    // Ten entries with the first two marked. The id, the order of the values and the count have to
    // change together with the Builder form.
    return Make(2300007, "Gameplay",
                EventValues{EventValue(std::int32_t{0}), EventValue(std::string()),
                            EventValue(clientTimeStamp), EventValue(levelId), EventValue(gameRoundId),
                            EventValue(seed), EventValue(levelDefinitionId), EventValue(gameEndReason),
                            EventValue(levelDuration), EventValue(extraInfo)},
                AutoFill(10, true));
}

// Carries fifteen free Text arguments whose meaning depends on the event and trigger names. All
// fifteen must be passed on every call, because the event has a fixed width and later arguments
// would otherwise move to earlier slots.
std::string Builder::QuorrelCustomEvent(std::int64_t coreUserId, const Text& installId,
                                        std::int64_t clientTimeStamp, const Text& eventName,
                                        const Text& triggerName, const Text& trackingVersion,
                                        const Text& arg1, const Text& arg2, const Text& arg3,
                                        const Text& arg4, const Text& arg5, const Text& arg6,
                                        const Text& arg7, const Text& arg8, const Text& arg9,
                                        const Text& arg10, const Text& arg11, const Text& arg12,
                                        const Text& arg13, const Text& arg14, const Text& arg15) {
    // Six leading fields come first, so the free argument numbered n is in slot n + 5: arg1 in
    // slot 6, arg15 in slot 20. That gives 21 values in all.
    return Make(2300008, "Gameplay",
                EventValues{EventValue(coreUserId), EventValue(installId),   EventValue(clientTimeStamp),
                            EventValue(eventName),  EventValue(triggerName), EventValue(trackingVersion),
                            EventValue(arg1),       EventValue(arg2),        EventValue(arg3),
                            EventValue(arg4),       EventValue(arg5),        EventValue(arg6),
                            EventValue(arg7),       EventValue(arg8),        EventValue(arg9),
                            EventValue(arg10),      EventValue(arg11),       EventValue(arg12),
                            EventValue(arg13),      EventValue(arg14),       EventValue(arg15)},
                NullFill(21));
}

// After clientTimeStamp there are eighteen Text arguments in a row, so a skipped or doubled one is
// noticed only through the total number of arguments.
std::string AutoCompletingBuilder::QuorrelCustomEvent(
    std::int64_t clientTimeStamp, const Text& eventName, const Text& triggerName, const Text& trackingVersion,
    const Text& arg1, const Text& arg2, const Text& arg3, const Text& arg4, const Text& arg5,
    const Text& arg6, const Text& arg7, const Text& arg8, const Text& arg9, const Text& arg10,
    const Text& arg11, const Text& arg12, const Text& arg13, const Text& arg14, const Text& arg15) {
    // Listed in the same order as the Builder form, so the n + 5 rule for the free arguments holds
    // here too. The first two of the 21 fill entries are marked.
    return Make(2300008, "Gameplay",
                EventValues{EventValue(std::int32_t{0}),
                            EventValue(std::string()),
                            EventValue(clientTimeStamp),
                            EventValue(eventName),
                            EventValue(triggerName),
                            EventValue(trackingVersion),
                            EventValue(arg1),
                            EventValue(arg2),
                            EventValue(arg3),
                            EventValue(arg4),
                            EventValue(arg5),
                            EventValue(arg6),
                            EventValue(arg7),
                            EventValue(arg8),
                            EventValue(arg9),
                            EventValue(arg10),
                            EventValue(arg11),
                            EventValue(arg12),
                            EventValue(arg13),
                            EventValue(arg14),
                            EventValue(arg15)},
                AutoFill(21, true));
}

// The four Text arguments after the time go to slots 3 to 6. guid is passed as text and its format
// is not checked.
std::string Builder::QuorrelAppGuiShown(std::int64_t coreUserId, const Text& installId,
                                        std::int64_t clientTimeStamp, const Text& guid,
                                        const Text& sourceScreen, const Text& funnelId, const Text& details) {
    // Seven values, with no slot marked, as the caller gives both ids.
    return Make(
        2300009, "Gameplay",
        EventValues{EventValue(coreUserId), EventValue(installId), EventValue(clientTimeStamp),
                    EventValue(guid), EventValue(sourceScreen), EventValue(funnelId), EventValue(details)},
        NullFill(7));
}

// funnelId is in slot 5 in this event and in the interaction event, so the two can be related by
// the same slot.
std::string AutoCompletingBuilder::QuorrelAppGuiShown(std::int64_t clientTimeStamp, const Text& guid,
                                                      const Text& sourceScreen, const Text& funnelId,
                                                      const Text& details) {
    // Five default entries follow the two marked ids, one for each argument.
    return Make(
        2300009, "Gameplay",
        EventValues{EventValue(std::int32_t{0}), EventValue(std::string()), EventValue(clientTimeStamp),
                    EventValue(guid), EventValue(sourceScreen), EventValue(funnelId), EventValue(details)},
        AutoFill(7, true));
}

// Has the layout of QuorrelAppGuiShown except for slot 4, which holds guiElementId instead of
// sourceScreen. Both are Text, so the event id decides how that slot is read.
std::string Builder::QuorrelAppGuiInteraction(std::int64_t coreUserId, const Text& installId,
                                              std::int64_t clientTimeStamp, const Text& guid,
                                              const Text& guiElementId, const Text& funnelId,
                                              const Text& details) {
    // The category is Device here, while the event for showing a GUI uses Gameplay. Anything that
    // selects events by category will therefore find the two under different names.
    return Make(
        2300010, "Device",
        EventValues{EventValue(coreUserId), EventValue(installId), EventValue(clientTimeStamp),
                    EventValue(guid), EventValue(guiElementId), EventValue(funnelId), EventValue(details)},
        NullFill(7));
}

// The signature has the same types as QuorrelAppGuiShown, so calling the wrong one compiles and
// sends the element id as a source screen.
std::string AutoCompletingBuilder::QuorrelAppGuiInteraction(std::int64_t clientTimeStamp, const Text& guid,
                                                            const Text& guiElementId, const Text& funnelId,
                                                            const Text& details) {
    // The category has to be the same as in the Builder form, otherwise one event id would appear
    // under two categories depending on which builder was used.
    return Make(
        2300010, "Device",
        EventValues{EventValue(std::int32_t{0}), EventValue(std::string()), EventValue(clientTimeStamp),
                    EventValue(guid), EventValue(guiElementId), EventValue(funnelId), EventValue(details)},
        AutoFill(7, true));
}

}  // namespace Vesk::QuorrelClient
