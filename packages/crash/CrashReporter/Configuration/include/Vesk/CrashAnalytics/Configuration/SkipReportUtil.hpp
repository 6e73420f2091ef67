#pragma once
// Skip rules: a log message that a rule's pattern finds is either not reported at all
// (doNotReport) or reported without counting as the run's crash.
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace Vesk::CrashAnalytics {

struct SkipCrashConfig {
    // A regular expression searched anywhere in the log message.
    std::string errorRegex;
    bool doNotReport = false;
};

struct SkipCrashConfigurations {
    std::vector<SkipCrashConfig> crashConfigs;
};

class ISkipReportUtil {
public:
    virtual ~ISkipReportUtil() = default;
    // The first rule, in list order, whose pattern is found in msg (its first
    // MaxSearchedLength bytes); none when none is.
    virtual std::optional<SkipCrashConfig> GetSkipConfig(const std::string& msg) const = 0;
};

class SkipReportUtil final : public ISkipReportUtil {
public:
    // How much of a message the patterns search: its first 2 KiB. The library's regular
    // expressions recurse once per character for patterns such as "x*y", several hundred
    // bytes of stack a level in an instrumented build, so a longer search can overflow a
    // logging thread's stack; the text a rule is written against (the error's own
    // message) comes first.
    static constexpr std::size_t MaxSearchedLength = 2048;

    // Compiles every pattern once; a pattern that is not a valid expression throws
    // ArgumentException naming the rule, so a bad asset fails at start-up and not while
    // a crash is being handled. Null rules match nothing.
    explicit SkipReportUtil(std::shared_ptr<const SkipCrashConfigurations> configurations);

    std::optional<SkipCrashConfig> GetSkipConfig(const std::string& msg) const override;

private:
    struct CompiledRule {
        SkipCrashConfig config;
        std::regex pattern;
    };
    std::vector<CompiledRule> rules_;
};

}  // namespace Vesk::CrashAnalytics
