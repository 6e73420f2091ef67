/*
 * Decides whether a crash message matches a configured skip rule. The constructor compiles the
 * patterns in list order, so a malformed one fails there, named by its zero-based index, and not
 * during a lookup. GetSkipConfig then returns the config of the first rule that matches, so
 * earlier rules win over later ones.
 */
#include "Vesk/CrashAnalytics/Configuration/SkipReportUtil.hpp"

#include <Runtime/Exceptions.hpp>

#include <algorithm>

namespace Vesk::CrashAnalytics {

SkipReportUtil::SkipReportUtil(std::shared_ptr<const SkipCrashConfigurations> configurations) {
    // Null is accepted and leaves no rules, so each lookup then returns nullopt.
    if (configurations == nullptr) {
        return;
    }
    rules_.reserve(configurations->crashConfigs.size());
    for (std::size_t i = 0; i < configurations->crashConfigs.size(); ++i) {
        const SkipCrashConfig& config = configurations->crashConfigs[i];
        try {
            rules_.push_back({config, std::regex(config.errorRegex, std::regex::ECMAScript)});
        } catch (const std::regex_error& error) {
            throw Runtime::ArgumentException("Skip rule " + std::to_string(i) + " has an invalid errorRegex \"" +
                                                 config.errorRegex + "\": " + error.what(),
                                             "crashConfigs");
        }
    }
}

std::optional<SkipCrashConfig> SkipReportUtil::GetSkipConfig(const std::string& msg) const {
    if (rules_.empty()) {
        return std::nullopt;
    }
    // Only this prefix is searched, which bounds the regex work on long messages; a match that
    // needs later text is not found.
    const std::size_t length = std::min(msg.size(), MaxSearchedLength);
    for (const CompiledRule& rule : rules_) {
        if (std::regex_search(msg.begin(), msg.begin() + static_cast<std::ptrdiff_t>(length), rule.pattern)) {
            return rule.config;
        }
    }
    return std::nullopt;
}

}  // namespace Vesk::CrashAnalytics
