/*
 * Keeps the state of a word puzzle in the save: the current word, one slot per character (an empty
 * string while hidden) and a completion flag. UpdateGuessWord brings that state into order, and
 * GrantGuessLetter runs it before and after uncovering a letter. The bool results of the functions
 * that change the save tell the caller whether it was altered.
 */
#include "map/GuessWord.h"

#include <algorithm>

#include "engine/Random.h"
#include "save/GamePersistence.h"

namespace guessword {

// Splits UTF-8 text so that a letter of several bytes fills one slot: the bytes 6E C3 A9 give two
// entries, "n" and "é".
std::vector<std::string> Characters(const std::string& word) {
    std::vector<std::string> out;
    for (size_t i = 0; i < word.size();) {
        size_t n = 1;
        // A lead byte's high bits give the length of its sequence; stray
        // continuation bytes stand alone rather than swallow what follows.
        const auto lead = static_cast<unsigned char>(word[i]);
        if (lead >= 0xF0)
            n = 4;
        else if (lead >= 0xE0)
            n = 3;
        else if (lead >= 0xC0)
            n = 2;
        // A sequence cut off by the end of the word yields a shorter last piece.
        n = std::min(n, word.size() - i);
        out.push_back(word.substr(i, n));
        i += n;
    }
    return out;
}

bool ResetGuessWord(GamePersistence& save, const std::vector<std::string>& words, eng::Random& random) {
    if (words.empty()) return false;
    // The result is used directly as an index, so Range must exclude its upper bound.
    save.currentGuessWord = words[static_cast<size_t>(random.Range(0, static_cast<int>(words.size())))];
    save.currentLetters.assign(Characters(save.currentGuessWord).size(), std::string());
    save.guessWordComplete = false;
    return true;
}

bool WordComplete(const GamePersistence& save) {
    if (save.currentGuessWord.empty()) return false;
    if (save.currentLetters.size() != Characters(save.currentGuessWord).size()) return false;
    return std::none_of(save.currentLetters.begin(), save.currentLetters.end(),
                        [](const std::string& letter) { return letter.empty(); });
}

bool UpdateGuessWord(GamePersistence& save, const std::vector<std::string>& words, eng::Random& random) {
    bool changed = false;
    if (save.currentGuessWord.empty()) changed = ResetGuessWord(save, words, random);
    if (save.currentGuessWord.empty()) return changed;
    const size_t length = Characters(save.currentGuessWord).size();
    if (save.currentLetters.size() != length) {
        // Keeps the letters already found at the front, adding hidden slots or dropping surplus
        // ones at the end.
        save.currentLetters.resize(length);
        changed = true;
    }
    if (WordComplete(save) && !save.guessWordComplete) {
        save.guessWordComplete = true;
        changed = true;
    }
    return changed;
}

bool GrantGuessLetter(GamePersistence& save, const std::vector<std::string>& words, eng::Random& random) {
    bool changed = UpdateGuessWord(save, words, random);
    if (save.currentGuessWord.empty() || WordComplete(save)) return changed;
    std::vector<size_t> hidden;
    for (size_t i = 0; i < save.currentLetters.size(); ++i)
        if (save.currentLetters[i].empty()) hidden.push_back(i);
    // An incomplete word whose slots match its length has at least one hidden slot, so the range
    // is not empty. For "cat" with only "c" found, hidden is {1, 2}; drawing 1 uncovers position
    // 2, the "t".
    const size_t position = hidden[static_cast<size_t>(random.Range(0, static_cast<int>(hidden.size())))];
    save.currentLetters[position] = Characters(save.currentGuessWord)[position];
    // Sets the completion flag if this was the last hidden letter.
    UpdateGuessWord(save, words, random);
    return true;
}

}  // namespace guessword
