#pragma once
// What a recorded debug session holds: the flat tree of states (one element per state,
// parent and children by state id) and the record of directive and transition events.
#include <Vesk/Json/JsonMember.hpp>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "Vesk/Stageflow/Core/StateMachineLogSink.hpp"

namespace Vesk::Stageflow {

struct HierarchyElement {
    std::string id;                     // the state's Guid
    std::optional<std::string> aid;     // its description's AssetId
    std::optional<std::string> iid;     // the child entry it was built from
    std::string name;
    std::optional<std::string> parent;  // the parent's Guid
    std::vector<std::string> children;  // the children's Guids, in child order

    HierarchyElement() = default;
    HierarchyElement(std::string id_, std::optional<std::string> aid_, std::optional<std::string> iid_,
                     std::string name_, std::optional<std::string> parent_, std::vector<std::string> children_)
        : id(std::move(id_)), aid(std::move(aid_)), iid(std::move(iid_)), name(std::move(name_)),
          parent(std::move(parent_)), children(std::move(children_)) {}

    bool operator==(const HierarchyElement&) const = default;

    static constexpr auto JsonMembers() {
        return std::make_tuple(Json::Field("id", &HierarchyElement::id), Json::Field("aid", &HierarchyElement::aid),
                               Json::Field("iid", &HierarchyElement::iid), Json::Field("name", &HierarchyElement::name),
                               Json::Field("parent", &HierarchyElement::parent),
                               Json::Field("children", &HierarchyElement::children));
    }
};

struct LogRecord {
    std::vector<LogEventDirective> m_directives;
    std::vector<LogEventTransition> m_transitions;

    void Add(const LogRecord& other);
    void Clear();
    const std::vector<LogEventDirective>& GetDirectives() const noexcept { return m_directives; }
    const std::vector<LogEventTransition>& GetTransitions() const noexcept { return m_transitions; }
    void AddDirective(const LogEventDirective& event) { m_directives.push_back(event); }
    void AddTransition(const LogEventTransition& event) { m_transitions.push_back(event); }
    std::size_t GetTransitionsCount() const noexcept { return m_transitions.size(); }
    // The last transition at or before the time; none when there is none.
    const LogEventTransition* FindTransition(float time) const;
    // The last directive of that kind at or before the time; none when there is none.
    const LogEventDirective* FindDirective(float time, StateDirective directive) const;

    static constexpr auto JsonMembers() {
        return std::make_tuple(Json::Field("m_directives", &LogRecord::m_directives),
                               Json::Field("m_transitions", &LogRecord::m_transitions));
    }
};

struct SessionData {
    std::vector<HierarchyElement> m_tree;
    LogRecord m_log;

    static constexpr auto JsonMembers() {
        return std::make_tuple(Json::Field("m_tree", &SessionData::m_tree), Json::Field("m_log", &SessionData::m_log));
    }
};

}  // namespace Vesk::Stageflow
