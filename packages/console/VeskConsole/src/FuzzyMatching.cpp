/*
 * Scores how well a typed pattern matches a string when its characters appear in order but not
 * necessarily side by side. Match starts a recursive search that, at each matching character,
 * weighs taking it against leaving it for a later one. The better-scoring set of positions is kept
 * and turned into ranges for highlighting. Case is ignored when matching but counts in the camel
 * case bonus.
 */
#include "Vesk/VeskConsole/Console/Helpers/AutoCompletion/FuzzyMatching.hpp"

#include <algorithm>

#include "Runtime/Text.hpp"

namespace Vesk::VeskConsole {

namespace {

bool IsSeparator(const char c) { return c == '.' || c == '_' || c == '-' || c == ':'; }
bool IsLower(const char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(const char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

FuzzyMatching::MatchResult FuzzyMatching::Match(std::string_view pattern, std::string_view str) {
    MatchResult result;
    // Each pattern character needs its own character in the string, so a longer pattern cannot
    // match. An empty pattern does not match either, because MatchRecursive rejects it at once.
    if (str.size() < pattern.size()) {
        return result;
    }
    // Must start zeroed: GetMatches reads zeros after the first slot as unused.
    Positions matches{};
    int score = 0;
    if (MatchRecursive(pattern, 0, str, 0, score, nullptr, matches, 0, 0)) {
        result.doesMatch = true;
        result.score = score;
        result.matches = GetMatches(matches);
    }
    return result;
}

bool FuzzyMatching::MatchRecursive(std::string_view pattern, std::size_t patternIndex, std::string_view str,
                                   std::size_t strIndex, int& outScore, const Positions* sourceMatches,
                                   Positions& matches, int nextMatch, const int recursionCount) {
    if (recursionCount >= RECURSION_LIMIT || patternIndex == pattern.size() || strIndex == str.size()) {
        return false;
    }
    Positions bestRecursiveMatches{};
    int bestRecursiveScore = 0;
    bool recursiveMatch = false;
    bool firstMatch = true;
    while (patternIndex < pattern.size() && strIndex < str.size()) {
        if (Runtime::ToLowerAscii(pattern[patternIndex]) == Runtime::ToLowerAscii(str[strIndex])) {
            // The position array is full, so this branch is abandoned before it writes past the
            // end.
            if (nextMatch >= MAX_MATCHES) {
                return false;
            }
            // A nested call starts with an empty array, so on its first hit it copies the
            // positions its caller had already chosen. The top-level call has no source.
            if (firstMatch && sourceMatches != nullptr) {
                matches = *sourceMatches;
                firstMatch = false;
            }
            // The alternative that leaves this character for a later one.
            Positions recursiveMatches{};
            int recursiveScore = 0;
            if (MatchRecursive(pattern, patternIndex, str, strIndex + 1, recursiveScore, &matches, recursiveMatches,
                               nextMatch, recursionCount + 1)) {
                if (!recursiveMatch || recursiveScore > bestRecursiveScore) {
                    bestRecursiveMatches = recursiveMatches;
                    bestRecursiveScore = recursiveScore;
                }
                recursiveMatch = true;
            }
            // This branch takes the character now, after the alternative has been explored with
            // the same pattern index.
            matches[static_cast<std::size_t>(nextMatch++)] = static_cast<int>(strIndex);
            ++patternIndex;
        }
        ++strIndex;
    }

    const bool matched = patternIndex == pattern.size();
    if (matched) {
        outScore = 100;
        // The cap stops a late first match from pulling the score down without limit.
        outScore += std::max(LEADING_LETTER_PENALTY * matches[0], MAX_LEADING_LETTER_PENALTY);
        if (nextMatch == static_cast<int>(str.size())) {
            outScore += FULL_MATCH_BONUS;
        }
        outScore += UNMATCHED_LETTER_PENALTY * (static_cast<int>(str.size()) - nextMatch);
        for (int i = 0; i < nextMatch; ++i) {
            const int current = matches[static_cast<std::size_t>(i)];
            // Two positions in a row, such as 4 and 5, earn the bonus once, for the second.
            if (i > 0 && current == matches[static_cast<std::size_t>(i - 1)] + 1) {
                outScore += SEQUENTIAL_BONUS;
            }
            // Position 0 has no character before it and gets the first letter bonus instead. For
            // "AppSpeed", a match on the S at 3 follows a lowercase p and earns the camel case
            // bonus.
            if (current > 0) {
                const char neighbour = str[static_cast<std::size_t>(current - 1)];
                const char here = str[static_cast<std::size_t>(current)];
                if (IsLower(neighbour) && IsUpper(here)) {
                    outScore += CAMEL_CASE_BONUS;
                }
                if (IsSeparator(neighbour)) {
                    outScore += SEPARATOR_BONUS;
                }
            } else {
                outScore += FIRST_LETTER_BONUS;
            }
        }
    }
    // On equal scores this branch's own positions stay, which favours the earlier characters.
    if (recursiveMatch && (!matched || bestRecursiveScore > outScore)) {
        matches = bestRecursiveMatches;
        outScore = bestRecursiveScore;
        return true;
    }
    return matched;
}

// Merges neighbouring positions into half-open ranges. Positions 0, 1, 4 followed by zeros give 0
// to 2 and 4 to 5. Expects the positions of a successful match.
MatchRanges FuzzyMatching::GetMatches(const Positions& positions) {
    MatchRanges ranges;
    int start = positions[0];
    int previous = positions[0];
    for (std::size_t i = 1; i < positions.size(); ++i) {
        const int position = positions[i];
        // Positions rise strictly, so 0 can be a real position in the first slot alone; later
        // zeros are unused slots.
        if (position == 0) {
            continue;
        }
        if (position != previous + 1) {
            ranges.emplace_back(start, previous + 1);
            start = position;
        }
        previous = position;
    }
    ranges.emplace_back(start, previous + 1);
    return ranges;
}

}  // namespace Vesk::VeskConsole
