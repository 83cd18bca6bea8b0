// The art generator: same seeds give the same bytes, pictures carry real
// content and differ from one another, the map's positions follow its path,
// and the files the build expects are the files the generator writes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tools/artgen/Scene.h"
#include "tools/artgen/Sprites.h"
#include "tools/artgen/Worlds.h"

using namespace art;

namespace {

constexpr int kW = 144, kH = 192;  // small, so the tests stay quick

// Averages the absolute difference over all pixels and the three colour channels; alpha is not
// counted, so a change in transparency alone scores 0. Pictures that differ by 0.3 in red only
// score 0.1. `b` is indexed by the size of `a`, so both must have the same size.
double MeanAbsDiff(const Image& a, const Image& b) {
    double sum = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i) {
        const Rgba &p = a.pixels()[i], &q = b.pixels()[i];
        sum += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b);
    }
    return sum / (3.0 * a.pixels().size());
}

// Standard deviation of luma, from the sum and the sum of squares in one pass. A picture half at 0
// and half at 1 has a mean of 0.5 and a mean square of 0.5, so its spread is sqrt(0.5 - 0.25) =
// 0.5; a flat picture gives 0.
double LumaSpread(const Image& img) {
    double s = 0, s2 = 0;
    for (auto& p : img.pixels()) {
        double l = 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
        s += l; s2 += l * l;
    }
    double n = double(img.pixels().size());
    // On a flat picture rounding can leave the variance a hair below zero; the clamp keeps the
    // square root from returning NaN.
    return std::sqrt(std::max(0.0, s2 / n - (s / n) * (s / n)));
}

// Detail a player can tell pieces apart by: average luma change between
// neighbouring pixels, in each quarter of the picture.
double QuarterDetail(const Image& img, int quarter) {
    // Multiplying before dividing makes the four bands meet without gaps at any height: 10 rows
    // split at 0, 2, 5, 7 and 10.
    int y0 = img.h() * quarter / 4, y1 = img.h() * (quarter + 1) / 4;
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 1; x < img.w(); ++x) {
            // Only left and right neighbours are compared, so plain horizontal stripes count as no
            // detail.
            sum += std::fabs(img.ColAt(x, y).Luma() - img.ColAt(x - 1, y).Luma());
            ++n;
        }
    return sum / n;
}

}  // namespace

TEST(Artgen, SameSeedGivesSameBytes) {
    // The encoded bytes are compared, so painter and encoder must both repeat exactly, and nothing
    // may carry over from the first call to the second.
    EXPECT_EQ(PaintScene(2, 5, kW, kH).EncodeJpeg(85), PaintScene(2, 5, kW, kH).EncodeJpeg(85));
    MapPicture a = PaintMap(1, 120, 420), b = PaintMap(1, 120, 420);
    EXPECT_EQ(a.image.EncodeJpeg(85), b.image.EncodeJpeg(85));
    EXPECT_EQ(MapPositionsText(a), MapPositionsText(b));
    EXPECT_EQ(PaintMascotFrame(2).EncodePng(), PaintMascotFrame(2).EncodePng());
}

TEST(Artgen, EveryWorldPaintsDetailedScenesUnlikeEachOther) {
    for (int w = 0; w < kMaxWorlds; ++w) {
        std::vector<Image> scenes;
        for (int i : {0, 7, 13, 19}) scenes.push_back(PaintScene(w, i, kW, kH));
        for (size_t i = 0; i < scenes.size(); ++i) {
            // The scene number in a failure message is the place in the sampled list, not the
            // scene painted: "scene 2" is scene 13.
            SCOPED_TRACE("world " + std::to_string(w) + " scene " + std::to_string(i));
            EXPECT_GT(LumaSpread(scenes[i]), 0.05);
            // Each quarter must pass alone, so a busy foreground cannot make up for an empty sky.
            for (int q = 0; q < 4; ++q) EXPECT_GT(QuarterDetail(scenes[i], q), 0.004) << "quarter " << q;
            for (size_t j = 0; j < i; ++j) EXPECT_GT(MeanAbsDiff(scenes[i], scenes[j]), 0.04) << "like scene " << j;
        }
    }
}

TEST(Artgen, AllTwentyScenesOfAWorldDiffer) {
    std::vector<Image> scenes;
    // Small pictures keep the pairwise comparison cheap: twenty scenes make 190 pairs.
    for (int i = 0; i < kScenesPerWorld; ++i) scenes.push_back(PaintScene(0, i, 72, 96));
    for (size_t i = 0; i < scenes.size(); ++i)
        for (size_t j = 0; j < i; ++j) EXPECT_GT(MeanAbsDiff(scenes[i], scenes[j]), 0.03) << i << " vs " << j;
}

TEST(Artgen, MapLevelsFollowThePathUpward) {
    MapPicture map = PaintMap(0, 270, 960);
    // This stops the test on a wrong count, because the checks below index the levels and need at
    // least one gap.
    ASSERT_EQ(map.levels.size(), size_t(kScenesPerWorld));
    std::vector<double> gaps;
    for (size_t i = 0; i < map.levels.size(); ++i) {
        Pt p = map.levels[i];
        EXPECT_TRUE(p.x > 0 && p.x < 270 && p.y > 0 && p.y < 960) << i;
        if (i) {
            // Picture rows count downward, so a higher level has a smaller y.
            EXPECT_LT(p.y, map.levels[i - 1].y) << "level " << i << " is not above the one before";
            gaps.push_back(std::hypot(p.x - map.levels[i - 1].x, p.y - map.levels[i - 1].y));
        }
        // Each level sits on the sandy track, brighter than the map around it.
        double around = 0;
        // The offset is given for a map 1080 wide: 160 there is 40 pixels here. The clamp keeps a
        // level near the edge from sampling outside the picture.
        for (int dx : {-160, 160}) around += map.image.Sample(std::clamp(p.x + dx * 270 / 1080.0f, 0.0f, 269.0f), p.y).Luma();
        EXPECT_GT(map.image.Sample(p.x, p.y).Luma(), around / 2) << "level " << i << " is off the path";
    }
    auto [lo, hi] = std::minmax_element(gaps.begin(), gaps.end());
    // With a shortest gap of 30 pixels, the longest must stay under 48.
    EXPECT_LT(*hi / *lo, 1.6) << "levels are unevenly spaced";
    // The gate stands up at the last level's height, beside the path and clear of every level holder.
    EXPECT_LT(map.gate.y, map.levels[map.levels.size() - 2].y);
    for (size_t i = 0; i < map.levels.size(); ++i)
        EXPECT_GT(std::hypot(map.gate.x - map.levels[i].x, map.gate.y - map.levels[i].y), 25.0) << "gate on level " << i;
}

TEST(Artgen, PositionsTextSortsByKeyLengthIntoLevelsGateAndChest) {
    MapPicture map = PaintMap(3, 108, 384);
    std::istringstream in(MapPositionsText(map));
    // Plain decimals only: a coordinate printed with an exponent, such as 1e-05, fails the match.
    std::regex line(R"(^([A-Za-z0-9]+): \((-?[0-9.]+), (-?[0-9.]+), (-?[0-9.]+)\)$)");
    int levels = 0, gates = 0, chests = 0;
    std::string s;
    while (std::getline(in, s)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(s, m, line)) << s;
        // The key's length alone tells the kind: up to 9 characters is a level, 10 to 12 the gate,
        // longer the chest.
        size_t len = m[1].length();
        float x = std::stof(m[2]), y = std::stof(m[3]), z = std::stof(m[4]);
        // Map units: 100 pixels, centre origin, y up.
        EXPECT_LE(std::fabs(x), 108 / 200.0f + 1e-3f);
        EXPECT_LE(std::fabs(y), 384 / 200.0f + 1e-3f);
        if (len <= 9) {
            // Level lines must come in level order, as the nth one read is held against the nth
            // level of the map.
            Pt p = map.levels[size_t(levels++)];
            EXPECT_NEAR(x, (p.x - 54) / 100, 1e-3);
            // Half the height is 192, and the sign flips: row 92 becomes y = 1.0.
            EXPECT_NEAR(y, (192 - p.y) / 100, 1e-3);
            EXPECT_EQ(z, -1.0f);
        } else if (len <= 12) {
            ++gates;
            EXPECT_EQ(z, -0.2f);
        } else {
            ++chests;
            EXPECT_EQ(z, -0.2f);
        }
    }
    EXPECT_EQ(levels, 20);
    EXPECT_EQ(gates, 1);
    EXPECT_EQ(chests, 1);
}

TEST(Artgen, SpritesHaveShapeAndTheBuildListsEveryOne) {
    auto sprites = PaintUiSprites();
    std::ifstream f(AMBERTILES_CONTENT_CMAKE);
    std::stringstream cmake;
    cmake << f.rdbuf();
    std::set<std::string> names;
    for (auto& [name, img] : sprites) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(name).second) << "duplicate";
        // The leading space keeps a name from matching the tail of a longer one.
        EXPECT_NE(cmake.str().find(" " + name), std::string::npos) << "not among the build's outputs";
        double covered = 0;
        for (auto& p : img.pixels()) covered += p.a;
        covered /= double(img.pixels().size());
        // The bands the map scrolls under run edge to edge and hide all of what they lie over.
        if (name == "map_header" || name == "map_footer") {
            // Exact equality is meant: one half-clear pixel in a thousand already brings the mean
            // down to 0.9995.
            EXPECT_EQ(covered, 1.0) << "a band shows the map through";
            continue;
        }
        EXPECT_GT(covered, 0.03);
        // The two bounds turn away a nearly empty sprite and a filled rectangle.
        EXPECT_LT(covered, 0.97);
        EXPECT_LT(img.At(0, 0).a, 0.05f) << "corner should be clear";
    }
    for (int k = 1; k < kMascotFrames; ++k) EXPECT_GT(MeanAbsDiff(PaintMascotFrame(k), PaintMascotFrame(k - 1)), 0.001) << k;
}

TEST(Artgen, TitlesAreLettered) {
    Lettering type(AMBERTILES_TITLE_FONT);
    if (!type.ok()) GTEST_SKIP() << "title font not installed";
    Image mask = type.Mask("Ambertiles", 60, 4);
    double ink = 0;
    for (auto& p : mask.pixels()) ink += p.a;
    EXPECT_GT(ink / mask.pixels().size(), 0.1);
    EXPECT_GT(mask.w(), mask.h() * 3) << "ten letters should be wide";
    Image title = PaintTitleGraphic(type);
    EXPECT_GT(LumaSpread(title), 0.05);
    EXPECT_GT(MeanAbsDiff(PaintWorldTitle(type, 0), PaintWorldTitle(type, 1)), 0.01);
    // A font that cannot be opened has to show through ok(), not as an exception.
    EXPECT_FALSE(Lettering("/nonexistent/font.ttf").ok());
}

TEST(Artgen, CommandRefusesBadInvocations) {
    const std::string exe = ARTGEN_EXE;
    const std::string font = std::string(" --font ") + AMBERTILES_TITLE_FONT;
    auto tmp = std::filesystem::temp_directory_path() / "artgen-test-out";
    struct Case { std::string args; int code; };
    // Code 2 answers arguments that are refused outright, code 1 a font that is named but cannot
    // be opened.
    const Case cases[] = {
        {"", 2},
        {"world 0 " + tmp.string() + font, 2},
        {"world 8 " + tmp.string() + font, 2},
        {"world 1x " + tmp.string() + font, 2},
        {"world 1 " + tmp.string(), 2},                     // no font
        {"world 1 " + tmp.string() + " --font /nonexistent.ttf", 1},
        {"paint " + tmp.string() + font, 2},
    };
    for (const Case& c : cases) {
        int rc = std::system((exe + " " + c.args + " 2>/dev/null").c_str());
        // std::system returns a wait status, not the exit code, so it is unpacked only after a
        // normal exit is confirmed.
        EXPECT_TRUE(WIFEXITED(rc)) << c.args;
        EXPECT_EQ(WEXITSTATUS(rc), c.code) << c.args;
    }
    // A refused run must stop before it creates its output folder.
    EXPECT_FALSE(std::filesystem::exists(tmp / "art"));
}
