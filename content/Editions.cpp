// The five editions' content. Each InitConfig sets exactly what its edition
// sets in code (sizes and flags per edition), taking pack versions and map
// positions from the content the build generated and packed. Art set s of
// every edition shows painted world s + 1; a build paints and packs only its
// own edition's worlds, so another edition's extra worlds have no version
// (empty) and no map positions (no override) in it.

#include <cassert>
#include <cctype>
#include <map>
#include <string_view>

#include "content/ArtWorlds.h"
#include "content/BaseGameConfig.h"
#include "content/BuiltContent.h"
#include "content/EditionList.h"

namespace {

using eng::Vec3;

// Evaluated at compile time. The lower bound keeps the n - 1 in ZeroPositions from wrapping round,
// and the upper bound keeps each set's index inside the table behind GetArtWorld. An edition with
// 8 worlds stops the build while only 7 are painted.
constexpr bool EveryEditionIsPainted() {
    for (const EditionWorlds& e : kEditionList)
        if (e.worlds < 1 || e.worlds > kArtWorldCount) return false;
    return true;
}
static_assert(EveryEditionIsPainted(), "an edition has more worlds than tools/artgen paints");

// Counts from 1, so the stem "thornwickset" with count 7 gives "thornwickset1" to "thornwickset7".
// A count of 0 gives an empty list.
std::vector<std::string> Numbered(const std::string& stem, int count) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) out.push_back(stem + std::to_string(i));
    return out;
}

// Pack names and the versions of the packs built for them.
void SetPacks(BaseGameConfig& c, std::vector<std::string> setNames, std::vector<std::string> iconNames) {
    // Needs TOTAL_ART_SETS to be set already, which is why each InitConfig calls CommonScalars
    // first. Names and versions are matched by index, so both lists need exactly one entry per art
    // set.
    assert(static_cast<int>(setNames.size()) == c.TOTAL_ART_SETS);
    assert(static_cast<int>(iconNames.size()) == c.TOTAL_ART_SETS);
    c.ASSET_BUNDLE_SET_NAMES = std::move(setNames);
    c.ASSET_BUNDLE_ICON_NAMES = std::move(iconNames);
    // Both version lists get their full length before the loop, so a set without a built pack
    // keeps an empty string and the later entries stay lined up with their names.
    c.ASSET_BUNDLE_SET_HASH.assign(static_cast<size_t>(c.TOTAL_ART_SETS), "");
    c.ASSET_BUNDLE_ICON_HASH.assign(static_cast<size_t>(c.TOTAL_ART_SETS), "");
    for (int s = 0; s < c.TOTAL_ART_SETS; ++s)
        if (auto* v = built_content::VersionsOf(s)) {
            c.ASSET_BUNDLE_SET_HASH[static_cast<size_t>(s)] = v->set;
            c.ASSET_BUNDLE_ICON_HASH[static_cast<size_t>(s)] = v->icons;
        }
}

// Gives the position lists their full length, filled with zero vectors that mean no override. It
// has to run before SetHolders, SetGate, SetChest and SetCharacter, which write by index and do
// not grow the lists. Pass false for characters when LoadSceneValues has already filled
// characterPositions, because assigning here would wipe them.
void ZeroPositions(BaseGameConfig& c, bool characters) {
    auto n = static_cast<size_t>(c.TOTAL_ART_SETS);
    c.levelHolderPositionOverrides.assign(n * 20, Vec3{});
    // There is one lock fewer than there are sets: seven sets have slots 0 to 5.
    c.mapLockPositionOverrides.assign(n - 1, Vec3{});
    c.superChestPositionOverrides.assign(n, Vec3{});
    if (characters) c.characterPositions.assign(n, Vec3{});
}

// The painted map's positions of an art set; none when this build did not paint it.
const built_content::MapPositions* MapOf(int set) { return built_content::MapPositionsOf(set); }

// Copies the first count holders of a set and leaves the rest at zero. With set 2 and count 18 it
// writes slots 40 to 57, and slots 58 and 59 keep no override. A set this build did not paint is
// left untouched.
void SetHolders(BaseGameConfig& c, int set, int count = 20) {
    if (auto* m = MapOf(set))
        for (int k = 0; k < count; ++k)
            c.levelHolderPositionOverrides[static_cast<size_t>(set * 20 + k)] = m->levelHolders[static_cast<size_t>(k)];
}
// The set must be below TOTAL_ART_SETS - 1, as the last set has no lock slot.
void SetGate(BaseGameConfig& c, int set) {
    if (auto* m = MapOf(set)) c.mapLockPositionOverrides[static_cast<size_t>(set)] = m->mapLock;
}
void SetChest(BaseGameConfig& c, int set) {
    if (auto* m = MapOf(set)) c.superChestPositionOverrides[static_cast<size_t>(set)] = m->superChest;
}
// Needs characterPositions at full length, from ZeroPositions with characters true or from
// LoadSceneValues.
void SetCharacter(BaseGameConfig& c, int set) {
    if (auto* m = MapOf(set)) c.characterPositions[static_cast<size_t>(set)] = m->character;
}

// Creates liveEffects for every scene and fills the first `sets` art sets.
void FillLiveEffects(BaseGameConfig& c, int sets) {
    // The list always covers 20 scenes per art set, even when fewer sets are filled. With 7 sets
    // in total and 5 to fill, it has 140 entries, and entries 100 to 139 stay empty. The number of
    // sets to fill must not exceed TOTAL_ART_SETS, because ArtWorldOfSet answers -1 beyond it.
    c.liveEffects.assign(static_cast<size_t>(c.TOTAL_ART_SETS * 20), "");
    for (int s = 0; s < sets; ++s)
        for (int k = 0; k < 20; ++k)
            c.liveEffects[static_cast<size_t>(s * 20 + k)] =
                GetArtWorld(ArtWorldOfSet(c.EditionName(), s)).liveEffects[static_cast<size_t>(k)];
}

// First step of each InitConfig: the world count set here sizes every list that follows. It is
// looked up through the virtual EditionName, so that name has to match an entry of kEditionList
// exactly.
void CommonScalars(BaseGameConfig& c) {
    c.TOTAL_ART_SETS = EditionWorldCount(c.EditionName());
    c.SETS_INCLUDED_IN_GAME = 1;
    c.GAME_IS_AMAZON = false;
    c.SOCIAL_PAGE_URL = "https://www.facebook.com/ambertiles";
    // StorePageUrl replaces the placeholder on demand, so the package name may be assigned after
    // this call.
    c.STORE_PAGE_URL_FORMAT = "https://play.google.com/store/apps/details?id={package}";
    c.SUPPORT_EMAIL = "support@ambertiles.com";
}

void SetWords(BaseGameConfig& c, std::string theme, std::vector<std::string> words) {
    // A word list has exactly 36 entries; the lists below are laid out as six rows of six to make
    // that easy to count.
    assert(words.size() == 36);
    c.themeName = std::move(theme);
    c.guessWords = std::move(words);
}

// Entries are in capitals, and a few hold two words with a space, such as "BARN OWL".
std::vector<std::string> CountrysideWords() {
    return {"MEADOW",    "COTTAGE",    "WINDMILL",    "ORCHARD",      "HAYSTACK",  "BUTTERFLY",
            "SUNFLOWER", "WILLOW",     "BROOK",       "HEDGEROW",     "BLUEBELL",  "DAISY",
            "TRACTOR",   "HARVEST",    "VILLAGE",     "LANTERN",      "PICNIC",    "BEEHIVE",
            "FOXGLOVE",  "PASTURE",    "SCARECROW",   "FARMHOUSE",    "BARN OWL",  "APPLE TREE",
            "HONEYBEE",  "POPPY",      "SHEEPDOG",    "MILL POND",    "RAINBOW",   "SKYLARK",
            "CLOVER",    "THISTLE",    "DRAGONFLY",   "COUNTRY LANE", "STONE BRIDGE", "GARDEN GATE"};
}

std::vector<std::string> WoodlandWords() {
    return {"ACORN",     "BRAMBLE",    "CHESTNUT",   "FERN",        "HAZEL",      "HEDGEHOG",
            "MUSHROOM",  "PINECONE",   "SQUIRREL",   "WOODPECKER",  "BADGER",     "TOADSTOOL",
            "MAPLE",     "BIRCH",      "LOG CABIN",  "CAMPFIRE",    "WOODPILE",   "OWL",
            "FAWN",      "MOSS",       "CLEARING",   "THICKET",     "RED FOX",    "OAK LEAF",
            "BLACKBERRY", "ROBIN",     "WREN",       "TRAIL",       "LANTERN",    "STREAM",
            "BEECH",     "TREEHOUSE",  "LUMBERJACK", "AUTUMN",      "HOLLOW",     "FOREST PATH"};
}

std::vector<std::string> SeasideWords() {
    return {"SEASHELL",  "LIGHTHOUSE", "SANDCASTLE", "STARFISH",    "SEAGULL",    "DRIFTWOOD",
            "PIER",      "HARBOUR",    "SAILBOAT",   "TIDE POOL",   "CORAL",      "DUNE",
            "ANCHOR",    "BEACH HUT",  "PEBBLE",     "LAGOON",      "SEAWEED",    "CRAB",
            "PELICAN",   "BREAKWATER", "CLIFF",      "OYSTER",      "ROWBOAT",    "SUNHAT",
            "KITE",      "SURF",       "JETTY",      "COVE",        "MARINA",     "SEA GLASS",
            "WAVES",     "BUOY",       "PADDLE",     "ICE CREAM",   "SHORELINE",  "ROCK POOL"};
}

std::vector<std::string> MountainWords() {
    return {"SUMMIT",    "GLACIER",    "AVALANCHE", "CHALET",      "EDELWEISS",  "MARMOT",
            "ALPINE",    "CANYON",     "BOULDER",   "CAIRN",       "EAGLE",      "GONDOLA",
            "PINE",      "RIDGE",      "SNOWCAP",   "VALLEY",      "WATERFALL",  "YODEL",
            "IBEX",      "CABLE CAR",  "CREVASSE",  "LOOKOUT",     "PASS",       "SLOPE",
            "TARN",      "PEAK",       "SHELTER",   "ICE AXE",     "SLEDGE",     "HUSKY",
            "CAMPSITE",  "COMPASS",    "FOOTHILLS", "ROPE BRIDGE", "SNOWSHOE",   "TRAIL MAP"};
}

std::vector<std::string> GardenWords() {
    return {"TULIP",     "GREENHOUSE", "TROWEL",    "WATERING CAN", "ROSE",      "LAVENDER",
            "TRELLIS",   "FOUNTAIN",   "GNOME",     "BIRDBATH",     "HOLLYHOCK", "PEONY",
            "SEEDLING",  "POTTING SHED", "ARBOUR",  "TOPIARY",      "LILAC",     "MARIGOLD",
            "PERGOLA",   "WHEELBARROW", "LADYBIRD", "SNAIL",        "HERBS",     "ORCHID",
            "IVY",       "WISTERIA",   "DAHLIA",    "HEDGE",        "BENCH",     "LILY POND",
            "PANSY",     "CROCUS",     "SUNDIAL",   "KITCHEN GARDEN", "BUTTERCUP", "ROSE ARCH"};
}

}  // namespace

// The comparison is exact, including case. The 0 for an unknown name makes ArtWorldOfSet turn down
// every set of that edition.
int EditionWorldCount(const std::string& edition) {
    for (const EditionWorlds& e : kEditionList)
        if (edition == e.name) return e.worlds;
    return 0;
}

// Set and world share the same index, so this is really a range check: set 5 gives 5 for Thornwick
// with its 7 worlds, but -1 for Glimmerdell with 5.
int ArtWorldOfSet(const std::string& edition, int set) {
    return set >= 0 && set < EditionWorldCount(edition) ? set : -1;
}

std::string BaseGameConfig::LiveEffectOf(int globalScene) const {
    // The negative test comes first because the cast would turn -1 into a huge unsigned number.
    // Scene numbers run on across sets at 20 each, so 45 means set 2, scene 5, both counted from
    // 0. Before InitConfig has filled the list, every number gives an empty string.
    if (globalScene < 0 || static_cast<size_t>(globalScene) >= liveEffects.size()) return "";
    return liveEffects[static_cast<size_t>(globalScene)];
}

bool BaseGameConfig::IsSafePageUrl(const std::string& url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size() || url.compare(0, kScheme.size(), kScheme) != 0) return false;
    const char host = url[kScheme.size()];
    if (host == '/' || host == '.' || host == '@') return false;
    // Reading the bytes as unsigned makes those of non-ASCII text 0x80 or more, so the upper limit
    // refuses them; as signed characters they could turn out negative.
    for (unsigned char ch : url)
        if (ch <= 0x20 || ch >= 0x7F || ch == '"' || ch == '\'' || ch == '<' || ch == '>' || ch == '\\' || ch == '`')
            return false;
    return true;
}

std::string BaseGameConfig::StorePageUrl() const {
    constexpr std::string_view kPackage = "{package}";
    // A package name is dot-separated letters, digits and underscores.
    bool nameOk = !GAME_PACKAGE_NAME.empty() && GAME_PACKAGE_NAME.front() != '.' && GAME_PACKAGE_NAME.back() != '.';
    // Once one character fails, nameOk stays false. The unsigned type matters here too, because
    // std::isalnum is undefined for negative values other than EOF.
    for (unsigned char ch : GAME_PACKAGE_NAME) nameOk = nameOk && (std::isalnum(ch) || ch == '_' || ch == '.');
    size_t at = STORE_PAGE_URL_FORMAT.find(kPackage);
    if (!nameOk || at == std::string::npos) return "";
    std::string url = STORE_PAGE_URL_FORMAT;
    // The offset was found in the format and still fits, because url is an unchanged copy of it.
    // Only the first placeholder is replaced.
    url.replace(at, kPackage.size(), GAME_PACKAGE_NAME);
    // So far only the package name has been checked. The format is an ordinary field that an
    // edition may set, so the finished address goes through the full test as well.
    return IsSafePageUrl(url) ? url : "";
}

void GlimmerdellGameConfig::InitConfig() {
    CommonScalars(*this);
    GAME_PACKAGE_NAME = "com.ambertiles.glimmerdell";
    hasTitleArt = true;
    titleTweenY = -200;
    titleLiveEffect = "LiveFallingLeavesLight";
    animationFrameSpeed = 0.01f;
    debugMode = false;
    // Numbered reads TOTAL_ART_SETS, so this line depends on CommonScalars having run above.
    SetPacks(*this, Numbered("glimmerdellset", TOTAL_ART_SETS), Numbered("glimmerdellicons", TOTAL_ART_SETS));
    ZeroPositions(*this, true);
    for (int s = 0; s < TOTAL_ART_SETS; ++s) {
        SetHolders(*this, s);
        SetCharacter(*this, s);
        SetChest(*this, s);
        // Five sets have four lock slots, 0 to 3, so the last set is skipped.
        if (s < 4) SetGate(*this, s);
    }
    FillLiveEffects(*this, TOTAL_ART_SETS);
    SetWords(*this, "Countryside", CountrysideWords());
}

void ThornwickGameConfig::InitConfig() {
    CommonScalars(*this);
    GAME_PACKAGE_NAME = "com.ambertiles.thornwick";
    hasTitleArt = true;
    titleTweenY = -200;
    titleLiveEffect = "LiveFallingLeavesLight";
    animationFrameSpeed = 0.01f;
    SetPacks(*this, Numbered("thornwickset", TOTAL_ART_SETS), Numbered("thornwickicons", TOTAL_ART_SETS));
    ZeroPositions(*this, true);
    // Only the first four of the seven sets get map positions. The others keep the zero vectors,
    // which mean no override, and locks 4 and 5 stay at zero too.
    for (int s = 0; s < 4; ++s) {
        SetHolders(*this, s);
        SetGate(*this, s);
        SetChest(*this, s);
    }
    for (int s = 0; s < 5; ++s) SetCharacter(*this, s);  // the sixth and seventh stay at the origin
    FillLiveEffects(*this, 5);                            // the last two art sets have none
    SetWords(*this, "Woodland", WoodlandWords());
}

void GameConfigHalvane::InitConfig() {
    CommonScalars(*this);
    GAME_PACKAGE_NAME = "com.ambertiles.halvane";
    hasTitleArt = true;
    titleTweenY = -300;
    titleLiveEffect = "LiveSkyRays";
    // Five numbered names and the two added below make seven, the count SetPacks asserts.
    auto sets = Numbered("halvaneset", 5);
    sets.push_back("halvane6");  // the last two set packs were published without the infix
    sets.push_back("halvane7");
    SetPacks(*this, sets, Numbered("halvaneicons", TOTAL_ART_SETS));
    // False because LoadSceneValues has already filled the character positions by the time this
    // runs. The word list is not set here for the same reason.
    ZeroPositions(*this, false);
    SetHolders(*this, 0);
    SetHolders(*this, 1);
    // The last two holders of this set keep no override, and sets 3 to 6 get no holder positions
    // at all.
    SetHolders(*this, 2, 18);
    // Six is the number of lock slots for seven sets. The chest of the last set stays at zero.
    for (int s = 0; s < 6; ++s) {
        SetGate(*this, s);
        SetChest(*this, s);
    }
    FillLiveEffects(*this, TOTAL_ART_SETS);
}
void GameConfigHalvane::LoadSceneValues() {
    // MakeEditionConfig calls this before InitConfig, so ZeroPositions has not run and the list
    // has to be sized here. TOTAL_ART_SETS is already right, because MakeEditionConfig assigns it
    // first.
    characterPositions.assign(static_cast<size_t>(TOTAL_ART_SETS), Vec3{});
    for (int s = 0; s < TOTAL_ART_SETS; ++s) SetCharacter(*this, s);
    SetWords(*this, "Mountains", MountainWords());
}

void GameConfigCorrowen::InitConfig() {
    CommonScalars(*this);
    GAME_PACKAGE_NAME = "com.ambertiles.corrowen";
    titleTweenY = -300;
    titleLiveEffect = "LiveFallingLeavesLight";
    SetPacks(*this, Numbered("corrowenset", TOTAL_ART_SETS), Numbered("corrowenicons", TOTAL_ART_SETS));
    ZeroPositions(*this, false);
    for (int s = 0; s < 3; ++s) SetHolders(*this, s);
    // Only the first ten holders of set 3 are placed, slots 60 to 69. Set 4 has none.
    SetHolders(*this, 3, 10);
    // Locks cover all four slots, while chests stop after the first three sets.
    for (int s = 0; s < 4; ++s) SetGate(*this, s);
    for (int s = 0; s < 3; ++s) SetChest(*this, s);
    FillLiveEffects(*this, TOTAL_ART_SETS);
}
void GameConfigCorrowen::LoadSceneValues() {
    // InitConfig of this edition does not touch the flag, so the value given here lasts.
    hasTitleArt = true;
    characterPositions.assign(static_cast<size_t>(TOTAL_ART_SETS), Vec3{});
    for (int s = 0; s < TOTAL_ART_SETS; ++s) SetCharacter(*this, s);
    SetWords(*this, "Gardens", GardenWords());
}

void GameConfigZindlebury::InitConfig() {
    CommonScalars(*this);
    GAME_PACKAGE_NAME = "com.ambertiles.zindlebury";
    hasTitleArt = false;
    titleTweenY = -300;
    titleLiveEffect = "LiveSoapBubbles";
    SetPacks(*this, Numbered("zindleburyset", TOTAL_ART_SETS), Numbered("zindleburyicons", TOTAL_ART_SETS));
    // Holders, locks and chests all stay at zero in this edition; only the character positions are
    // filled in below.
    ZeroPositions(*this, true);
    for (int s = 0; s < TOTAL_ART_SETS; ++s) SetCharacter(*this, s);
    FillLiveEffects(*this, TOTAL_ART_SETS);
    SetWords(*this, "Seaside", SeasideWords());
}

const std::vector<std::string>& EditionNames() {
    // Built on the first call and kept from then on, so the returned reference stays valid. C++
    // makes this initialisation happen once even when threads call at the same time.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const EditionWorlds& e : kEditionList) out.push_back(e.name);
        return out;
    }();
    return names;
}

std::unique_ptr<BaseGameConfig> MakeEditionConfig(const std::string& edition) {
    std::unique_ptr<BaseGameConfig> c;
    // Each name has to be spelled as in kEditionList. A new edition needs a branch here as well as
    // its line in that table.
    if (edition == "Glimmerdell") c = std::make_unique<GlimmerdellGameConfig>();
    else if (edition == "Thornwick") c = std::make_unique<ThornwickGameConfig>();
    else if (edition == "Halvane") c = std::make_unique<GameConfigHalvane>();
    else if (edition == "Corrowen") c = std::make_unique<GameConfigCorrowen>();
    else if (edition == "Zindlebury") c = std::make_unique<GameConfigZindlebury>();
    if (!c) return c;
    // Has to come before LoadSceneValues, which sizes lists by it: with the field's default of 5,
    // Halvane would get five character positions instead of seven. InitConfig is not called here
    // and is left to the game core.
    c->TOTAL_ART_SETS = EditionWorldCount(edition);
    c->LoadSceneValues();
    return c;
}

BaseGameConfig* AddEditionConfig(eng::GameObject& obj, const std::string& edition) {
    auto c = MakeEditionConfig(edition);
    // The object is moved into the scene object, and the caller gets a plain pointer that it must
    // not delete. For an unknown name nothing is attached.
    return c ? static_cast<BaseGameConfig*>(obj.Attach(std::move(c))) : nullptr;
}

const char* BuiltEditionName() { return AMBERTILES_EDITION; }

BaseGameConfig* AddBuiltEditionConfig(eng::GameObject& obj) { return AddEditionConfig(obj, BuiltEditionName()); }
