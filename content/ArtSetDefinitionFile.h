#pragma once
// The definition file of the built-in art set and of the live effects: lines
// of key ":" value, "#" comments, and indented lines that nest under the last
// header line (a key with an empty value). Keys are stored as full dotted
// keys in lower case ("effects.sub.mode"); values keep their case.

#include <map>
#include <stdexcept>
#include <string>

class ArtSetDefinitionFile {
public:
    class ParsingException : public std::runtime_error {
    public:
        ParsingException(int line, const std::string& message);
        int line;
    };

    ArtSetDefinitionFile() = default;
    // Parses text; throws ParsingException on a malformed line or a repeated key.
    explicit ArtSetDefinitionFile(const std::string& text);

    // The value stored under key (any case), or "" when there is none.
    std::string GetValue(const std::string& key) const;

    std::map<std::string, std::string> fileData;

private:
    void Parse(const std::string& text);
};
