#include "store/LocalNotificationHandler.h"

#include "engine/Debug.h"

void LocalNotificationHandler::ResetFourDayNotification() {}

void LocalNotificationHandler::LoadDailyNotification() { eng::Debug::Log("LocalNotificationHandler::LoadDailyNotification"); }

void LocalNotificationHandler::LoadSpinnerNotification() {
    eng::Debug::Log("LocalNotificationHandler::LoadSpinnerNotification");
}
