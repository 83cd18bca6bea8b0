#pragma once
// Guess the word's rules on the saved record, apart from any screen: the
// word line the panel shows, the comparison of a typed answer with the word
// and the reward. The record's word itself (drawn, letters won, complete) is
// map/GuessWord.h's.

#include <string>

class GamePersistence;

// The word as the player sees it: each position's won character in upper
// case, or while hidden "_" (a blank of the word shows as a blank, a gap in
// the line); positions separated by one blank. "" without a word.
std::string GuessWordLine(const GamePersistence& record);

// A typed answer as it is compared: blanks trimmed from both ends, letters
// in upper case.
std::string NormalisedAnswer(const std::string& typed);
// The answer is the word, whatever the case of its letters and the blanks
// around it (the blanks inside count).
bool AnswerMatches(const std::string& typed, const std::string& word);

// Five times the reward base: 40000 + 10000 x the unlocked levels.
int GuessWordReward(const GamePersistence& record);
