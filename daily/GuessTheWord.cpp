/*
 * Builds the word line the player sees and compares typed answers with the word. Both sides of a
 * comparison pass through the same ASCII upper-casing, so letter case never decides it. The record
 * is read here and never changed.
 */
#include "daily/GuessTheWord.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "map/GuessWord.h"
#include "map/SuperChest.h"
#include "save/GamePersistence.h"

namespace {

// ASCII letters in upper case; other characters (and the bytes of longer ones) as they are.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

std::string GuessWordLine(const GamePersistence& record) {
    const std::vector<std::string> characters = guessword::Characters(record.currentGuessWord);
    std::string line;
    for (size_t i = 0; i < characters.size(); ++i) {
        if (i > 0) line += ' ';
        // A position past the end of currentLetters counts as hidden, just like an empty entry.
        const bool won = i < record.currentLetters.size() && !record.currentLetters[i].empty();
        if (won)
            line += Upper(record.currentLetters[i]);
        else
            line += characters[i] == " " ? " " : "_";
    }
    return line;
}

std::string NormalisedAnswer(const std::string& typed) {
    const char* space = " \t\r\n\f\v";
    const size_t first = typed.find_first_not_of(space);
    if (first == std::string::npos) return {};
    // "  cat " has its first letter at 2 and its last at 4, so three characters are kept.
    return Upper(typed.substr(first, typed.find_last_not_of(space) - first + 1));
}

bool AnswerMatches(const std::string& typed, const std::string& word) {
    const std::string answer = NormalisedAnswer(typed);
    // A blank answer fails even against an empty word.
    return !answer.empty() && answer == Upper(word);
}

int GuessWordReward(const GamePersistence& record) {
    const int64_t reward = int64_t{5} * SuperChest::RewardBase(record);
    return static_cast<int>(std::min<int64_t>(reward, std::numeric_limits<int>::max()));
}
