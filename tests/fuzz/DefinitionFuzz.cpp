// A definition file from an art set or a live effect: either it parses, or
// it is refused with a parsing error naming a line that exists.

#include <algorithm>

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
    try {
        ArtSetDefinitionFile file(text);
        for (const auto& [key, value] : file.fileData)
            if (file.GetValue(key) != value) FuzzFail("a parsed key does not look up: " + key);
    } catch (const ArtSetDefinitionFile::ParsingException& e) {
        long lines = std::count(text.begin(), text.end(), '\n') + 1;
        if (e.line < 1 || e.line > lines) FuzzFail("a parsing error names line " + std::to_string(e.line));
    }
    return 0;
}
