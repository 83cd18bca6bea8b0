#include "store/Analytics.h"

#include "platform/Ads.h"
#include "engine/Debug.h"
#include "platform/Web.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

void Analytics::LogCustomEvent(const std::string& eventName, int /*value*/) {
    if (context_.ads) context_.ads->LogEvent(eventName, {});
}

std::string Analytics::ConvertIntToPaddedString(int count, int countPadZeros) {
    std::string digits = std::to_string(count);
    if (static_cast<int>(digits.size()) < countPadZeros)
        digits.insert(0, static_cast<size_t>(countPadZeros) - digits.size(), '0');
    return digits;
}

std::string Analytics::ProgressionEventName(int levelIndex) {
    return "progression_" + ConvertIntToPaddedString(levelIndex / 20, 2) + "_" + ConvertIntToPaddedString(levelIndex, 3);
}

void Analytics::LogProgression(const std::string&, int levelIndex, const std::string&, int) {
    LogCustomEvent(ProgressionEventName(levelIndex));
}

namespace {
LevelCompletionLogItem* LogItem(int levelIndex) {
    GamePersistence* p = GamePersistence::current.get();
    if (!p || levelIndex < 0 || levelIndex >= static_cast<int>(p->logLevelCompletion.size())) return nullptr;
    return &p->logLevelCompletion[static_cast<size_t>(levelIndex)];
}
// Whether a level log's list of per-mode flags has an entry for mode m.
bool HasMode(const std::vector<bool>& flags, int m) { return m >= 0 && m < static_cast<int>(flags.size()); }
}  // namespace

void Analytics::LogLevelStart(int levelIndex, int mastery) {
    LevelCompletionLogItem* item = LogItem(levelIndex);
    if (!item || !HasMode(item->masteriesStarted, mastery) || item->masteriesStarted[static_cast<size_t>(mastery)])
        return;
    item->masteriesStarted[static_cast<size_t>(mastery)] = true;
    SaveLoad::Save(*context_.prefs);
}

void Analytics::LogLevelEnd(int levelIndex, int mastery, int, int) {
    LevelCompletionLogItem* item = LogItem(levelIndex);
    if (!item || !HasMode(item->masteriesComplete, mastery) || item->masteriesComplete[static_cast<size_t>(mastery)])
        return;
    LogCustomEvent("level_end_" + std::to_string(levelIndex));
    item->masteriesComplete[static_cast<size_t>(mastery)] = true;
    SaveLoad::Save(*context_.prefs);
}

void Analytics::LogFunnelOnce(int logVarIndex, const std::string& eventName) {
    GamePersistence* p = GamePersistence::current.get();
    if (!p || logVarIndex < 0 || logVarIndex >= static_cast<int>(p->logVars.size())) return;
    if (p->logVars[static_cast<size_t>(logVarIndex)]) return;
    LogCustomEvent(eventName);
    p->logVars[static_cast<size_t>(logVarIndex)] = true;
    SaveLoad::Save(*context_.prefs);
}

// Hooks for coin sources and sinks and for purchases; no back end listens.
void Analytics::LogResource(const std::string&, const std::string&, const std::string&, int, const std::string&) {}
void Analytics::LogBusinessEvent(const std::string&, int, const std::string&, const std::string&, const std::string&,
                                 const std::string&, const std::string&) {}

void Analytics::LogError(const std::string& severity, const std::string& text) {
    eng::Debug::Log("LogError: " + severity + " : " + text);
}

std::string Analytics::PostbackUrl(const std::string& trackingEvent) const {
    if (context_.postbackRoot.empty()) return {};
    std::string root = context_.postbackRoot;
    while (!root.empty() && root.back() == '/') root.pop_back();
    std::string package = context_.packageName ? context_.packageName() : std::string();
    std::string adId = context_.advertisingId ? context_.advertisingId().value_or("") : std::string();
    // Values are percent-encoded: plain identifiers pass unchanged, and a
    // stray character cannot change the request.
    return root + kPostbackPath + "?network_id=" + kNetworkId + "&offer_id=" + eng::UrlEncode(package) +
           "&advertising_id=" + eng::UrlEncode(adId) + "&event=" + eng::UrlEncode(trackingEvent);
}

namespace {
// The request of a postback routine: stopped when the routine is abandoned
// before it finishes (its owner went away).
struct PostbackRequest {
    eng::WebRequestPtr request;
    ~PostbackRequest() {
        if (request && !request->isDone) request->Abort();
    }
};
}  // namespace

eng::Routine Analytics::SendEvent(std::string trackingEvent) {
    eng::Debug::Log("Send to InfluenceMobile: " + trackingEvent);
    std::string url = PostbackUrl(trackingEvent);
    if (url.empty() || !context_.web) {
        eng::Debug::Log("Postbacks are off (no postback root set); not sent: " + trackingEvent);
        co_return;
    }
    PostbackRequest pending{context_.web->Get(url, 1u << 20)};
    eng::WebRequestPtr request = pending.request;
    // A named awaiter holding a plain pointer: GCC mishandles the destruction
    // of non-trivial temporaries that live across a co_await.
    eng::WebRequest* inFlight = request.get();
    eng::WaitUntil finished{[inFlight] { return inFlight->isDone; }};
    co_await finished;
    if (!request->succeeded()) {
        std::string error = request->error.empty() ? "HTTP " + std::to_string(request->responseCode) : request->error;
        LogError("error", "Unable to Send Event[ " + trackingEvent + "]: " + error);
    } else {
        eng::Debug::Log("Event Send Complete: " + request->text());
    }
}
