#pragma once
// The guess-the-word puzzle's word as the saved record keeps it: a word
// drawn from the edition's list (currentGuessWord), one entry per character
// of it (currentLetters: the character once won, empty while hidden) and
// the flag that every position has been won (guessWordComplete). These are
// pure functions on the record; the caller saves it (GameMapModel, which
// also owns the map's guess-the-word button). A blank inside a word is a
// character to be won like any letter.

#include <string>
#include <vector>

class GamePersistence;

namespace eng {
class Random;
}

namespace guessword {

// The characters of a word, each as its own string (a multi-byte UTF-8
// character stays whole).
std::vector<std::string> Characters(const std::string& word);

// A new word chosen evenly from `words`, every position hidden, the word not
// complete. With no words to choose from the record is left as it is (false).
bool ResetGuessWord(GamePersistence& save, const std::vector<std::string>& words, eng::Random& random);

// Every position of the drawn word has been won.
bool WordComplete(const GamePersistence& save);

// A word drawn when there is none; the entries matched to the word's length
// (a stored record whose list is short or long keeps the entries it has
// within the word); the complete flag set once every position is won.
// True when the record changed.
bool UpdateGuessWord(GamePersistence& save, const std::vector<std::string>& words, eng::Random& random);

// One letter won (a chest's or the spinner's prize): the word brought up to
// date, one hidden position chosen evenly and revealed, and the word brought
// up to date again. A complete word gains nothing. True when the record
// changed.
bool GrantGuessLetter(GamePersistence& save, const std::vector<std::string>& words, eng::Random& random);

}  // namespace guessword
