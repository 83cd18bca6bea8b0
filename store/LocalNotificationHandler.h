#pragma once
// Where reminders (the daily chest ready, a spin ready, a nudge after four
// days away) would be scheduled on a phone. This build schedules nothing;
// the hooks write what they were asked to the debug log.

class LocalNotificationHandler {
public:
    void ResetFourDayNotification();
    void LoadDailyNotification();
    void LoadSpinnerNotification();
};
