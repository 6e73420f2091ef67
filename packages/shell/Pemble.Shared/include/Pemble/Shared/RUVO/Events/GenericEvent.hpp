/*
 * Carries free-form event data by position: the texts have no names of their own, so sender and
 * reader must agree on what each slot means for a given event name. The constructor moves each
 * text into the member of the same name and checks none.
 */
#pragma once
// A custom game event: a name, its trigger, a tracking version and fifteen free texts.
#include <optional>
#include <string>
#include <utility>

#include "Pemble/Shared/Services/IEvent.hpp"

namespace Pemble::Shared::RUVO::Events {

struct GenericEvent : IEvent {
    using Text = std::optional<std::string>;

    // The first three must be passed, though each may be none. To fill a later slot, pass {} for
    // the ones before it: after the first three, the arguments {}, "x" leave arg1 none, set arg2
    // to "x" and leave arg3 to arg15 none.
    GenericEvent(Text eventName, Text triggerName, Text trackingVersion, Text arg1 = {}, Text arg2 = {},
                 Text arg3 = {}, Text arg4 = {}, Text arg5 = {}, Text arg6 = {}, Text arg7 = {}, Text arg8 = {},
                 Text arg9 = {}, Text arg10 = {}, Text arg11 = {}, Text arg12 = {}, Text arg13 = {},
                 Text arg14 = {}, Text arg15 = {})
        : eventName(std::move(eventName)),
          triggerName(std::move(triggerName)),
          trackingVersion(std::move(trackingVersion)),
          arg1(std::move(arg1)),
          arg2(std::move(arg2)),
          arg3(std::move(arg3)),
          arg4(std::move(arg4)),
          arg5(std::move(arg5)),
          arg6(std::move(arg6)),
          arg7(std::move(arg7)),
          arg8(std::move(arg8)),
          arg9(std::move(arg9)),
          arg10(std::move(arg10)),
          arg11(std::move(arg11)),
          arg12(std::move(arg12)),
          arg13(std::move(arg13)),
          arg14(std::move(arg14)),
          arg15(std::move(arg15)) {}

    Text eventName;
    Text triggerName;
    Text trackingVersion;
    // An unset slot holds none, which a reader can tell from an empty text.
    Text arg1;
    Text arg2;
    Text arg3;
    Text arg4;
    Text arg5;
    Text arg6;
    Text arg7;
    Text arg8;
    Text arg9;
    Text arg10;
    Text arg11;
    Text arg12;
    Text arg13;
    Text arg14;
    Text arg15;
};

}  // namespace Pemble::Shared::RUVO::Events
