#pragma once
// Services: the game's links to the outside world, each with a headless form that records.
//
//   WallTime, WallClock   the wall clock services use (injectable: headless runs fix it)
//   Analytics             Initialize; NewProgressionEvent(status, name): one JSON line per
//                         event in <data>/analytics.jsonl
//   NotificationScheduler CancelAllScheduled, RegisterChannel, Schedule; the schedule lives in
//                         <data>/notifications.json; Tick shows notifications that fall due
//                         through a NotificationPresenter, or logs them when there is none
//   NotificationPresenter how a due notification is shown; FindDesktopNotificationPresenter()
//                         gives the desktop's (notify-send, when on PATH and a session bus is
//                         reachable), run without a shell
//   Haptics               Initialize once, Pop; pops are counted and go to a pluggable rumble
//   ServicesSystem        a WorldSystem owning the three; Analytics::Current() and friends
//                         find them for game code
//   ReadNotificationSchedule / FormatNotificationSchedule   `lastseat notifications`

#include "platform/services/analytics.hpp"
#include "platform/services/desktop_notifications.hpp"
#include "platform/services/haptics.hpp"
#include "platform/services/notification_scheduler.hpp"
#include "platform/services/services_system.hpp"
#include "platform/services/wall_clock.hpp"
