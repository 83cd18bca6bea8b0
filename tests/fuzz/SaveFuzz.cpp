// A stored record from disk: anything that reads back must write out and
// read back to the same text.

#include "engine/Debug.h"
#include "save/SaveLoad.h"
#include "tests/fuzz/FuzzTarget.h"

std::vector<std::string> FuzzSeeds() {
    return {SaveLoad::ToText(*SaveLoad::NewRecord(3)), SaveLoad::ToText(*SaveLoad::NewRecord(7))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::LogCapture quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    GamePersistence record;
    if (!SaveLoad::FromText(text, record)) return 0;  // refused with a message: fine
    std::string once = SaveLoad::ToText(record);
    GamePersistence again;
    if (auto read = SaveLoad::FromText(once, again); !read)
        FuzzFail("a written record does not read back: " + read.error());
    if (SaveLoad::ToText(again) != once) FuzzFail("a record changes when written and read again");
    return 0;
}
