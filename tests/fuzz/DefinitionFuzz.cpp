// A definition file from an art set or a live effect: either it parses, or
// it is refused with a parsing error naming a line that exists.

#include <algorithm>
#include <cstdio>

#include "content/ArtSetDefinitionFile.h"
#include "tests/fuzz/FuzzTarget.h"

std::vector<std::string> FuzzSeeds() {
    return {
        "# comment\nTitle: Meadow\nEffects:\n    Speed: 2\n\tSub:\n        Mode: a:b\nAuthor: X\n",
        "Title: Dust\nPrewarm: 6\nEmitter1:\n    shape: dust\n    position: -9.5, 0, 8\n    color: #D8B48055\n",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto file = ArtSetDefinitionFile::Parse(text);
    if (file) {
        for (const auto& [key, value] : file->fileData)
            if (file->GetValue(key) != value) FuzzFail("a parsed key does not look up: " + key);
        return 0;
    }
    long line = 0, lines = std::count(text.begin(), text.end(), '\n') + 1;
    if (std::sscanf(file.error().c_str(), "Error parsing on line %ld (", &line) != 1 || line < 1 || line > lines)
        FuzzFail("a parsing error names no line of the text: " + file.error());
    return 0;
}
