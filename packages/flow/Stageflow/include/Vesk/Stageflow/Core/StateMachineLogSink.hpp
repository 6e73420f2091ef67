/*
 * Plain event records and the interface that receives them. Both record types extend a common base
 * holding the state's identity and the time stamps, and each pairs its data with a static table of
 * field names and member pointers, so serialization needs no virtual call. A sink has one method
 * per record type, so it gets the concrete type without a cast.
 */
#pragma once
// The log events a tree makes when its context carries a log: one per directive a state
// issues and one per change of a state's inner state. The flow log (and through it the
// session recorder) implements IStateMachineLogSink.
#include <cstdint>
#include <string>

#include <Vesk/Json/JsonMember.hpp>

#include <tuple>

#include "Vesk/Stageflow/Core/StateTypes.hpp"

namespace Vesk::Stageflow {

struct LogEvent {
    std::string m_stateId;    // the state's Guid
    std::string m_stateName;  // the state's Name
    float m_timeStamp = 0.0f; // real time since start-up, seconds
    std::int32_t m_frameStamp = 0;
    // Both constructors that take values leave this at 0, yet the JSON tables still include it.
    std::int32_t EventId = 0; // not assigned by the run time

    LogEvent() = default;
    // The name comes before the id, the reverse of the member order. Both are strings, so swapped
    // arguments compile unnoticed: ("Door", "g1", 2.5f, 150) gives m_stateId "g1" and m_stateName
    // "Door".
    LogEvent(std::string stateName, std::string stateId, const float timeStamp, const std::int32_t frameStamp)
        : m_stateId(std::move(stateId)), m_stateName(std::move(stateName)), m_timeStamp(timeStamp),
          m_frameStamp(frameStamp) {}
    // Declaring the destructor suppresses the implicit move operations, so moving a derived event
    // still copies these base strings.
    virtual ~LogEvent() = default;
};

struct LogEventDirective : LogEvent {
    StateDirective m_directive = StateDirective::LoadRecursive;
    std::string m_pointName;
    std::int32_t m_point = 0;

    LogEventDirective() = default;
    // The port number precedes its name here, although the members are declared the other way
    // round.
    LogEventDirective(std::string stateName, std::string stateId, const float timeStamp, const std::int32_t frameStamp,
                      const StateDirective directive, const std::int32_t point, std::string pointName)
        : LogEvent(std::move(stateName), std::move(stateId), timeStamp, frameStamp), m_directive(directive),
          m_pointName(std::move(pointName)), m_point(point) {}

    // The members a session file stores, by name.
    static constexpr auto JsonMembers() {
        // Base members are listed again because this tuple is the whole table; a member added to
        // either struct stays out of it until it is entered here.
        return std::make_tuple(Json::Field("m_stateId", &LogEventDirective::m_stateId),
                               Json::Field("m_stateName", &LogEventDirective::m_stateName),
                               Json::Field("m_timeStamp", &LogEventDirective::m_timeStamp),
                               Json::Field("m_frameStamp", &LogEventDirective::m_frameStamp),
                               Json::Field("EventId", &LogEventDirective::EventId),
                               Json::Field("m_directive", &LogEventDirective::m_directive),
                               Json::Field("m_pointName", &LogEventDirective::m_pointName),
                               Json::Field("m_point", &LogEventDirective::m_point));
    }
};

struct LogEventTransition : LogEvent {
    std::string m_oldState;
    std::string m_newState;

    LogEventTransition() = default;
    // The old state comes before the new one; both are text, so the compiler can't catch a swap.
    LogEventTransition(std::string stateName, std::string stateId, const float timeStamp, const std::int32_t frameStamp,
                       std::string oldState, std::string newState)
        : LogEvent(std::move(stateName), std::move(stateId), timeStamp, frameStamp), m_oldState(std::move(oldState)),
          m_newState(std::move(newState)) {}

    static constexpr auto JsonMembers() {
        return std::make_tuple(Json::Field("m_stateId", &LogEventTransition::m_stateId),
                               Json::Field("m_stateName", &LogEventTransition::m_stateName),
                               Json::Field("m_timeStamp", &LogEventTransition::m_timeStamp),
                               Json::Field("m_frameStamp", &LogEventTransition::m_frameStamp),
                               Json::Field("EventId", &LogEventTransition::EventId),
                               Json::Field("m_oldState", &LogEventTransition::m_oldState),
                               Json::Field("m_newState", &LogEventTransition::m_newState));
    }
};

class IStateMachineLogSink {
public:
    virtual ~IStateMachineLogSink() = default;
    // The event is only lent by const reference; a sink that keeps it must make its own copy.
    virtual void AddLogEventDirective(const LogEventDirective& event) = 0;
    virtual void AddLogEventTransition(const LogEventTransition& event) = 0;
};

}  // namespace Vesk::Stageflow
