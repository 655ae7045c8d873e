/*
 * Rebuilds the schedule of local notifications at each start: it clears the old ones, registers
 * the channel, then schedules the new ones. Both kinds are built by one helper, so they share the
 * channel and the scheduler's clock.
 */
#include "services/notifiations.hpp"

#include <chrono>

#include "core/first_run.hpp"
#include "core/storage_keys.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/world.hpp"
#include "platform/services/notification_scheduler.hpp"

namespace {

constexpr const char* kChannel = "channel_id";

// The delay counts from the scheduler's own Now(), not from the system clock, so both times come
// from the same source.
ls::Notification At(std::chrono::seconds fromNow, std::string title, std::string text) {
    ls::NotificationScheduler& scheduler = ls::NotificationScheduler::Current();
    ls::Notification n;
    n.Title = std::move(title);
    n.Text = std::move(text);
    n.FireTime = scheduler.Now() + fromNow;
    n.ChannelId = kChannel;
    return n;
}

} // namespace

void Notifiations::createchannel() {
    ls::NotificationScheduler::Current().RegisterChannel({kChannel, "Default Channel",
                                                          "Generic notifications",
                                                          ls::NotificationImportance::Default});
}

void Notifiations::sendNotification() {
    ls::NotificationScheduler::Current().Schedule(
        At(std::chrono::seconds(10), "Thanks for Playing ", "Hope You had fun!"));
}

void Notifiations::retention_reminder() {
    // With no texts there is no valid index to draw; the error is logged and the rest of Start
    // still runs.
    if (msgs.empty()) {
        ls::Log::Error("Notifiations: msgs is empty, no reminder text to send");
        return;
    }
    // Relies on Range leaving out its upper bound: three texts give an index from 0 to 2.
    const std::string& text = msgs[size_t(GetWorld().GetRandom().Range(0, int(msgs.size())))];
    ls::NotificationScheduler::Current().Schedule(
        At(std::chrono::hours(30), "Its been a While", text));
}

void Notifiations::Start() {
    // Cancelled, registered and scheduled again: the schedule's file is written once.
    const ls::NotificationScheduler::WriteBatch batch(ls::NotificationScheduler::Current());
    // Has to come before the scheduling below, which it would otherwise wipe out. It also keeps
    // reminders from earlier starts from piling up.
    ls::NotificationScheduler::Current().CancelAllScheduled();
    createchannel();
    // The first-run answer is shared with the sound manager's default settings, which also
    // write "welcome": asking the store here would miss the thank-you whenever they start first.
    if (FirstRun::IsFirstRun()) {
        sendNotification();
        ls::PreferenceStore::Current().SetInt(StorageKeys::Welcome, 0);
    }
    retention_reminder();
    GetGameObject().KeepAcrossLoads();
}
