#pragma once
// The editions and the number of worlds (art sets) each has: the one place
// either is written. cmake/Content.cmake reads this table when it configures
// to choose the worlds a build paints and packs, so keep one edition a line,
// written as {"Name", worlds}.

struct EditionWorlds {
    const char* name;
    int worlds;
};

inline constexpr EditionWorlds kEditionList[] = {
    {"Glimmerdell", 5},
    {"Thornwick", 7},
    {"Halvane", 7},
    {"Corrowen", 5},
    {"Zindlebury", 5},
};
