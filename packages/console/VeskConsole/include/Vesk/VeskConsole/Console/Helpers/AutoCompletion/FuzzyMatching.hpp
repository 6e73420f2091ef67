#pragma once
// A fuzzy subsequence match that scores a candidate against a typed pattern: bonuses for
// sequential letters, letters after separators, camel-case humps and the first letter,
// a full-match bonus, and a capped penalty for letters before the first match.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vesk::VeskConsole {

// Matched characters as [start, end) ranges.
using MatchRanges = std::vector<std::pair<int, int>>;

class FuzzyMatching {
public:
    static constexpr int MAX_MATCHES = 32;
    static constexpr int RECURSION_LIMIT = 5;
    static constexpr int SEQUENTIAL_BONUS = 15;
    static constexpr int SEPARATOR_BONUS = 30;
    static constexpr int CAMEL_CASE_BONUS = 30;
    static constexpr int FIRST_LETTER_BONUS = 30;
    static constexpr int FULL_MATCH_BONUS = 100;
    static constexpr int LEADING_LETTER_PENALTY = -5;
    static constexpr int MAX_LEADING_LETTER_PENALTY = -30;
    static constexpr int UNMATCHED_LETTER_PENALTY = 0;

    struct MatchResult {
        bool doesMatch = false;
        int score = 0;
        MatchRanges matches;
    };

    using Positions = std::array<int, MAX_MATCHES>;

    static MatchResult Match(std::string_view pattern, std::string_view str);
    // The used slots (the first and every following non-zero one) as ranges.
    static MatchRanges GetMatches(const Positions& positions);

private:
    static bool MatchRecursive(std::string_view pattern, std::size_t patternIndex, std::string_view str,
                               std::size_t strIndex, int& outScore, const Positions* sourceMatches,
                               Positions& matches, int nextMatch, int recursionCount);
};

}  // namespace Vesk::VeskConsole
