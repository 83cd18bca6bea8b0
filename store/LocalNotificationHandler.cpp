/*
 * Both Load hooks go through Loaded, which logs the hook's name and adds a second line only when
 * platform_ is exactly "Android"; ResetFourDayNotification is empty and logs nothing.
 */
#include "store/LocalNotificationHandler.h"

#include <string>

#include "engine/Debug.h"

void LocalNotificationHandler::ResetFourDayNotification() {}

void LocalNotificationHandler::LoadDailyNotification() { Loaded("LoadDailyNotification"); }

void LocalNotificationHandler::LoadSpinnerNotification() { Loaded("LoadSpinnerNotification"); }

void LocalNotificationHandler::Loaded(const char* hook) const {
    eng::Debug::Log(std::string("LocalNotificationHandler::") + hook);
    if (platform_ == "Android") eng::Debug::Log("Loaded for Android");
}
