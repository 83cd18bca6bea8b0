// The map's pause panel, message panel and review request in the real main
// scene, and the map operations behind the like and gallery buttons: the
// states and flags each way in and out leaves, what is saved, and which
// pages are handed to the device.

#include "content/BaseGameConfig.h"
#include "MapPanelsFixture.h"

namespace {

using MapPanels = MapPanelsFixture;

// What a panel's box shows: every picture, text, button and slider on screen
// inside it, the parts of a button or slider counted as the whole.
struct BoxItem {
    std::string name;
    eng::Rect rect;
};
// Walks depth first through the active children. An inactive child drops its whole subtree, and a
// node with neither picture nor text is not listed itself but is still searched. The passed object
// is never listed, so a box's own background does not count as an item lying under its contents.
void CollectItems(eng::GameObject& go, std::vector<BoxItem>& out) {
    for (const auto& child : go.children()) {
        if (!child->activeSelf()) continue;
        auto* rt = child->GetComponent<eng::RectTransform>();
        if (rt && (child->GetComponent<eng::Image>() || child->GetComponent<eng::Text>())) {
            out.push_back({child->name, rt->CanvasRect()});
            // Stopping here keeps a button's label or a slider's handle out of the list; otherwise
            // it would be reported as overlapping the control it belongs to.
            if (child->GetComponent<eng::Button>() || child->GetComponent<eng::Slider>()) continue;
        }
        CollectItems(*child, out);
    }
}
// A positive margin shrinks the outer rect on each side. With an outer x of 0, a width of 600 and
// a margin of 30, the inner rect must stay within 30 to 570, and lying exactly on either limit
// still passes.
bool Inside(const eng::Rect& inner, const eng::Rect& outer, float margin) {
    return inner.x >= outer.x + margin && inner.y >= outer.y + margin &&
           inner.x + inner.width <= outer.x + outer.width - margin && inner.y + inner.height <= outer.y + outer.height - margin;
}
// The comparisons are strict, so rects that merely touch do not overlap: with a at x 0 and width
// 100 and b at x 100, the test 100 < 100 fails.
bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
// Items that lie outside the box's frame, or on each other (pictures stacked
// on purpose share one rect: a star over its empty place).
std::vector<std::string> LayoutFaults(eng::GameObject& box) {
    std::vector<BoxItem> items;
    CollectItems(box, items);
    // Taken with CanvasRect like the items, so both sides of the comparison use the same
    // coordinates.
    const eng::Rect frame = box.GetComponent<eng::RectTransform>()->CanvasRect();
    std::vector<std::string> faults;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!Inside(items[i].rect, frame, 30)) faults.push_back(items[i].name + " leaves the box");
        // Starting at i + 1 compares each pair once and never an item with itself.
        for (size_t j = i + 1; j < items.size(); ++j)
            if (Overlap(items[i].rect, items[j].rect) && !(items[i].rect == items[j].rect))
                faults.push_back(items[i].name + " overlaps " + items[j].name);
    }
    return faults;
}

class MapPanelsOnAPhone : public MapPanelsFixture {
protected:
    MapPanelsOnAPhone() : MapPanelsFixture(Phone()) {}
    // Static because it supplies the base class's constructor argument, before the fixture itself
    // is built. Only the device is replaced; the other backends keep their defaults.
    static eng::Backends Phone() {
        eng::Backends b;
        b.device = std::make_unique<AndroidDevice>(AMBERTILES_DATA_DIR);
        return b;
    }
};

TEST_F(MapPanels, EveryPanelStateFitsItsBox) {
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* box;
    };
    // The cases share one scene and run in this order, each inheriting what the last one left. The
    // sizes case relies on it: it presses play on the detail that the gallery case has just filled
    // for level 0. New cases that change the record or the detail must respect that.
    const Case cases[] = {
        {"detail offers", [this] { record().totalCoins = 8000; detail->InitLevelDetail(1); }, "goDetailPanelBox"},
        {"detail without coins", [this] { record().totalCoins = 0; detail->InitLevelDetail(1); }, "goDetailPanelBox"},
        {"detail play", [this] { record().totalCoins = 7000; detail->InitLevelDetail(0); }, "goDetailPanelBox"},
        {"detail in gallery",
         [this] {
             record().levels[0].savedToGallery = true;
             detail->InitLevelDetail(0);
         },
         "goDetailPanelBox"},
        {"detail sizes", [this] { detail->ClickPlay(0); }, "goDetailPanelBox"},
        {"pause", [this] { map->ClickPause(); }, "goPausePanelBox"},
        {"message", [this] { map->ShowMessage("Nice work!"); }, "goMessagePanelBox"},
        {"review", [this] { map->ShowReviewRequest(); }, "goReviewRequestPanelBox"},
    };
    // Faded in once for the detail cases, which then only refill the panel that is already up.
    detail->FadePanel(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        // One frame is enough here, without waiting out the fade, because the layout check reads
        // active flags and rects, not opacity.
        Step();
        eng::GameObject* box = game.Find(c.box);
        ASSERT_TRUE(Shown(box));
        // Comparing with an empty list, rather than testing for emptiness, makes a failure print
        // the names of the offending items.
        EXPECT_EQ(LayoutFaults(*box), std::vector<std::string>{});
    }
}

TEST_F(MapPanels, PauseSlidersSaveTheVolumes) {
    // Set before the pause panel opens, since the sliders are expected to pick up the current
    // volumes on opening.
    core().SetBGVolume(0.7f);
    core().SetFXVolume(0.7f);
    map->ClickPause();
    EXPECT_EQ(core().gameState, GameSettings::GAME_STATE_LEVEL_SELECT_PAUSED);
    EXPECT_FALSE(map->gameActive);
    Wait(0.6f);
    GameMapPausePanel* pause = map->goPausePanel;
    EXPECT_FLOAT_EQ(pause->sliderBG->value(), 0.7f);
    EXPECT_FLOAT_EQ(pause->sliderFX->value(), 0.7f);

    Tap("sliderBG");  // its middle
    EXPECT_NEAR(core().volumeBG, 0.5f, 0.01f);
    EXPECT_NEAR(Stored().volumeBG, 0.5f, 0.01f);
    // Moving one slider must leave the other stored volume as it was.
    EXPECT_FLOAT_EQ(Stored().volumeFX, 0.7f);
    Tap("sliderFX");
    EXPECT_NEAR(Stored().volumeFX, 0.5f, 0.01f);

    // Moving a slider from code shows a value without storing it again.
    pause->SetSliderBG(0.2f);
    // The values 0.2 and 0.9 are far outside the 0.01 tolerance around 0.5, so an accidental store
    // would show in the checks below.
    pause->SetSliderFX(0.9f);
    EXPECT_FLOAT_EQ(pause->sliderBG->value(), 0.2f);
    EXPECT_FLOAT_EQ(pause->sliderFX->value(), 0.9f);
    EXPECT_NEAR(Stored().volumeBG, 0.5f, 0.01f);
    EXPECT_NEAR(core().volumeFX, 0.5f, 0.01f);
}

TEST_F(MapPanels, PauseOpensOnlyFromTheLiveMapAndClosesBothWays) {
    const int taps = Sounds(GameCore::SOUND_TAP1);
    map->gameActive = false;  // another panel is up
    map->ClickPause();
    EXPECT_EQ(core().gameState, GameSettings::GAME_STATE_LEVEL_SELECT);
    EXPECT_FALSE(Shown(map->goPausePanel));
    EXPECT_EQ(Sounds(GameCore::SOUND_TAP1), taps);

    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"continue", [this] { Tap("buttonPauseContinue"); }},
        {"back key", [this] { PressBack(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ClickPause does nothing while this flag is false, and the refused attempt above left it
        // so.
        map->gameActive = true;
        map->ClickPause();
        Wait(0.6f);
        c.close();
        // State and flag are back at once on closing; only the panel's disappearance has to wait
        // for the fade.
        EXPECT_EQ(core().gameState, GameSettings::GAME_STATE_LEVEL_SELECT);
        EXPECT_TRUE(map->gameActive);
        Wait(0.6f);
        EXPECT_FALSE(Shown(map->goPausePanel));
    }
    // Two rounds with one sound for opening and one for closing give 2 x 2 = 4; the refused
    // attempt adds none.
    EXPECT_EQ(Sounds(GameCore::SOUND_TAP1), taps + 4);
}

TEST_F(MapPanels, MessageShowsTheTextAndTheMascotAndClosesBothWays) {
    const std::string longest =
        "You have finished the first world!  There are many more worlds to explore, tap the 'lock' button at the top of "
        "the map!";
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"continue", [this] { Tap("buttonMessageContinue"); }},
        {"back key", [this] { PressBack(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map->ShowMessage(longest);
        core().gameState = GameSettings::GAME_STATE_LEVEL_SELECT_GENERAL_MESSAGE;  // the caller's part
        EXPECT_FALSE(map->gameActive);
        EXPECT_EQ(map->goMessagePanel->messageText->text, longest);
        EXPECT_TRUE(map->goMessagePanel->messageText->wrap);
        EXPECT_TRUE(map->goMessagePanel->messageText->bestFit);
        EXPECT_EQ(core().characterAnimating, map->goMessagePanel->characterImage);
        Wait(0.6f);
        // Counted after the message is up, so that the difference covers the closing alone.
        const int taps = Sounds(GameCore::SOUND_TAP1);
        c.close();
        EXPECT_EQ(Sounds(GameCore::SOUND_TAP1), taps + 1);
        EXPECT_EQ(core().gameState, GameSettings::GAME_STATE_LEVEL_SELECT);
        EXPECT_TRUE(map->gameActive);
        Wait(0.6f);
        EXPECT_FALSE(Shown(map->goMessagePanel));
    }
}

TEST_F(MapPanels, ReviewAnswersAreRecorded) {
    struct Case {
        const char* name;
        std::function<void()> answer;
        bool asked, refused;
    };
    const Case cases[] = {
        {"rate it", [this] { Tap("buttonReviewYes"); }, true, false},
        {"not now", [this] { Tap("buttonReviewClose"); }, false, true},
        // The back key closes by the map's own operation, which records no answer.
        {"back key", [this] { PressBack(); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared and saved each round, so an answer stored by the previous case cannot satisfy
        // this one's checks.
        record().reviewAsked = record().secondReviewAsked = record().reviewRefused = false;
        SaveLoad::Save(game.engine->prefs());
        map->ShowReviewRequest();
        core().gameState = GameSettings::GAME_STATE_LEVEL_SELECT_REVIEW_REQUEST;
        EXPECT_FALSE(map->gameActive);
        EXPECT_EQ(core().characterAnimating, map->goReviewRequestPanel->characterImage);
        Wait(0.6f);
        // Begun just before the answer, so only lines logged from then on are counted.
        eng::LogCapture log;
        c.answer();
        EXPECT_EQ(core().gameState, GameSettings::GAME_STATE_LEVEL_SELECT);
        EXPECT_TRUE(map->gameActive);
        GamePersistence stored = Stored();
        EXPECT_EQ(stored.reviewAsked, c.asked);
        EXPECT_EQ(stored.secondReviewAsked, c.asked);
        EXPECT_EQ(stored.reviewRefused, c.refused);
        EXPECT_EQ(log.Count("Send to InfluenceMobile: review_clicked"), c.asked ? 1 : 0);
        Wait(0.6f);
        EXPECT_FALSE(Shown(map->goReviewRequestPanel));
    }
    EXPECT_TRUE(OpenedUrls().empty()) << "no store page off the phone";
}

TEST_F(MapPanelsOnAPhone, RatingOpensTheEditionsStorePage) {
    map->ShowReviewRequest();
    Wait(0.6f);
    Tap("buttonReviewYes");
    EXPECT_EQ(OpenedUrls(),
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=" + core().gameConfig->GAME_PACKAGE_NAME});

    // A package name that would break out of the address opens nothing.
    core().gameConfig->GAME_PACKAGE_NAME = "com.x&id=evil";
    // The panel was closed by the first answer, so the map's operation is called directly. The
    // count of 1 below is the page opened by that earlier tap.
    eng::LogCapture log;
    map->ClickReview();
    EXPECT_EQ(OpenedUrls().size(), 1u);
    EXPECT_EQ(log.Count("Not opening the store page"), 1);
    EXPECT_TRUE(Stored().reviewAsked);
}

TEST_F(MapPanels, LikeOpensOnlySafeHttpsPages) {
    const std::string page = core().gameConfig->SOCIAL_PAGE_URL;
    map->ClickLike();
    EXPECT_EQ(OpenedUrls(), std::vector<std::string>{page});
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(page.rfind("https://", 0), 0u);

    // Covers other schemes, a missing host, characters such as spaces and quotes after the host,
    // and an empty address.
    const char* const unsafe[] = {"http://example.org/page", "javascript:alert(1)", "file:///etc/passwd", "https://",
                                  "https:///path", "https://host/a page", "https://host/\"><script>", "", "HTTPS://"};
    for (const char* url : unsafe) {
        SCOPED_TRACE(url);
        core().gameConfig->SOCIAL_PAGE_URL = url;
        eng::LogCapture log;
        map->ClickLike();
        // The one page is the configured address opened at the top; each rejected address must add
        // nothing and log its refusal once.
        EXPECT_EQ(OpenedUrls().size(), 1u);
        EXPECT_EQ(log.Count("Not opening the social page"), 1);
    }
}

TEST_F(MapPanels, GalleryOpensFromTheLiveMapAndTakesThePanelsAway) {
    // With the map not live the click must be ignored, leaving the state at level select.
    map->gameActive = false;
    map->ClickGallery();
    EXPECT_EQ(core().gameState, GameSettings::GAME_STATE_LEVEL_SELECT);

    // The detail as the first play leaves it: up over a live map.
    map->gameActive = true;
    // OpenDetail is not used because it clears gameActive and changes the game state, and the
    // gallery click would then be refused.
    detail->InitLevelDetail(0);
    detail->FadePanel(true);
    Wait(0.6f);
    const int taps = Sounds(GameCore::SOUND_TAP1);
    map->ClickGallery();
    EXPECT_EQ(Sounds(GameCore::SOUND_TAP1), taps + 1);
    EXPECT_EQ(core().gameState, GameSettings::GAME_STATE_GALLERY);
    // Back on the map, the panel is gone.
    Wait(0.6f);
    // Closing the gallery brings the map canvas back, which shows whether the detail was really
    // taken down or merely hidden along with its canvas.
    core().CloseGallery(true);
    Step();
    EXPECT_TRUE(Shown(core().goMapCanvas));
    EXPECT_FALSE(Shown(detail));
    EXPECT_FALSE(Shown(map->goPausePanel)) << "panels that were not up stay down";
}

}  // namespace
