/*
 * Builds two panels on one canvas, a coin store and a purchase result, and ties them to the game
 * core. BuildShopScreen makes the canvas, has BuildStorePanel and BuildResultPanel fill it, then
 * links the store to the result panel and hands both to the core. Button listeners hold their
 * panel's address, so a tap goes straight to that controller. Labels whose words are not known yet
 * are made empty and stored in controller fields. The panels also keep the core's address, so the
 * core must outlive them.
 */
#include "scene/ShopScreen.h"

#include <string>

#include "core/GameCore.h"
#include "scene/SceneArt.h"
#include "scene/Widgets.h"
#include "store/CoinPurchases.h"
#include "store/ShopPanels.h"

using namespace widgets;

namespace {

// Above every screen canvas (the puzzle's is 10), below the house SDK's cards.
constexpr int kShopCanvasOrder = 40;

// One product: the coin pile, its coins in gold above the word "COINS", and
// the price on the buy button.
void BuildProductRow(eng::Scene& scene, GameShopPanel& shop, eng::GameObject* box, size_t index, float y,
                     const SceneArt& art) {
    // Object names count from 1 while `index` counts from 0: index 0 makes "goProduct1".
    const std::string n = std::to_string(index + 1);
    const CoinProduct& product = CoinPurchases::Products()[index];
    eng::GameObject* row = Rect(scene, "goProduct" + n, box, {0.5f, 0.5f}, {0, y}, {840, 180});
    row->AddComponent<eng::Image>()->color = eng::Color::Hex(0xF3E2BF);
    Picture(scene, "goCoinStack" + n, row, {0, 0.5f}, {100, 0}, {150, 150}, art.Sprite("ui/coin_stack.png"));
    // The label starts empty and is kept for the panel to fill. `index` is not checked here, so
    // textCoins and textPurchase both need a slot for every product.
    shop.textCoins[index] =
        RowLabel(scene, "textCoins" + n, row, {0, 0.5f}, {380, 22}, {380, 96}, "", 72, kAmber, "Title");
    RowLabel(scene, "textCoinsUnit" + n, row, {0, 0.5f}, {380, -48}, {380, 50}, "COINS", 40);
    // The listener copies the product id into a string of its own, because it runs long after this
    // function has returned. `shop` is captured by reference and has to stay alive as long as the
    // button.
    eng::Button* buy = MakeButton(scene, {.name = "buttonPurchase" + n,
                                          .parent = row,
                                          .anchor = {1, 0.5f},
                                          .position = {-150, 0},
                                          .size = {260, 150},
                                          .face = art.Sprite("ui/button_green.png"),
                                          .onClick = [&shop, id = std::string(product.id)] { shop.PurchaseProduct(id); },
                                          .owner = &shop});
    // The button gets no caption; the price has its own row instead, 20 units in from either side
    // of the 260-wide face.
    eng::GameObject* priceRow = Rect(scene, "textPurchase" + n + "Row", &buy->gameObject(), {0.5f, 0.5f}, {0, 12},
                                     {220, 90});
    shop.textPurchase[index] = Label(scene, "textPurchase" + n, priceRow, "", 64);
    // Prices vary in length, so the text is fitted to the row instead of keeping a fixed 64.
    shop.textPurchase[index]->bestFit = true;
}

GameShopPanel* BuildStorePanel(eng::Scene& scene, GameCore& core, eng::GameObject* canvas, const SceneArt& art) {
    PanelParts parts;
    auto* shop = MakePanel<GameShopPanel>(scene, {.name = "goShop", .parent = canvas, .size = {960, 1640},
                                                  .title = "COIN STORE", .box = art.Sprite("ui/panel.png")},
                                          &parts);
    shop->core = &core;
    // Rows are 180 high and 200 apart, so five products sit at 520, 320, 120, -80 and -280. A
    // sixth would land at -480, on top of the video button. The cast matters: with a plain size_t,
    // 520 - 200 * 3 would wrap around to a huge number instead of giving -80.
    for (size_t i = 0; i < CoinPurchases::Products().size(); ++i)
        BuildProductRow(scene, *shop, parts.box, i, 520 - 200 * static_cast<float>(i), art);
    // This button is stored in the panel, unlike BACK below, so the controller can still reach it
    // after the build.
    shop->buttonWatchVideo = MakeButton(scene, {.name = "buttonWatchVideo",
                                                .parent = parts.box,
                                                .position = {0, -490},
                                                .size = {760, 160},
                                                .caption = "WATCH A VIDEO: +40,000",
                                                .face = art.Sprite("ui/button_purple.png"),
                                                .onClick = [shop] { shop->WatchVideo(); },
                                                .owner = shop,
                                                .fontSize = 50});
    MakeButton(scene, {.name = "buttonShopBack",
                       .parent = parts.box,
                       .position = {0, -680},
                       .size = {440, 150},
                       .caption = "BACK",
                       .face = art.Sprite("ui/button_orange.png"),
                       .onClick = [shop] { shop->ClickBackToGame(); },
                       .owner = shop,
                       .fontSize = 64});
    return shop;
}

// A sub-panel over the whole box: the result panel shows one of two.
eng::GameObject* ResultSubPanel(eng::Scene& scene, const std::string& name, eng::GameObject* box,
                                const std::string& heading) {
    eng::GameObject* panel = scene.CreateObject(name, box);
    // Filling the whole box keeps the sub-panel's centre on the box's centre, so positions inside
    // it read the same as positions in the box.
    panel->AddComponent<eng::RectTransform>()->Stretch();
    RowLabel(scene, name + "Title", panel, {0.5f, 0.5f}, {0, 470}, {800, 110}, heading, 80, kAmber, "Title");
    // Both sub-panels start switched off; neither shows until the matching field of the result
    // panel is used to switch one on.
    panel->SetActive(false);
    return panel;
}

PurchaseResultPanel* BuildResultPanel(eng::Scene& scene, GameCore& core, eng::GameObject* canvas, const SceneArt& art) {
    PanelParts parts;
    auto* result = MakePanel<PurchaseResultPanel>(
        scene, {.name = "goPurchaseResultPanel", .parent = canvas, .size = {920, 1200}, .box = art.Sprite("ui/panel.png")},
        &parts);
    result->core = &core;
    // The mascot hangs on the box, not on a sub-panel, so one picture serves both results. It
    // spans 110 to 390, just under the headings, which start at 415.
    result->characterImage = Picture(scene, "characterImage", parts.box, {0.5f, 0.5f}, {0, 250}, {280, 280},
                                     art.Sprite("mascot/frame0.png", 160));

    eng::GameObject* success = ResultSubPanel(scene, "successPanel", parts.box, "THANK YOU!");
    result->successPanel = success;
    result->goResultText = RowLabel(scene, "goResultText", success, {0.5f, 0.5f}, {0, -60}, {780, 240}, "", 60);
    MakeButton(scene, {.name = "buttonSuccessContinue",
                       .parent = success,
                       .position = {0, -400},
                       .size = {560, 180},
                       .caption = "CONTINUE",
                       .face = art.Sprite("ui/button_green.png"),
                       .onClick = [result] { result->ClickBackToGame(); },
                       .owner = result,
                       .fontSize = 68});

    // This side carries two buttons where success has one, so they are 160 high instead of 180.
    // The lower one ends at -540, inside the box's bottom edge at -600.
    eng::GameObject* fail = ResultSubPanel(scene, "failPanel", parts.box, "NO PURCHASE");
    result->failPanel = fail;
    result->textFailReason = RowLabel(scene, "textFailReason", fail, {0.5f, 0.5f}, {0, -20}, {780, 160}, "", 52);
    RowLabel(scene, "textFailNote", fail, {0.5f, 0.5f}, {0, -130}, {780, 70}, "Need help with a purchase? Write to us.",
             40);
    MakeButton(scene, {.name = "buttonEmailUs",
                       .parent = fail,
                       .position = {0, -290},
                       .size = {560, 160},
                       .caption = "EMAIL US",
                       .face = art.Sprite("ui/button_blue.png"),
                       .onClick = [result] { result->ClickEmailUs(); },
                       .owner = result,
                       .fontSize = 64});
    // Leaves through the same ClickBackToGame as the success button, so a change there affects
    // both results.
    MakeButton(scene, {.name = "buttonFailContinue",
                       .parent = fail,
                       .position = {0, -460},
                       .size = {560, 160},
                       .caption = "CONTINUE",
                       .face = art.Sprite("ui/button_green.png"),
                       .onClick = [result] { result->ClickBackToGame(); },
                       .owner = result,
                       .fontSize = 64});
    return result;
}

}  // namespace

void BuildShopScreen(eng::Scene& scene, GameCore& core, const SceneArt& art) {
    eng::GameObject* canvas = ScreenCanvas(scene, "goShopCanvas", kShopCanvasOrder, false);
    GameShopPanel* shop = BuildStorePanel(scene, core, canvas, art);
    // Built after the store on the same canvas, so it is drawn over the store panel.
    PurchaseResultPanel* result = BuildResultPanel(scene, core, canvas, art);
    // Can only be set once both panels exist, which is why neither builder does it.
    shop->goPurchaseResultPanel = result;
    core.goShopCanvas = canvas;
    core.goShop = &shop->gameObject();
    core.goPurchaseResultPanel = &result->gameObject();
    core.modelShop = shop;
}
