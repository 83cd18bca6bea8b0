#include "store/LocalNotificationHandler.h"

#include "platform/Debug.h"

void LocalNotificationHandler::ResetFourDayNotification() {}

void LocalNotificationHandler::LoadDailyNotification() { eng::Debug::Log("LocalNotificationHandler::LoadDailyNotification"); }

void LocalNotificationHandler::LoadSpinnerNotification() {
    eng::Debug::Log("LocalNotificationHandler::LoadSpinnerNotification");
}
