/*
 * Parses the definition text line by line into a flat map of dotted keys. The only state carried
 * between lines is the current prefix, which indented lines put before their key. Parsing stops at
 * the first error and returns no partial file.
 */
#include "content/ArtSetDefinitionFile.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

std::string Trim(const std::string& s) {
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    auto b = std::find_if_not(s.begin(), s.end(), space);
    auto e = std::find_if_not(s.rbegin(), s.rend(), space).base();
    // For a blank string b stops at the end and e at the beginning, so the comparison yields ""
    // instead of an invalid range.
    return b < e ? std::string(b, e) : std::string();
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// At least five characters and, with tabs as four spaces, four leading spaces.
bool IsIndented(const std::string& line) {
    if (line.size() < 5) return false;
    std::string expanded;
    for (char c : line) {
        if (c == '\t') expanded += "    ";
        else expanded += c;
        if (expanded.size() >= 4) break;
    }
    return expanded.compare(0, 4, "    ") == 0;
}

}  // namespace


std::string ArtSetDefinitionFile::GetValue(const std::string& key) const {
    auto it = fileData.find(Lower(key));
    return it == fileData.end() ? std::string() : it->second;
}

eng::Result<ArtSetDefinitionFile> ArtSetDefinitionFile::Parse(const std::string& text) {
    auto fail = [](int line, const std::string& message) {
        return eng::Error("Error parsing on line " + std::to_string(line) + " (" + message + ")");
    };
    ArtSetDefinitionFile file;
    std::string prefix;
    int number = 0;
    size_t start = 0;
    // The <= lets the piece after the last newline be handled, even when empty; start then passes
    // the size and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++number;

        bool indented = IsIndented(line);
        std::string trimmed = Trim(line);
        // Blank and comment lines leave the prefix alone, so they may stand inside a nested block.
        if (trimmed.empty() || trimmed[0] == '#') continue;
        size_t colon = line.find(':');
        if (colon == std::string::npos) return fail(number, "Malformed line, colon expected");
        std::string key = Trim(line.substr(0, colon));
        std::string value = Trim(line.substr(colon + 1));

        std::string effective = indented ? prefix : std::string();
        if (!effective.empty()) key = effective + "." + key;
        // Keys are compared in lower case, so "Title" and "title" count as duplicates.
        if (!file.fileData.emplace(Lower(key), value).second) return fail(number, "Duplicate key " + key);
        // After "effects:" and an indented "sub:", the prefix is "effects.sub", and an indented
        // "mode: x" is stored as "effects.sub.mode". Deeper indentation has no meaning; an
        // unindented line starts over.
        prefix = value.empty() ? key : effective;
    }
    return file;
}
