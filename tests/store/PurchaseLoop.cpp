// The real purchase stack in a process of its own, for the kill test: the
// preferences file, the house SDK's sandbox store with its file, the
// purchase flow and the save writer, on the headless engine. It starts as
// the game does, settling what an earlier run left, and then:
//   purchase_loop buy DIR PRODUCT     buys PRODUCT again and again, one after
//                                     another (at most kMaxPurchases times, so
//                                     the coins stay within an int), until it
//                                     is killed; it writes one line of 1 KiB
//                                     before each frame, so that a reader
//                                     with a small pipe holds it to its pace
//   purchase_loop settle DIR          settles and exits once nothing is left
//                                     between buy and credit (status 0; 1 if
//                                     it could not within its frames)

#include <cstdio>
#include <memory>
#include <string>

#include "desktop/FilePreferences.h"
#include "desktop/HouseAds.h"
#include "engine/Engine.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"
#include "store/CoinPurchases.h"

constexpr int kMaxPurchases = 50;

int main(int argc, char** argv) {
    if (argc < 3 || (std::string(argv[1]) == "buy" && argc < 4)) {
        std::fprintf(stderr, "usage: purchase_loop buy DIR PRODUCT | settle DIR\n");
        return 2;
    }
    const std::string mode = argv[1];
    const std::filesystem::path dir = argv[2];
    eng::Backends b;
    auto prefs = std::make_unique<eng::FilePreferences>(dir, "Glimmerdell");
    auto ads = std::make_unique<eng::HouseAds>(dir);
    ads->purchaseMode = eng::HouseAds::PurchaseMode::Approve;
    std::vector<eng::StoreProduct> listing;
    for (const CoinProduct& p : CoinPurchases::Products()) listing.push_back({std::string(p.id), "", std::string(p.price)});
    ads->SetProducts(listing);
    eng::HouseAds* store = ads.get();
    b.prefs = std::move(prefs);
    b.ads = std::move(ads);
    eng::Engine engine(eng::EngineDesc{.dataDir = dir, .randomSeed = 1}, std::move(b));
    SaveLoad::Load(engine.prefs(), 1);

    bool underWay = false;
    CoinPurchases::Events events;
    events.credited = [&underWay](const CoinProduct&, const std::string&, bool atStartUp) {
        if (!atStartUp) underWay = false;
    };
    events.failed = [&underWay](const std::string& reason) {
        std::fprintf(stderr, "purchase_loop: %s\n", reason.c_str());
        underWay = false;
    };
    CoinPurchases purchases(*store, engine.prefs(), std::move(events));
    purchases.Reconcile();

    if (mode == "buy") {
        int bought = 0;
        for (long frame = 0;; ++frame) {
            if (!underWay && bought < kMaxPurchases) {
                underWay = true;
                ++bought;
                purchases.Buy(argv[3]);
            }
            std::printf("%-1023ld\n", frame);
            std::fflush(stdout);
            engine.Step(1.0f / 60);
        }
    }
    for (int frame = 0; frame < 60; ++frame) {
        if (GamePersistence::current->purchasesInFlight.empty() && store->UnconsumedPurchases().empty()) {
            engine.prefs().FlushSync();
            return 0;
        }
        engine.Step(1.0f / 60);
    }
    return 1;
}
