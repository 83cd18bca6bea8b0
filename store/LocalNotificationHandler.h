#pragma once
// Where reminders (the daily chest ready, a spin ready, a nudge after four
// days away) would be scheduled on a phone. This build schedules nothing;
// the hooks write what they were asked to the debug log, and on a phone say
// so once more, where a scheduler would take over.

#include <string>
#include <utility>

class LocalNotificationHandler {
public:
    // `platform` is the device's platform name ("Android" on a phone).
    explicit LocalNotificationHandler(std::string platform) : platform_(std::move(platform)) {}

    void ResetFourDayNotification();
    // The daily chest's reward was taken (through GameCore::DailyChestReceived).
    void LoadDailyNotification();
    // The prize spinner was spun and waits for its next turn.
    void LoadSpinnerNotification();

private:
    void Loaded(const char* hook) const;
    std::string platform_;
};
