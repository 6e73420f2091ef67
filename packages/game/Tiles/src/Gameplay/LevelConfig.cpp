/*
 * Turns level JSON into pieces, a time limit and goals, then brings the goals in line with the
 * pieces. LoadJson stores the text, PopulateFromJson parses it and replaces the config's values,
 * and ValidateGoals compares each goal with the piece counts, so it has to run last. The readers
 * in the unnamed namespace check type and range field by field and throw a FormatException that
 * names the source and the field.
 */
#include "Pemble/Tiles/Gameplay/LevelConfig.hpp"

#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Engine/Debug.hpp"
#include "Pemble/Tiles/Util/AssetJson.hpp"
#include "Runtime/Exceptions.hpp"

namespace Pemble::Tiles {

namespace {

using Json = nlohmann::json;

// Builds messages such as "level_012: Pieces[2].Amount must be a whole number".
[[noreturn]] void Fail(std::string_view source, std::string_view field, std::string_view problem) {
    throw Runtime::FormatException(fmt::format("{}: {} {}", source, field, problem));
}

// A missing member and an explicit null both give nullptr, so callers treat them alike. The
// pointer refers into the parsed document and is valid only as long as that exists.
const Json* Member(const Json& object, const char* name) {
    const auto found = object.find(name);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

std::int32_t ReadAmount(const Json& value, std::string_view source, const std::string& field) {
    if (!value.is_number_integer()) {
        Fail(source, field, "must be a whole number");
    }
    // Unsigned values above the int64 maximum are lowered to it first; a plain cast would turn
    // 18446744073709551615 into -1 and the message would report the wrong number.
    const std::int64_t amount = value.is_number_unsigned()
                                    ? static_cast<std::int64_t>(std::min<std::uint64_t>(value.get<std::uint64_t>(),
                                                                                        std::numeric_limits<std::int64_t>::max()))
                                    : value.get<std::int64_t>();
    if (amount < 0 || amount > LevelJsonObject::MaxAmount) {
        Fail(source, field, fmt::format("must be between 0 and {} (is {})", LevelJsonObject::MaxAmount, amount));
    }
    return static_cast<std::int32_t>(amount);
}

// A missing tag is accepted and gives an empty text, while a tag of another type is refused.
std::string ReadTagName(const Json& entry, std::string_view source, const std::string& field) {
    const Json* const tag = Member(entry, "Tag");
    if (tag == nullptr) {
        return {};
    }
    if (!tag->is_string()) {
        Fail(source, field + ".Tag", "must be a text");
    }
    return tag->get<std::string>();
}

const Json* ReadArray(const Json& root, const char* name, std::string_view source) {
    const Json* const array = Member(root, name);
    if (array == nullptr) {
        return nullptr;
    }
    if (!array->is_array()) {
        Fail(source, name, "must be an array");
    }
    // The size is checked here, before the caller walks or copies a single entry.
    if (array->size() > LevelJsonObject::MaxEntries) {
        Fail(source, name, fmt::format("has more than {} entries", LevelJsonObject::MaxEntries));
    }
    return array;
}

}  // namespace

LevelJsonObject LevelJsonObject::Parse(const std::string_view text, const std::string_view sourceName) {
    const Json root = AssetJson::Parse(text, sourceName);
    LevelJsonObject level;
    if (const Json* const pieces = ReadArray(root, "Pieces", sourceName)) {
        for (std::size_t i = 0; i < pieces->size(); ++i) {
            const Json& entry = (*pieces)[i];
            const std::string field = fmt::format("Pieces[{}]", i);
            if (!entry.is_object()) {
                Fail(sourceName, field, "must be an object");
            }
            PieceAmount piece;
            piece.Tag = ReadTagName(entry, sourceName, field);
            // Without an Amount the piece keeps the default its type gives it.
            if (const Json* const amount = Member(entry, "Amount")) {
                piece.Amount = ReadAmount(*amount, sourceName, field + ".Amount");
            }
            level.Pieces.push_back(std::move(piece));
        }
    }
    if (const Json* const time = Member(root, "Time")) {
        if (!time->is_number()) {
            Fail(sourceName, "Time", "must be a number");
        }
        const double seconds = time->get<double>();
        // NaN compares false with both bounds and would slip through them, so it needs the
        // isfinite test. The range is checked on the double, before the narrowing to float.
        if (!std::isfinite(seconds) || seconds < 0.0 || seconds > MaxTime) {
            Fail(sourceName, "Time", fmt::format("must be between 0 and {} seconds (is {})", MaxTime, seconds));
        }
        level.Time = static_cast<float>(seconds);
    }
    if (const Json* const goals = ReadArray(root, "Goals", sourceName)) {
        for (std::size_t i = 0; i < goals->size(); ++i) {
            const Json& entry = (*goals)[i];
            const std::string field = fmt::format("Goals[{}]", i);
            if (!entry.is_object()) {
                Fail(sourceName, field, "must be an object");
            }
            GoalAmount goal;
            goal.Tag = ReadTagName(entry, sourceName, field);
            if (const Json* const amount = Member(entry, "Amount")) {
                goal.Amount = ReadAmount(*amount, sourceName, field + ".Amount");
            }
            if (const Json* const custom = Member(entry, "CustomAmount")) {
                if (!custom->is_boolean()) {
                    Fail(sourceName, field + ".CustomAmount", "must be true or false");
                }
                goal.CustomAmount = custom->get<bool>();
            }
            level.Goals.push_back(std::move(goal));
        }
    }
    return level;
}

void LevelConfig::PopulateFromJson() {
    if (!Json) {
        return;
    }
    // Parsed into a separate object before anything is cleared, so a throw here leaves the
    // previous pieces, time and goals in place.
    const LevelJsonObject level = LevelJsonObject::Parse(*Json, name);
    Pieces.Clear();
    for (const LevelJsonObject::PieceAmount& piece : level.Pieces) {
        Pieces.Add(ParseTagOrNone(piece.Tag), piece.Amount);
    }
    Time = level.Time;
    Goals.clear();
    Goals.reserve(level.Goals.size());
    for (const LevelJsonObject::GoalAmount& goal : level.Goals) {
        Goals.push_back(LevelGoal{ParseTagOrNone(goal.Tag), goal.Amount, goal.CustomAmount});
    }
}

void LevelConfig::ValidateGoals() {
    if (Goals.empty()) {
        return;
    }
    // One goal found among the pieces is enough to set this; the error below is logged only when
    // no goal is. Goals without a matching piece keep their amount.
    bool anyGoalAmongPieces = false;
    for (LevelGoal& goal : Goals) {
        const std::int32_t* const count = Pieces.Find(goal.Tag);
        if (count == nullptr) {
            continue;
        }
        anyGoalAmongPieces = true;
        // A plain goal is set to the piece count, while a custom one is only capped, and only if
        // there is at least one such piece. With 9 pieces, a plain goal of 5 becomes 9, a custom 5
        // stays and a custom 12 becomes 9.
        const bool update = goal.CustomAmount ? (*count >= 1 && goal.Amount > *count) : goal.Amount != *count;
        if (update) {
            goal.Amount = *count;
            Engine::Debug::LogWarningFormat("{0}, updated {1} value in goals to {2}, matching the piece amount.", name,
                                            TagName(goal.Tag), goal.Amount);
        }
    }
    if (!anyGoalAmongPieces) {
        Engine::Debug::LogError(name + ", some goals tag missing from pieces.");
    }
}

void LevelConfig::LoadJson(std::string text) {
    Json = std::move(text);
    PopulateFromJson();
    ValidateGoals();
}

// Adds up the entries whatever their kind, so boosters count too, unlike the sum of basic pieces
// in CheckPlayable.
std::int32_t LevelConfig::TotalPieceCount() const {
    std::int32_t total = 0;
    for (const auto& [kind, count] : Pieces) {
        total += count;
    }
    return total;
}

}  // namespace Pemble::Tiles
