#pragma once
// The minimum level of log lines, overall and per tag. Writers read it afresh on every
// call, so changes take effect at once.
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Vesk/Shared/Common/Logging/LoggingLevel.hpp"
#include "Vesk/Shared/Common/Logging/Tag.hpp"

namespace Vesk::Shared::Common::Logging {

class LoggingLevelsSettings {
public:
    explicit LoggingLevelsSettings(const LoggingLevel minimumAllowedLevel = LoggingLevel::Trace)
        : minimumAllowedLevel_(minimumAllowedLevel) {}

    LoggingLevel MinimumAllowedLevel() const noexcept { return minimumAllowedLevel_; }
    void SetMinimumAllowedLevel(const LoggingLevel level) noexcept { minimumAllowedLevel_ = level; }

    // With a level: the tag's own level (replacing an earlier one). Without: removes it.
    void Add(const Tag& tag, std::optional<LoggingLevel> level = std::nullopt);

    // The tag's own level, else the minimum.
    LoggingLevel GetLevel(const Tag& tag) const;
    bool IsLoggingAllowedFor(LoggingLevel level, const Tag& tag) const { return level >= GetLevel(tag); }

    // The tag's own level; KeyNotFoundException for a tag without one.
    LoggingLevel operator[](const Tag& tag) const;
    void Set(const Tag& tag, const LoggingLevel level) { levelPerTag_[tag] = level; }

    // The (tag, level) pairs with a level of their own.
    std::vector<std::pair<Tag, LoggingLevel>> Levels() const { return {levelPerTag_.begin(), levelPerTag_.end()}; }

private:
    LoggingLevel minimumAllowedLevel_;
    std::unordered_map<Tag, LoggingLevel> levelPerTag_;
};

}  // namespace Vesk::Shared::Common::Logging
