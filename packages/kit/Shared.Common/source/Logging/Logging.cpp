/*
 * Filters log messages by tag and writes those that pass to standard output. A Tag carries an
 * optional text and a hash of it, LoggingLevelsSettings maps tags to their lowest printed level,
 * and ConsoleLogWriter asks those settings before it builds a line.
 */
#include <Runtime/EnumTraits.hpp>
#include <Runtime/Exceptions.hpp>
#include <Runtime/Text.hpp>

#include <iostream>
#include <string>

#include "Vesk/Shared/Common/Guards/Guard.hpp"
#include "Vesk/Shared/Common/Logging/ConsoleLogWriter.hpp"
#include "Vesk/Shared/Common/Logging/LoggingLevelsSettings.hpp"
#include "Vesk/Shared/Common/Logging/Tag.hpp"

namespace Vesk::Shared::Common::Logging {

namespace {

// FNV-1a over the text's bytes: stable from run to run, unlike std::hash.
std::int32_t HashOf(const std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        // The product must wrap modulo 2^32, which unsigned arithmetic guarantees; in a signed
        // type the overflow would be undefined.
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

}  // namespace

// Null text leaves the tag with its member defaults; the string_view constructor must not be
// reached with null, as it would read through the pointer.
Tag::Tag(const char* text) {
    if (text != nullptr) {
        *this = Tag(std::string_view(text));
    }
}

Tag::Tag(const std::string_view text) : hashCode_(HashOf(text)) {
    if (!Runtime::IsNullOrWhiteSpace(text)) {
        value_ = std::string(text);
    }
}

Tag::Tag(const std::optional<std::string>& text) {
    if (text) {
        *this = Tag(std::string_view(*text));
    }
}

// Passing no level removes the tag's own entry, so GetLevel answers with the general minimum for
// it again.
void LoggingLevelsSettings::Add(const Tag& tag, const std::optional<LoggingLevel> level) {
    if (level) {
        levelPerTag_[tag] = *level;
    } else {
        levelPerTag_.erase(tag);
    }
}

LoggingLevel LoggingLevelsSettings::GetLevel(const Tag& tag) const {
    const auto found = levelPerTag_.find(tag);
    return found == levelPerTag_.end() ? minimumAllowedLevel_ : found->second;
}

// Unlike GetLevel, a tag without its own entry is an error here and does not fall back to the
// minimum.
LoggingLevel LoggingLevelsSettings::operator[](const Tag& tag) const {
    const auto found = levelPerTag_.find(tag);
    if (found == levelPerTag_.end()) {
        throw Runtime::KeyNotFoundException("The given key '" + tag.Value().value_or("") +
                                            "' was not present in the dictionary.");
    }
    return found->second;
}

ConsoleLogWriter::ConsoleLogWriter(std::shared_ptr<const LoggingLevelsSettings> settings)
    : settings_(Guard::Against.Null(std::move(settings), "settings")) {}

void ConsoleLogWriter::Log(const Tag& tag, const LoggingLevel level, const std::string_view message,
                           const std::exception_ptr& exception, const std::any& /*context*/) {
    // The threshold itself is printed; only levels that compare lower are dropped, before any text
    // is built.
    if (level < settings_->GetLevel(tag)) {
        return;
    }
    std::string line;
    if (writeLevel_) {
        line += "[" + Runtime::EnumName(level) + "] ";
    }
    if (writeTag_ && tag.Value()) {
        line += "[" + *tag.Value() + "] ";
    }
    if (!Runtime::IsNullOrWhiteSpace(message)) {
        line.append(message);
        line += '\n';
    }
    if (exception) {
        // The stack-trace line: C++ exceptions carry none.
        line += '\n';
    }
    std::cout << line << std::flush;
}

}  // namespace Vesk::Shared::Common::Logging
