// The tutorial and help panel with its pages, and the help button in the
// top strip's left slot. Every page is a cream card with Pip on its left,
// a title and a few plain words, over a shade of its own. The walkthrough
// and the powerup pages shade the board lightly, so it stays in view: pages
// 2 and 3 sit at the bottom, clear of the pieces they point at, and the
// powerup pages below the top strip, clear of the buttons they point at.
// The pointer is placed by the panel itself, on what the page up asks for.

#include <functional>
#include <string>
#include <vector>

#include "play/PuzzleLogic.h"
#include "play/PuzzleTutorialPanel.h"
#include "scene/PuzzlePanels.h"
#include "scene/SceneArt.h"
#include "scene/Widgets.h"

namespace {

using widgets::kAmber;
using widgets::kPanelInk;
using widgets::MakeButton;
using widgets::PanelLabel;
using widgets::Rect;

struct PageButton {
    std::string name;
    std::string caption;
    const char* face;  // "ui/button_green.png", ...
    std::function<void()> onClick;
};

// A page: a card at `anchor` + `position`, with its words and buttons. A
// summary reserves `footer` units above its buttons for an extra line.
struct CardDesc {
    std::string name;
    eng::Vec2 anchor{0.5f, 0.5f};
    eng::Vec2 position;
    eng::Vec2 size{940, 700};
    std::string title;
    std::string body;
    std::vector<PageButton> buttons;
    float footer = 0;
    // The walkthrough's and the powerup pages' shade is light, so the board
    // and the strip's buttons show; the strip, whose buttons do not answer
    // under a page, keeps a deeper shade.
    bool lightShade = false;
};

struct Card {
    eng::GameObject* page = nullptr;
    eng::GameObject* footer = nullptr;  // the reserved row, when asked for
    eng::Image* mascot = nullptr;
};

// The strip above the picture: the top tenth of the screen (the picture
// takes the rest, PuzzleLogic::heightPercentage).
constexpr float kTopStrip = 0.1f;
const eng::Color kShade = eng::Color::Hex(0x1A120B, 0.55f);
const eng::Color kLightShade = eng::Color::Hex(0x1A120B, 0.12f);
const eng::Color kStripShade = eng::Color::Hex(0x1A120B, 0.4f);
constexpr float kMargin = 40;
constexpr float kMascotSize = 240;
constexpr float kTextLeft = kMargin + kMascotSize + 30;
constexpr float kTitleHeight = 110;
constexpr eng::Vec2 kPageButton{420, 180};  // the button faces' own shape
constexpr float kButtonRow = kPageButton.y + 30;

Card BuildCard(eng::Scene& scene, eng::GameObject* root, const SceneArt& art, eng::Component* owner,
               const CardDesc& d) {
    Card card;
    card.page = scene.CreateObject(d.name, root);
    card.page->AddComponent<eng::RectTransform>()->Stretch();
    // The shade takes the taps meant for the buttons behind; taps on the
    // pieces reach the board through the touch handler all the same.
    card.page->AddComponent<eng::Image>()->color = d.lightShade ? kLightShade : kShade;
    if (d.lightShade) {
        eng::GameObject* strip = scene.CreateObject(d.name + "StripShade", card.page);
        auto* rt = strip->AddComponent<eng::RectTransform>();
        rt->Stretch();
        rt->anchorMin = {0, 1 - kTopStrip};
        strip->AddComponent<eng::Image>()->color = kStripShade;
    }

    eng::GameObject* box = Rect(scene, d.name + "Box", card.page, d.anchor, d.position, d.size);
    auto* boxImage = box->AddComponent<eng::Image>();
    if (auto face = art.Sprite("ui/panel.png")) {
        auto sliced = std::make_shared<eng::Sprite>(*face);
        sliced->border = {100, 100, 100, 100};
        boxImage->sprite = sliced;
        boxImage->type = eng::Image::Type::Sliced;
    } else {
        boxImage->color = eng::Color::Hex(0xFFF3DC);
    }

    card.mascot = widgets::Picture(scene, d.name + "Pip", box, {0, 1},
                                   {kMargin + kMascotSize / 2, -kMargin - kMascotSize / 2},
                                   {kMascotSize, kMascotSize}, art.Sprite("mascot/frame0.png", 160));

    const float textWidth = d.size.x - kTextLeft - kMargin;
    eng::GameObject* titleRow = Rect(scene, d.name + "TitleRow", box, {0, 1},
                                     {kTextLeft + textWidth / 2, -kMargin - kTitleHeight / 2}, {textWidth, kTitleHeight});
    eng::Text* title = PanelLabel(scene, d.name + "Title", titleRow, d.title, 72, kAmber, "Title");
    title->alignment = eng::TextAnchor::MiddleLeft;

    const float bottom = kMargin + (d.buttons.empty() ? 0 : kButtonRow) + d.footer;
    const float bodyTop = kMargin + kTitleHeight + 10;
    const float bodyHeight = d.size.y - bodyTop - bottom;
    eng::GameObject* bodyRow = Rect(scene, d.name + "BodyRow", box, {0, 1},
                                    {kTextLeft + textWidth / 2, -bodyTop - bodyHeight / 2}, {textWidth, bodyHeight});
    eng::Text* body = PanelLabel(scene, d.name + "Body", bodyRow, d.body, 50, kPanelInk, "Body");
    body->alignment = eng::TextAnchor::UpperLeft;

    if (d.footer > 0) {
        const float width = d.size.x - 2 * kMargin;
        card.footer = Rect(scene, d.name + "Footer", box, {0.5f, 0},
                           {0, bottom - d.footer / 2}, {width, d.footer});
    }

    const float n = static_cast<float>(d.buttons.size());
    for (size_t i = 0; i < d.buttons.size(); ++i) {
        const PageButton& b = d.buttons[i];
        const float x = (static_cast<float>(i) - (n - 1) / 2) * (kPageButton.x + 30);
        MakeButton(scene, {.name = b.name,
                           .parent = box,
                           .anchor = {0.5f, 0},
                           .position = {x, kMargin + kPageButton.y / 2},
                           .size = kPageButton,
                           .caption = b.caption,
                           .face = art.Sprite(b.face),
                           .onClick = b.onClick,
                           .owner = owner,
                           .fontSize = 58});
    }
    card.page->SetActive(false);
    return card;
}

// The help button: the blue face of the pause button, cut short to a
// near-square "?" without stretching. Its holder shows it only while help
// can open.
void BuildHelpButton(eng::Scene& scene, PuzzleLogic& logic, eng::GameObject* canvas, const SceneArt& art) {
    eng::GameObject* holder = scene.CreateObject("HelpButtonHolder", canvas);
    holder->AddComponent<eng::RectTransform>()->Stretch();
    // The face is 420 x 180: keeping 99 pixels of each end and the full
    // height, and shrinking both by the same factor, gives 110 x 100.
    eng::SpritePtr face;
    if (auto blue = art.Sprite("ui/button_blue.png")) {
        auto cut = std::make_shared<eng::Sprite>(*blue);
        cut->border = {99, 90, 99, 90};
        face = cut;
    }
    eng::Button* help = MakeButton(scene, {.name = "buttonHelp",
                                           .parent = holder,
                                           .anchor = {0, 1},
                                           .position = {75, -96},
                                           .size = {110, 100},
                                           .caption = "?",
                                           .face = face,
                                           .onClick = [&logic] { logic.ClickHelp(); },
                                           .owner = &logic,
                                           .fontSize = 76});
    if (face) help->gameObject().GetComponent<eng::Image>()->type = eng::Image::Type::Sliced;
    help->gameObject().SetActive(false);
    auto* look = holder->AddComponent<PuzzleHelpButton>();
    look->model = &logic;
    look->button = &help->gameObject();
    logic.buttonHelp = help;
}

}  // namespace

void BuildTutorialPanel(eng::Scene& scene, PuzzleLogic& logic, eng::GameObject* canvas, const SceneArt& art) {
    // Under the panel, so a page covers it.
    BuildHelpButton(scene, logic, canvas, art);

    eng::GameObject* root = scene.CreateObject("goTutorialPanel", canvas);
    root->AddComponent<eng::RectTransform>()->Stretch();
    root->AddComponent<eng::CanvasGroup>();
    auto* panel = root->AddComponent<PuzzleTutorialPanel>();
    panel->model = &logic;

    const auto next = [panel] { panel->NextStep(); };
    const auto exit = [panel] { panel->ExitTutorial(); };
    const auto close = [panel] { panel->CloseSummary(); };
    const char* green = "ui/button_green.png";

    // The walkthrough, then the powerup pages, in page order.
    const eng::Vec2 middle{0.5f, 0.5f}, bottom{0.5f, 0}, top{0.5f, 1};
    // The walkthrough's cards stay at the bottom, under the board's top rows.
    const eng::Vec2 askSize{980, 420}, askAt{0, 250};
    const eng::Vec2 tellSize{980, 600}, tellAt{0, 340};
    const eng::Vec2 powerupSize{940, 560}, powerupAt{0, -640};
    const std::vector<CardDesc> pages = {
        {"goTutorialPage0", bottom, tellAt, tellSize, "HI, I'M PIP!",
         "Here's a lovely picture. I'll mix it up, and you put it back together!",
         {{"buttonTutorialStart", "LET'S GO!", green, next}}, 0, true},
        {"goTutorialPage1", bottom, tellAt, tellSize, "SWAP THEM",
         "Tap two pieces and they trade places. Every piece has a home!",
         {{"buttonTutorialNext", "NEXT", green, next}}, 0, true},
        {"goTutorialPage2", bottom, askAt, askSize, "TAP THIS PIECE", "Tap the piece I'm pointing at to pick it up.",
         {}, 0, true},
        {"goTutorialPage3", bottom, askAt, askSize, "NOW THIS ONE", "Tap this piece and the two swap places.", {}, 0, true},
        {"goTutorialPage4", bottom, tellAt, tellSize, "PERFECT!",
         "Both pieces are home and lock in place. Bring every piece home to finish the picture!",
         {{"buttonTutorialTips", "MORE TIPS", "ui/button_blue.png", [panel] { panel->FinalStep(); }},
          {"buttonTutorialPlay", "PLAY!", green, exit}},
         0, true},
        {"goTutorialPageHint", top, powerupAt, powerupSize, "NEW: HINT",
         "Stuck? Tap the hint up here to peek at the finished picture for a few seconds.",
         {{"buttonTutorialHintDone", "GOT IT", green, exit}}, 0, true},
        {"goTutorialPageSwap", top, powerupAt, powerupSize, "NEW: SWAP",
         "Tap the swap, then tap a spot: the piece that lives there jumps right in.",
         {{"buttonTutorialSwapDone", "GOT IT", green, exit}}, 0, true},
        {"goTutorialPageSuperSwap", top, powerupAt, powerupSize, "NEW: SUPER SWAP",
         "Tap the super swap, then a piece: it and all its neighbours hop home.",
         {{"buttonTutorialSuperSwapDone", "GOT IT", green, exit}}, 0, true},
    };
    panel->characters.assign(PuzzleTutorialPanel::kSummaryCharacters, nullptr);
    for (size_t i = 0; i < pages.size(); ++i) {
        Card card = BuildCard(scene, root, art, panel, pages[i]);
        panel->panels.push_back(card.page);
        panel->characters[i] = card.mascot;
    }
    panel->buttonTutorialStart = scene.FindIncludingInactive("buttonTutorialStart")->GetComponent<eng::Button>();

    // One summary per mode, by ModeIndex; the Swap one ends with the powerups.
    const eng::Vec2 summarySize{940, 760};
    const std::vector<CardDesc> summaries = {
        {"goTutorialSummarySwap", middle, {0, 0}, {940, 840}, "SWAP",
         "Tap two pieces to swap them. A piece in its home locks in place. Finish the picture to win!",
         {{"buttonSummarySwapClose", "GOT IT", green, close}}, 130},
        {"goTutorialSummaryFlip", middle, {0, 0}, summarySize, "FLIP",
         "Some pieces are face down. Double-tap a piece to flip it over, and swap pieces to bring them home.",
         {{"buttonSummaryFlipClose", "GOT IT", green, close}}},
        {"goTutorialSummaryRotate", middle, {0, 0}, summarySize, "ROTATE",
         "Some pieces are turned. Double-tap a piece to turn it upright, and swap pieces to bring them home.",
         {{"buttonSummaryRotateClose", "GOT IT", green, close}}},
    };
    for (const CardDesc& d : summaries) {
        Card card = BuildCard(scene, root, art, panel, d);
        panel->summaries.push_back(card.page);
        panel->characters.push_back(card.mascot);
        if (card.footer) {
            card.footer->name = "powerupPanel";
            panel->powerupPanel = card.footer;
            PanelLabel(scene, "powerupPanelLabel", card.footer,
                       "Need a hand? The hint, swap and super swap buttons up top can help.", 44, kAmber, "Body");
        }
    }

    // Drawn over every page; its tip is the top middle of the picture.
    eng::Image* pointer = widgets::Picture(scene, "goPointer", root, {0, 0}, {0, 0}, {160, 160}, art.Sprite("ui/pointer.png"));
    panel->goPointer = pointer->gameObject().GetComponent<eng::RectTransform>();
    panel->goPointer->pivot = {0.5f, 1};
    pointer->gameObject().SetActive(false);

    root->SetActive(false);
    logic.goTutorialPanel = panel;
}
