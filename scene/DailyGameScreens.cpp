/*
 * Builds the map's three daily games, the prize spinner, the word to guess and the hidden
 * character: their map buttons, their panels and the links between them. It runs in two steps:
 * BuildDailyGameButtons makes the two button components and returns them, and BuildDailyGamePanels
 * takes them, builds the panels and hands the features to the map model. Spinner and word have a
 * button and a panel that point at each other, while the character has a panel and a tap target on
 * the map. Objects are laid out and given their click handlers here; what a click does is up to
 * the component that the handler calls. Parts shown on demand start inactive, and the components
 * keep pointers to switch them on, move them or fill in their text.
 */
#include "scene/DailyGameScreens.h"

#include <string>

#include "core/GameCore.h"
#include "daily/FindTheCharacter.h"
#include "daily/GuessTheWordButton.h"
#include "daily/GuessTheWordPanel.h"
#include "daily/PrizeSpinnerButton.h"
#include "daily/PrizeSpinnerPanel.h"
#include "daily/TurningPicture.h"
#include "engine/Particles.h"
#include "engine/Physics.h"
#include "map/GameMapModel.h"
#include "play/GamePickAChest.h"
#include "scene/MapScreen.h"
#include "scene/SceneArt.h"
#include "scene/Widgets.h"

using namespace widgets;

namespace {

// The buttons' column at the map's right edge (canvas units from the bottom right corner).
constexpr float kColumnX = -125;
// Heights are of the middles, up from the canvas's bottom edge. The spinner spans 455 to 665 and
// the word button 810 to 990; at 125 units from the right edge, the spinner, 105 to each side,
// keeps a margin of 20.
constexpr float kSpinnerY = 560, kSpinnerSize = 210;
constexpr float kGuessY = 900, kGuessSize = 180;
// Sprite draw order of the spinner button's pictures, over the counters' icons (30, 31).
constexpr int kOrderWheel = 32, kOrderFrame = 33, kOrderArrow = 34, kOrderSparkles = 35;

// Shared by the strip behind the word button's label and the outline of the spinner's countdown.
const eng::Color kStripColor = eng::Color::Hex(0x2B1B10, 0.8f);

// A ring of gold and cream sparkles around a button or a chest, flying out
// when played (the pick-a-chest panel's burst).
ChestBurst* SparkleRing(eng::Scene& scene, const std::string& name, eng::GameObject* parent, eng::Vec2 position,
                        float radius, const SceneArt& art) {
    constexpr int kSparks = 12;
    eng::GameObject* go = Rect(scene, name, parent, {0.5f, 0.5f}, position, {10, 10});
    // The sparks are stacked on the holder's centre. The radius does not place them here; it is
    // passed to the burst below.
    for (int k = 0; k < kSparks; ++k) {
        eng::Image* spark = Picture(scene, name + "Spark", go, {0.5f, 0.5f}, {0, 0}, {70, 70},
                                    art.Sprite("ui/particle_sparkle.png"));
        // Even sparks are gold and odd ones cream, six of each.
        spark->color = k % 2 ? kCream : kGold;
    }
    auto* burst = go->AddComponent<ChestBurst>();
    burst->radius = radius;
    // The sparks are the holder's children, so this hides them all at once.
    go->SetActive(false);
    return burst;
}

// A sub-panel over the whole box, hidden until its panel shows it.
eng::GameObject* SubPanel(eng::Scene& scene, const std::string& name, eng::GameObject* box) {
    // Sub-panels of one box cover the same area, so two shown together would overlap, buttons
    // included. Stretching keeps their middle on the box's middle, so positions inside one are
    // measured just like those of things put straight on the box.
    eng::GameObject* panel = scene.CreateObject(name, box);
    panel->AddComponent<eng::RectTransform>()->Stretch();
    panel->SetActive(false);
    return panel;
}

// A RowLabel anchored at its parent's middle, with the panels' usual font and ink as defaults.
// Font comes before colour here, so a line that wants its own colour has to name its font too.
eng::Text* Line(eng::Scene& scene, const std::string& name, eng::GameObject* parent, eng::Vec2 position, eng::Vec2 size,
                const std::string& text, int fontSize, const char* font = "Body", eng::Color color = kPanelInk) {
    return RowLabel(scene, name, parent, {0.5f, 0.5f}, position, size, text, fontSize, color, font);
}

// --- the buttons on the map ------------------------------------------------------------

PrizeSpinnerButton* BuildSpinnerButton(eng::Scene& scene, GameCore& core, GameMapModel& map, const SceneArt& art) {
    eng::GameObject* canvas = core.goMapCanvas;
    // The component sits on the canvas and not on the button it drives, so switching the button
    // off does not switch the component off with it.
    auto* spinner = canvas->AddComponent<PrizeSpinnerButton>();
    spinner->model = &map;

    // The pictures are sprites over the button's place, so that the wheel can turn and turn grey.
    eng::GameObject* pictures = scene.CreateObject("spinnerPictures", map.goCounterIcons);
    // One parent for wheel, frame and arrow, so that a single switch shows or hides the three
    // sprites, which are not children of the canvas button.
    spinner->spinnerPictures = pictures;
    // An empty rect, there to be measured: the sprites are placed from it. It repeats the anchor,
    // position and size of the tap button below, and the two have to change together or the taps
    // will miss the picture.
    eng::GameObject* slot = Rect(scene, "spinnerSlot", canvas, {1, 0}, {kColumnX, kSpinnerY}, {kSpinnerSize, kSpinnerSize});
    const auto& slotRect = *slot->GetComponent<eng::RectTransform>();
    const eng::Camera& camera = *core.cameraMenu;
    // Makes a sprite and then sets it over the slot as the menu camera sees it. It captures by
    // reference, locals included, so it must not outlive this function.
    auto picture = [&](const char* name, const char* path, int order) {
        eng::SpriteRenderer* sr = MapSpritePart(scene, name, pictures, art.Sprite(path), {}, 1, order);
        PlaceOverRect(sr->gameObject(), slotRect, camera);
        return sr;
    };
    // Wheel and frame lie on the same spot, so their sorting orders alone, 32 and 33, decide that
    // the frame covers the wheel.
    spinner->spinnerWheel = picture("spinnerWheel", "ui/spinner_wheel.png", kOrderWheel);
    spinner->spinnerFrame = picture("spinnerFrame", "ui/spinner_frame.png", kOrderFrame);
    // The arrow has a slot of its own, since it sits at the wheel's top and not over it all: 560 +
    // 105 - 8 = 657, its middle 8 units below the wheel's upper edge at 665, so that its lower
    // half reaches over the wheel.
    eng::GameObject* arrowSlot =
        Rect(scene, "spinnerArrowSlot", canvas, {1, 0}, {kColumnX, kSpinnerY + kSpinnerSize * 0.5f - 8}, {60, 75});
    spinner->spinnerArrow = MapSpritePart(scene, "spinnerArrow", pictures, art.Sprite("ui/spinner_arrow.png"), {}, 1, kOrderArrow);
    PlaceOverRect(spinner->spinnerArrow->gameObject(), *arrowSlot->GetComponent<eng::RectTransform>(), camera);
    pictures->SetActive(false);

    // A clear button over the pictures takes the taps; the countdown sits under the wheel.
    spinner->spinnerButton = MakeButton(scene, {.name = "spinnerButton",
                                                .parent = canvas,
                                                .anchor = {1, 0},
                                                .position = {kColumnX, kSpinnerY},
                                                .size = {kSpinnerSize, kSpinnerSize},
                                                .onClick = [spinner] { spinner->ClickSpinner(); },
                                                .owner = spinner});
    // Has to follow MakeButton, whose Image it changes. The button was given no face, and without
    // this its blank image would cover the pictures.
    spinner->spinnerButton->gameObject().GetComponent<eng::Image>()->color = eng::Color::Clear();
    // The countdown under the wheel, outlined so that it reads over the map; beside the
    // button rather than on it, so that the grey of a button that cannot be pressed leaves it clear.
    eng::GameObject* countdown = Rect(scene, "spinnerTextRow", canvas, {1, 0},
                                      {kColumnX, kSpinnerY - kSpinnerSize * 0.5f - 28}, {200, 70});
    // The row's middle is at 560 - 105 - 28 = 427, which is 28 units below the wheel's lower edge.
    spinner->spinnerText = Label(scene, "spinnerText", countdown, "30:00", 54, kCream);
    spinner->spinnerText->outlineColor = kStripColor;
    // The label is switched off and its row left on: the component holds the label, and switching
    // that alone brings the countdown back.
    spinner->spinnerText->gameObject().SetActive(false);
    // Pictures, countdown and button are not each other's children, so each needs its own switch,
    // here and whenever the spinner is shown or hidden.
    spinner->spinnerButton->gameObject().SetActive(false);
    return spinner;
}

// Unlike the spinner, this button carries its own picture as its face, with the strip and label as
// its children, so they move and hide with it. The sparkles are the exception: they hang under the
// counters' icons and are played and stopped apart from the button.
GuessTheWordButton* BuildGuessButton(eng::Scene& scene, GameCore& core, GameMapModel& map, const SceneArt& art) {
    eng::GameObject* canvas = core.goMapCanvas;
    auto* guess = canvas->AddComponent<GuessTheWordButton>();
    guess->model = &map;
    guess->guessButton = MakeButton(scene, {.name = "guessButton",
                                            .parent = canvas,
                                            .anchor = {1, 0},
                                            .position = {kColumnX, kGuessY},
                                            .size = {kGuessSize, kGuessSize},
                                            .face = art.Sprite("ui/letter_tile.png"),
                                            .onClick = [guess] { guess->ClickGuessTheWord(); },
                                            .owner = guess});
    // Anchored to the button's lower edge, the strip reaches from 12 units above it to 48 below,
    // and is 10 wider than the button on either side.
    eng::GameObject* strip = Rect(scene, "guessButtonStrip", &guess->guessButton->gameObject(), {0.5f, 0}, {0, -18},
                                  {200, 60});
    strip->AddComponent<eng::Image>()->color = kStripColor;
    Label(scene, "guessButtonLabel", strip, "WORD", 42, kCream)->bestFit = true;
    guess->guessButton->gameObject().SetActive(false);

    // Sparkles around the button while every letter is in.
    eng::GameObject* sparkles = scene.CreateObject("guessParticles", map.goCounterIcons);
    // The sparkles are in the world and the button is on the canvas, so their place is worked out
    // once, here, from the button's rect. Moving the button later would not take them along.
    PlaceOverRect(*sparkles, *guess->guessButton->gameObject().GetComponent<eng::RectTransform>(), *core.cameraMenu);
    guess->guessParticles = sparkles->AddComponent<eng::ParticleSystem>();
    guess->guessParticles->texture = art.Texture("ui/particle_sparkle.png");
    guess->guessParticles->sortingOrder = kOrderSparkles;
    // About 22 sparkles a second living some 1.1 seconds make around 24 at a time, well below the
    // limit of 60. They shrink and fade to nothing as they age. The area they start from is 180 /
    // 100 * 1.5 = 2.7 on each side, so it grows with the button. With playOnAwake off, they wait
    // to be played.
    guess->guessParticles->desc = {.duration = 2,
                                   .startLifetime = 1.1f,
                                   .lifetimeVariance = 0.3f,
                                   .startSpeed = 0.25f,
                                   .startSize = 0.6f,
                                   .endSize = 0.15f,
                                   .startColor = eng::Color::Hex(0xFFF1A8),
                                   .endColor = eng::Color::Hex(0xF2C14E, 0),
                                   .emissionRate = 22,
                                   .maxParticles = 60,
                                   .shapeSize = {kGuessSize / 100 * 1.5f, kGuessSize / 100 * 1.5f, 0},
                                   .spreadDegrees = 360,
                                   .additive = true,
                                   .playOnAwake = false};
    return guess;
}

// --- the panels ----------------------------------------------------------------------

GamePrizeSpinnerPanel* BuildSpinnerPanel(eng::Scene& scene, GameCore& core, GameMapModel& map, PrizeSpinnerButton& spinner,
                                         const SceneArt& art) {
    // MakePanel fills this in, and its box is the parent for the panel's own content.
    PanelParts parts;
    auto* panel = MakePanel<GamePrizeSpinnerPanel>(scene, {.name = "goSpinnerPanel", .parent = core.goMapCanvas,
                                                           .size = {960, 1640}, .title = "PRIZE SPINNER",
                                                           .box = art.Sprite("ui/panel.png")},
                                                   &parts);
    panel->model = &map;
    panel->spinner = &spinner;
    // Button and panel point at each other. That is why the button is built first and passed in by
    // reference.
    spinner.goSpinnerPanel = panel;

    // Holds the wheel, the three buttons and the prize's card, so the card can be seen only while
    // this sub-panel is on.
    eng::GameObject* wheelPanel = SubPanel(scene, "panelSpinner", parts.box);
    panel->panelSpinner = wheelPanel;
    // With its middle at 190 and a radius of 360, the wheel spans 550 down to -170 from the box's
    // middle. The spin button starts at -205, just below it; a bigger or lower wheel would run
    // into the button.
    constexpr eng::Vec2 kWheelAt{0, 190};
    constexpr float kWheel = 720;
    eng::Image* wheel = Picture(scene, "goColorWheel", wheelPanel, {0.5f, 0.5f}, kWheelAt, {kWheel, kWheel},
                                art.Sprite("ui/spinner_wheel.png"));
    // The turning component gets the picture as a texture, beside the sprite that the Image
    // already has. Both name the same file and have to be changed together.
    panel->goColorWheel = wheel->gameObject().AddComponent<TurningPicture>();
    panel->goColorWheel->source = art.Texture("ui/spinner_wheel.png");
    // A sibling of the wheel and not its child, so that it does not turn along. Same centre and
    // size, to stay fitted around it.
    panel->goFrame = &Picture(scene, "goFrame", wheelPanel, {0.5f, 0.5f}, kWheelAt, {kWheel, kWheel},
                              art.Sprite("ui/spinner_frame.png"))
                          ->gameObject();
    // The pointer at the top, its tip over the segments.
    panel->goPointer = &Picture(scene, "goSpinnerPointer", wheelPanel, {0.5f, 0.5f}, {0, kWheelAt.y + kWheel * 0.5f - 40},
                                {104, 130}, art.Sprite("ui/spinner_arrow.png"))
                            ->gameObject();

    // Centred on the spin button below. The radius of 300 is more than half the button's width,
    // 240, so the ring opens out past its sides.
    panel->goSpinButtonParticles = SparkleRing(scene, "goSpinButtonParticles", wheelPanel, {0, -300}, 300, art);
    panel->goSpinButton = MakeButton(scene, {.name = "goSpinButton",
                                             .parent = wheelPanel,
                                             .position = {0, -300},
                                             .size = {480, 190},
                                             .caption = "SPIN!",
                                             .face = art.Sprite("ui/button_green.png"),
                                             .onClick = [panel] { panel->ClickSpin(); },
                                             .owner = panel,
                                             .fontSize = 84});
    // Spin again and back share one row below the card: the card ends at -510 and the row begins
    // at -550. Their inner edges, at 5 and 55, leave 50 units between them.
    panel->goSpinAgainButton = MakeButton(scene, {.name = "goSpinAgainButton",
                                                  .parent = wheelPanel,
                                                  .position = {-215, -640},
                                                  .size = {440, 180},
                                                  .caption = "VIDEO SPIN",
                                                  .face = art.Sprite("ui/button_blue.png"),
                                                  .onClick = [panel] { panel->SpinAgain(); },
                                                  .owner = panel,
                                                  .fontSize = 56});
    panel->goBackButton = MakeButton(scene, {.name = "goBackButton",
                                             .parent = wheelPanel,
                                             .position = {235, -640},
                                             .size = {360, 180},
                                             .caption = "BACK",
                                             .face = art.Sprite("ui/button_orange.png"),
                                             .onClick = [panel] { panel->ClickBackToGame(); },
                                             .owner = panel,
                                             .fontSize = 60});

    // The prize's card, where the spin button was.
    eng::GameObject* card = Rect(scene, "panelSpinnerReward", wheelPanel, {0.5f, 0.5f}, {0, -345}, {800, 330});
    // Lets the card fade as one, with everything on it. It is in place before the fader is added
    // to the same object.
    card->AddComponent<eng::CanvasGroup>();
    auto* cardImage = card->AddComponent<eng::Image>();
    // The art can come back empty; the card then gets a plain cream background in place of the
    // sliced picture.
    if (eng::SpritePtr face = art.Sprite("ui/panel.png")) {
        // The border is set on a copy. The sprite from the art may be shared, as the panel's box
        // asks for the same file, and a border set on the original would show up there too.
        auto sliced = std::make_shared<eng::Sprite>(*face);
        sliced->border = {100, 100, 100, 100};
        cardImage->sprite = sliced;
        // Sliced drawing keeps the corners' shape and stretches the parts between them, so that
        // the panel's picture does not look squashed on a card of 800 by 330.
        cardImage->type = eng::Image::Type::Sliced;
    } else {
        cardImage->color = eng::Color::Hex(0xFFF3DC);
    }
    panel->panelReward = card->AddComponent<BasicCanvasFader>();
    panel->textRewardTitle = Line(scene, "textRewardTitle", card, {0, 100}, {560, 66}, "YOU WON", 54, "Title", kAmber);
    // The prize's picture over its amount.
    eng::GameObject* group = Rect(scene, "spinnerRewardGroup", card, {0.5f, 0.5f}, {0, -40}, {720, 200});
    panel->rewardGroup = group;
    // Indexed like the panel's rewardImages: picture k belongs to reward image k, so the order
    // matters. Entry 0 has no picture. The table has six entries, and rewardImages must not be
    // longer, or the loop below would read past its end.
    static const char* const kPictures[] = {nullptr, "ui/coin.png", "ui/letter_tile.png", "ui/powerup_swap.png",
                                            "ui/powerup_superswap.png", "ui/powerup_all.png"};
    // Starts at 1 because entry 0 has no picture, which leaves rewardImages[0] as it was. The
    // icons all lie on the same spot and start hidden, so that the panel can show the one that was
    // won.
    for (size_t k = 1; k < panel->rewardImages.size(); ++k) {
        eng::Image* icon = Picture(scene, "spinnerRewardImage" + std::to_string(k), group, {0.5f, 0.5f}, {0, 42}, {116, 116},
                                   art.Sprite(kPictures[k]));
        icon->gameObject().SetActive(false);
        panel->rewardImages[k] = &icon->gameObject();
    }
    panel->textReward = Line(scene, "textSpinnerReward", group, {0, -62}, {640, 76}, "", 64, "Title");
    // Nothing keeps a pointer to this button, as it shows and hides with its card. Its middle is
    // 60 units in from the card's top right corner, which leaves a margin of 12 around its 96.
    MakeButton(scene, {.name = "buttonRewardClose",
                       .parent = card,
                       .anchor = {1, 1},
                       .position = {-60, -60},
                       .size = {96, 96},
                       .face = art.Sprite("ui/close.png"),
                       .onClick = [panel] { panel->ClickClosePanel(); },
                       .owner = panel});
    card->SetActive(false);
    return panel;
}

// Theme, chest and word sit straight on the box and stay while the lower half changes. That half
// has four sub-panels on the same spot, for waiting, answering, a wrong answer and the reward, all
// hidden at first; the panel is handed each one so that it can show the one it needs.
GameGuessTheWord* BuildGuessPanel(eng::Scene& scene, GameCore& core, GameMapModel& map, GuessTheWordButton& button,
                                  const SceneArt& art) {
    PanelParts parts;
    auto* panel = MakePanel<GameGuessTheWord>(scene, {.name = "goGuessPanel", .parent = core.goMapCanvas,
                                                      .size = {960, 1640}, .title = "GUESS THE WORD",
                                                      .box = art.Sprite("ui/panel.png")},
                                              &parts);
    eng::GameObject* box = parts.box;
    panel->model = &map;
    panel->button = &button;
    // The button's way to its panel; until this is set, the button has nothing to open.
    button.goGuessPanel = panel;

    panel->textTheme = Line(scene, "textTheme", box, {0, 590}, {820, 80}, "", 54, "Title", kAmber);
    // The chest on its turning rays.
    constexpr eng::Vec2 kChestAt{0, 290};
    eng::Image* rays = Picture(scene, "goRays", box, {0.5f, 0.5f}, kChestAt, {620, 620}, art.Sprite("ui/rays.png"));
    panel->goRays = rays->gameObject().AddComponent<TurningPicture>();
    panel->goRays->source = art.Texture("ui/rays.png");
    // The radius of 260 lies between the chest's half width, 170, and that of the rays, 310, so
    // the sparkles come out from behind the chest and stay over the rays.
    panel->particlesPop = SparkleRing(scene, "particlesPop", box, kChestAt, 260, art);
    eng::GameObject* chest = Rect(scene, "goChest", box, {0.5f, 0.5f}, kChestAt, {340, 340});
    // A clear image gives the chest an area of its own for taps, whichever of its two pictures is
    // showing.
    chest->AddComponent<eng::Image>()->color = eng::Color::Clear();
    // Fades the closed and the open picture together, as both are the chest's children.
    chest->AddComponent<eng::CanvasGroup>();
    panel->goChest = chest->AddComponent<eng::Button>();
    // The claim button below calls the same method, so a tap on the chest and a tap on the button
    // do the same thing.
    panel->goChest->AddListener(panel, [panel] { panel->ClickOpenChest(); });
    // Closed and open chest have the same place and size, so that switching from one to the other
    // looks like the lid opening. Neither is hidden here; the choice is the panel's.
    panel->chestClosed = &Picture(scene, "chestClosed", chest, {0.5f, 0.5f}, {}, {340, 340}, art.Sprite("ui/chest_closed.png"))
                              ->gameObject();
    panel->chestOpen =
        &Picture(scene, "chestOpen", chest, {0.5f, 0.5f}, {}, {340, 340}, art.Sprite("ui/chest_open.png"))->gameObject();
    panel->textWord = Line(scene, "textWord", box, {0, 0}, {860, 150}, "", 96, "Title");
    // Keeps the word on one line, however long it is.
    panel->textWord->wrap = false;

    // Letters still to win: the caption, the video offer or the claim, and the way back.
    eng::GameObject* waiting = SubPanel(scene, "panelWaiting", box);
    panel->panelWaiting = waiting;
    panel->textGuess = Line(scene, "textGuess", waiting, {0, -150}, {820, 110}, "", 52);
    // The video offer and the claim button below have the same place and size. They are
    // alternatives, so the panel has to hide one when it shows the other.
    panel->buttonGuessIt = MakeButton(scene, {.name = "buttonGuessIt",
                                              .parent = waiting,
                                              .position = {0, -340},
                                              .size = {600, 190},
                                              .caption = "WATCH & GUESS",
                                              .face = art.Sprite("ui/button_blue.png"),
                                              .onClick = [panel] { panel->ClickGuessItVideo(); },
                                              .owner = panel,
                                              .fontSize = 60});
    panel->buttonClaim = MakeButton(scene, {.name = "buttonClaim",
                                            .parent = waiting,
                                            .position = {0, -340},
                                            .size = {600, 190},
                                            .caption = "CLAIM",
                                            .face = art.Sprite("ui/button_green.png"),
                                            .onClick = [panel] { panel->ClickOpenChest(); },
                                            .owner = panel,
                                            .fontSize = 76});
    // The argument separates leaving from collecting: the back buttons pass false, and the
    // reward's collect button passes true.
    panel->buttonBack = MakeButton(scene, {.name = "buttonBack",
                                           .parent = waiting,
                                           .position = {0, -580},
                                           .size = {380, 160},
                                           .caption = "BACK",
                                           .face = art.Sprite("ui/button_orange.png"),
                                           .onClick = [panel] { panel->ClickBackToGame(false); },
                                           .owner = panel,
                                           .fontSize = 60});

    // The typed answer.
    eng::GameObject* answer = SubPanel(scene, "panelAnswer", box);
    panel->panelAnswer = answer;
    Line(scene, "textAnswerPrompt", answer, {0, -150}, {820, 90}, "Tap the box and type the word:", 50);
    eng::GameObject* field = Rect(scene, "textAnswer", answer, {0.5f, 0.5f}, {0, -290}, {780, 140});
    field->AddComponent<eng::Image>()->color = eng::Color::Hex(0xFFFDF6);
    eng::GameObject* fieldEdge = Rect(scene, "textAnswerEdge", field, {0.5f, 0}, {0, 0}, {780, 8});
    auto* edge = fieldEdge->AddComponent<eng::Image>();
    edge->color = kAmber;
    // The line lies over the field's lower edge; without this it would catch taps meant for the
    // field.
    edge->raycastTarget = false;
    eng::Text* typed = Label(scene, "textAnswerText", field, "", 80, kPanelInk, "Title");
    typed->outlineColor = eng::Color::Clear();
    // With wrapping off, a long answer shrinks to stay on one line inside the box.
    typed->bestFit = true;
    typed->wrap = false;
    panel->textAnswer = field->AddComponent<eng::InputField>();
    // The field writes what is typed into this label, which is why the label is made first.
    panel->textAnswer->textComponent = &typed->gameObject();
    // Also the limit for the words themselves: an answer of more than 24 characters could not be
    // typed in full.
    panel->textAnswer->characterLimit = 24;
    // Submitting from the keyboard does the same as the check button. The text that comes with the
    // event is ignored, since GuessIt takes no argument.
    panel->textAnswer->onSubmit.Add(panel, [panel](const std::string&) { panel->GuessIt(); });
    MakeButton(scene, {.name = "buttonCheckAnswer",
                       .parent = answer,
                       .position = {0, -480},
                       .size = {500, 180},
                       .caption = "CHECK",
                       .face = art.Sprite("ui/button_green.png"),
                       .onClick = [panel] { panel->GuessIt(); },
                       .owner = panel,
                       .fontSize = 72});
    // A player who does not know the word yet can leave without an answer.
    MakeButton(scene, {.name = "buttonAnswerBack",
                       .parent = answer,
                       .position = {0, -670},
                       .size = {340, 140},
                       .caption = "BACK",
                       .face = art.Sprite("ui/button_orange.png"),
                       .onClick = [panel] { panel->ClickBackToGame(false); },
                       .owner = panel,
                       .fontSize = 56});

    // A wrong answer, and the way back to the word.
    eng::GameObject* incorrect = SubPanel(scene, "panelIncorrect", box);
    panel->panelIncorrect = incorrect;
    Line(scene, "textIncorrect", incorrect, {0, -160}, {820, 100}, "Sorry, that is not the word!", 60, "Title",
         eng::Color::Hex(0xC0392B));
    Line(scene, "textIncorrectHint", incorrect, {0, -270}, {820, 90}, "Win more letters, or guess again with a video.", 46);
    // Goes to ClickTryAgain and not to ClickBackToGame, so a wrong answer does not by itself leave
    // the game.
    MakeButton(scene, {.name = "buttonTryAgain",
                       .parent = incorrect,
                       .position = {0, -470},
                       .size = {440, 170},
                       .caption = "OK",
                       .face = art.Sprite("ui/button_green.png"),
                       .onClick = [panel] { panel->ClickTryAgain(); },
                       .owner = panel,
                       .fontSize = 72});

    // The reward.
    eng::GameObject* reward = SubPanel(scene, "panelGuessReward", box);
    panel->panelReward = reward;
    Line(scene, "textRewardHeading", reward, {0, -150}, {820, 90}, "YOU WON", 66, "Title", kAmber);
    eng::GameObject* group = Rect(scene, "guessRewardGroup", reward, {0.5f, 0.5f}, {0, -290}, {760, 150});
    panel->rewardGroup = group;
    // The reward here has a fixed coin picture, with no choice of icons as on the spinner. Coin
    // and amount sit side by side: the coin ends at -135 and the text's box begins at -130.
    Picture(scene, "rewardCoin", group, {0.5f, 0.5f}, {-200, 0}, {130, 130}, art.Sprite("ui/coin.png"));
    panel->textReward = Line(scene, "textGuessReward", group, {60, 0}, {380, 130}, "", 96, "Title");
    panel->buttonFinalBack = MakeButton(scene, {.name = "buttonFinalBack",
                                                .parent = reward,
                                                .position = {0, -520},
                                                .size = {520, 180},
                                                .caption = "COLLECT",
                                                .face = art.Sprite("ui/button_green.png"),
                                                .onClick = [panel] { panel->ClickBackToGame(true); },
                                                .owner = panel,
                                                .fontSize = 70});
    return panel;
}

// A single page with no sub-panels and no button on the canvas: the way in is the map's own
// character, which is made tappable at the end. The map must therefore have its clickableCharacter
// before this runs, as the pointer is used without a check.
GameFindTheCharacter* BuildFindCharacterPanel(eng::Scene& scene, GameCore& core, GameMapModel& map, const SceneArt& art) {
    PanelParts parts;
    auto* panel = MakePanel<GameFindTheCharacter>(scene, {.name = "goFindCharacterPanel", .parent = core.goMapCanvas,
                                                          .size = {920, 1240}, .title = "YOU FOUND ME!",
                                                          .box = art.Sprite("ui/panel.png")},
                                                  &parts);
    panel->model = &map;
    panel->characterImage = Picture(scene, "characterImage", parts.box, {0.5f, 0.5f}, {0, 230}, {340, 340},
                                    art.Sprite("mascot/frame0.png", 160));
    Line(scene, "textFoundCaption", parts.box, {0, -40}, {780, 150}, "I hide on every map. Here is a reward for finding me!",
         50);
    eng::GameObject* group = Rect(scene, "foundRewardGroup", parts.box, {0.5f, 0.5f}, {0, -220}, {700, 150});
    panel->rewardGroup = group;
    // One picture, at index 0, while the spinner's panel starts its pictures at index 1.
    panel->rewardImages = {&Picture(scene, "foundRewardImage0", group, {0.5f, 0.5f}, {-200, 0}, {130, 130},
                                    art.Sprite("ui/coin.png"))
                                ->gameObject()};
    panel->textReward = Line(scene, "textFoundReward", group, {60, 0}, {380, 130}, "", 96, "Title");
    MakeButton(scene, {.name = "buttonFoundCollect",
                       .parent = parts.box,
                       .position = {0, -440},
                       .size = {520, 180},
                       .caption = "COLLECT",
                       .face = art.Sprite("ui/button_green.png"),
                       .onClick = [panel] { panel->ClickBackToGame(); },
                       .owner = panel,
                       .fontSize = 70});

    // The map's character: marked, and the taps' target.
    eng::GameObject* character = map.clickableCharacter;
    character->AddComponent<FindableCharacter>()->model = &map;
    // The character is an object in the world and not on the canvas, so it needs a collider for
    // taps to hit. The size is in the character's own units, not the canvas's.
    character->AddComponent<eng::BoxCollider2D>()->size = {1.1f, 1.3f};
    return panel;
}

}  // namespace

// The first of the two steps. The results have to be kept and passed to BuildDailyGamePanels,
// which links each button to its panel. The list is built from left to right, so the spinner comes
// before the word.
DailyGameButtons BuildDailyGameButtons(eng::Scene& scene, GameCore& core, GameMapModel& map, const SceneArt& art) {
    return {BuildSpinnerButton(scene, core, map, art), BuildGuessButton(scene, core, map, art)};
}

// Both buttons must be set, since they are dereferenced without a check. Call it once per map:
// each call would build another set of panels and add the features again.
void BuildDailyGamePanels(eng::Scene& scene, GameCore& core, GameMapModel& map, const DailyGameButtons& buttons,
                          const SceneArt& art) {
    BuildSpinnerPanel(scene, core, map, *buttons.spinner, art);
    BuildGuessPanel(scene, core, map, *buttons.guess, art);
    GameFindTheCharacter* found = BuildFindCharacterPanel(scene, core, map, art);
    // Features are added after the panels are built, so the map does not get a button whose panel
    // is still unset. Spinner and word are represented by their button components, while the
    // character, which has none, is represented by its panel.
    map.AddFeature(buttons.spinner);
    map.AddFeature(buttons.guess);
    map.AddFeature(found);
}
