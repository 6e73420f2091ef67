#pragma once
// Reading the members of a save record, and loading a record that may be unreadable.
//
// The readers throw nlohmann's own exception types, so the persister recognises a bad
// member as an unreadable file (kept aside, logged) exactly like a parse error; the text
// names the member and what was wrong with it, the persister adds the file.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "Engine/Debug.hpp"
#include "Pemble/Shared/Persistance/ILocalPersister.hpp"

namespace Pemble::Shared::SaveData {

[[noreturn]] inline void ThrowBadMember(const nlohmann::json& record, std::string_view member, std::string_view why) {
    throw nlohmann::json::other_error::create(
        501, "member \"" + std::string(member) + "\" " + std::string(why), &record);
}

// The record itself must be a JSON object.
inline void RequireObject(const nlohmann::json& record, std::string_view recordName) {
    if (!record.is_object()) {
        throw nlohmann::json::type_error::create(302, std::string(recordName) + " must be a JSON object", &record);
    }
}

// An integer in [min, max]; fractions, texts and numbers out of range are refused.
template <typename I>
I ReadInteger(const nlohmann::json& value, const nlohmann::json& record, std::string_view member,
              const I min = std::numeric_limits<I>::min(), const I max = std::numeric_limits<I>::max()) {
    static_assert(std::is_integral_v<I> && sizeof(I) <= sizeof(std::int64_t));
    if (!value.is_number_integer()) {
        ThrowBadMember(record, member, "must be an integer, not " + value.dump());
    }
    bool inRange = false;
    if (value.is_number_unsigned()) {
        inRange = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(max) &&
                  (min <= 0 || value.get<std::uint64_t>() >= static_cast<std::uint64_t>(min));
    } else {
        const auto number = value.get<std::int64_t>();
        if constexpr (std::is_signed_v<I>) {
            inRange = number >= static_cast<std::int64_t>(min) && number <= static_cast<std::int64_t>(max);
        } else {
            inRange = number >= 0 && static_cast<std::uint64_t>(number) >= static_cast<std::uint64_t>(min) &&
                      static_cast<std::uint64_t>(number) <= static_cast<std::uint64_t>(max);
        }
    }
    if (!inRange) {
        ThrowBadMember(record, member, "is out of range: " + value.dump());
    }
    return value.is_number_unsigned() ? static_cast<I>(value.get<std::uint64_t>())
                                      : static_cast<I>(value.get<std::int64_t>());
}

// The named member of an object, which must be present.
inline const nlohmann::json& RequireMember(const nlohmann::json& record, std::string_view member) {
    const auto found = record.find(member);
    if (found == record.end()) {
        ThrowBadMember(record, member, "is missing");
    }
    return *found;
}

// An array member; absent or null reads as an empty array (nothing recorded yet).
inline const nlohmann::json& ArrayMemberOrEmpty(const nlohmann::json& record, std::string_view member) {
    static const nlohmann::json empty = nlohmann::json::array();
    const auto found = record.find(member);
    if (found == record.end() || found->is_null()) {
        return empty;
    }
    if (!found->is_array()) {
        ThrowBadMember(record, member, "must be an array, not " + found->dump());
    }
    return *found;
}

// The persister's Load for a store that answers an unreadable file with its defaults:
// the persister has already moved the file aside (or, when it cannot, keeps it from being
// saved over) and logged it; the store says what it does instead. A file that cannot be
// opened loads as none, and the persister refuses to save over it.
template <typename T>
std::optional<T> LoadOrDefault(ILocalPersister& persister, const ISaveAble<T>& saveable, std::string_view owner) {
    try {
        return persister.Load(saveable);
    } catch (const CorruptSaveDataException& error) {
        Engine::Debug::LogWarning(std::string(owner) + ": the saved data could not be read and was kept as '" +
                                  error.KeptAs() + "'; starting from the defaults.");
        return std::nullopt;
    }
}

}  // namespace Pemble::Shared::SaveData
