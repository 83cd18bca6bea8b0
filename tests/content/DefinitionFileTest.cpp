/*
 * Checks ArtSetDefinitionFile::Parse on literal text: nested sections become one flat map, lookups
 * go through GetValue, and malformed text yields an error value. Parsed keys are lower-case paths
 * joined by dots, and a section header is itself a key with an empty value.
 */
#include <gtest/gtest.h>

#include "content/ArtSetDefinitionFile.h"

namespace {

TEST(ArtSetDefinitionFile, WorkedExampleNestsIndentedLines) {
    // Four spaces or one tab make one level, so Mode, at eight spaces, lands under Sub. The first
    // colon splits a line, which leaves a:b whole as a value.
    auto f = ArtSetDefinitionFile::Parse(
        "# comment\n"
        "Title: Meadow\n"
        "Effects:\n"
        "    Speed: 2\n"
        "\tSub:\n"
        "        Mode: a:b\n"
        "Author: X\n");
    ASSERT_TRUE(f) << f.error();
    EXPECT_EQ(f->fileData, (std::map<std::string, std::string>{{"title", "Meadow"},
                                                             {"effects", ""},
                                                             {"effects.speed", "2"},
                                                             {"effects.sub", ""},
                                                             {"effects.sub.mode", "a:b"},
                                                             {"author", "X"}}));
}

TEST(ArtSetDefinitionFile, Lookups) {
    struct Case {
        const char* text;
        const char* key;
        const char* value;
    } cases[] = {
        {"Title: Meadow", "TITLE", "Meadow"},
        {"Title: Meadow", "title", "Meadow"},
        {"Title: Meadow", "Author", ""},
        {"Title: Meadow\r\nAuthor: Ann\r\n", "author", "Ann"},  // carriage returns trimmed
        {"Url: https://example.com:8080/x", "url", "https://example.com:8080/x"},
        {"A:\n    \n    B: 1", "a.b", "1"},  // four spaces alone are an empty line
        // A tab and "a:b" is four characters: not indented, so it ends the section.
        {"S:\n\ta:b\n    c: d", "a", "b"},
        {"S:\n\ta:b\n    c: d", "c", "d"},
        {"S:\n\ta:b\n    c: d", "s.c", ""},
        // An unindented line with a value ends a section; an indented one keeps it.
        {"S:\n    x: 1\ny: 2\n    z: 3", "z", "3"},
        {"S:\n    x: 1\n    y: 2", "s.y", "2"},
        {"  # indented comment\nK: V", "k", "V"},
        {"Key With Spaces :  Value Kept  ", "key with spaces", "Value Kept"},
    };
    for (auto& c : cases) {
        auto f = ArtSetDefinitionFile::Parse(c.text);
        ASSERT_TRUE(f) << c.text << ": " << f.error();
        // GetValue returns an empty string for an absent key, so an empty result does not tell a
        // missing key from a section header.
        EXPECT_EQ(f->GetValue(c.key), c.value) << c.text << " / " << c.key;
    }
}

TEST(ArtSetDefinitionFile, MalformedTextFailsWithItsLine) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"A: 1\nB: 2\n# c\nno colon here\n", "Error parsing on line 4 (Malformed line, colon expected)"},
        {"just words", "Error parsing on line 1 (Malformed line, colon expected)"},
        {"A: 1\na: 2", "Error parsing on line 2 (Duplicate key a)"},
        {"S:\n    k: 1\nS.k: 2", "Error parsing on line 3 (Duplicate key S.k)"},
    };
    for (auto& c : cases) {
        auto f = ArtSetDefinitionFile::Parse(c.text);
        EXPECT_FALSE(f) << "parsed: " << c.text;
        EXPECT_EQ(f.error(), c.message);
    }
}

}  // namespace
