#pragma once
// The definition file of the built-in art set and of the live effects: lines
// of key ":" value, "#" comments, and indented lines that nest under the last
// header line (a key with an empty value). Keys are stored as full dotted
// keys in lower case ("effects.sub.mode"); values keep their case.

#include <map>
#include <string>

#include "platform/Result.h"

class ArtSetDefinitionFile {
public:
    // Parses text. A malformed line or a repeated key is an error naming its
    // line: "Error parsing on line 4 (Malformed line, colon expected)".
    static eng::Result<ArtSetDefinitionFile> Parse(const std::string& text);

    // The value stored under key (any case), or "" when there is none.
    std::string GetValue(const std::string& key) const;

    std::map<std::string, std::string> fileData;
};
