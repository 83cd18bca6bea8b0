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

// One place counted for as long as a postback is in flight.
struct InFlight {
    int* count;
    explicit InFlight(int& c) : count(&c) { ++*count; }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
    ~InFlight() { Release(); }
    void Release() {
        if (count) --*count;
        count = nullptr;
    }
};

// A ticket in the waiting line, taken out when its routine goes (served or abandoned).
struct InLine {
    std::deque<uint64_t>* line;
    uint64_t ticket;
    InLine(std::deque<uint64_t>& l, uint64_t t) : line(&l), ticket(t) { line->push_back(t); }
    InLine(const InLine&) = delete;
    InLine& operator=(const InLine&) = delete;
    ~InLine() { std::erase(*line, ticket); }
};
}  // namespace

eng::Routine Analytics::SendEvent(std::string trackingEvent) {
    eng::Debug::Log("Send to InfluenceMobile: " + trackingEvent);
    if (context_.postbackRoot.empty() || !context_.web) {
        eng::Debug::Log("Postbacks are off (no postback root set); not sent: " + trackingEvent);
        co_return;
    }
    std::shared_ptr<PostbackQueue> queue = postbacks_;
    if (static_cast<int>(queue->waiting.size()) >= queue->limits.waiting) {
        ++queue->dropped;
        LogError("warning", "Postback queue full (" + std::to_string(queue->waiting.size()) + " waiting); dropped " +
                                trackingEvent + ", " + std::to_string(queue->dropped) + " dropped so far");
        co_return;
    }
    // Its turn comes when every postback sent before it has started and a place is free.
    {
        InLine inLine(queue->waiting, queue->nextTicket++);
        PostbackQueue* q = queue.get();
        const uint64_t ticket = inLine.ticket;
        auto myTurn = [q, ticket] { return q->waiting.front() == ticket && q->inFlight < q->limits.inFlight; };
        if (!myTurn()) {
            eng::WaitUntil turn{myTurn};
            co_await turn;
        }
    }
    InFlight inFlight(queue->inFlight);
    // The address is made as the postback starts, with the advertising id known then.
    const std::string url = PostbackUrl(trackingEvent);
    PostbackRequest pending{context_.web->Send(
        {.url = url, .maxBytes = 1u << 20, .timeoutSeconds = queue->limits.timeoutSeconds})};
    eng::WebRequestPtr request = pending.request;
    // A named awaiter holding a plain pointer: GCC mishandles the destruction
    // of non-trivial temporaries that live across a co_await.
    eng::WebRequest* sent = request.get();
    eng::WaitUntil finished{[sent] { return sent->isDone; }};
    co_await finished;
    inFlight.Release();
    if (!request->succeeded()) {
        std::string error = request->error.empty() ? "HTTP " + std::to_string(request->responseCode) : request->error;
        LogError("error", "Unable to Send Event[ " + trackingEvent + "]: " + error);
    } else {
        eng::Debug::Log("Event Send Complete: " + request->text());
    }
}
