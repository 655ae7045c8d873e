// Services: analytics.jsonl, the notification schedule in notifications.json and its showing,
// notify-send started without a shell, and counted haptic pops.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/scene/scene.hpp"
#include "platform/services/services.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace std::chrono_literals;

using lstest::TempDir;

using lstest::ReadFile;
// Every line must be a whole JSON document: a blank or cut-off line makes parse throw and fails
// the test. The newline that ends the last record adds no extra entry.
std::vector<Json> JsonLines(const fs::path& file) {
    std::vector<Json> out;
    std::istringstream in(ReadFile(file));
    for (std::string line; std::getline(in, line);)
        out.push_back(Json::parse(line));
    return out;
}

// A clock the test moves by hand.
struct FakeClock {
    ls::WallTime Now;
    // The returned function holds a pointer to this object and reads Now at each call, so later
    // changes to Now are seen. The FakeClock must therefore stay in place and outlive whatever
    // keeps the function.
    ls::WallClock Get() {
        return [this] { return Now; };
    }
};
ls::WallTime At(const char* utc) {
    ls::WallTime t;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. A bad literal still fails the test, with the text in the message.
    EXPECT_TRUE(ls::ParseUtc(utc, t)) << utc;
    return t;
}

// ---- wall clock
// ----------------------------------------------------------------------------------

TEST(WallClock, UtcTextRoundTrips) {
    const ls::WallTime t = ls::WallTime(std::chrono::milliseconds(1714557610250LL));
    EXPECT_EQ(ls::FormatUtc(t), "2024-05-01T10:00:10.250Z");
    ls::WallTime back;
    ASSERT_TRUE(ls::ParseUtc("2024-05-01T10:00:10.250Z", back));
    EXPECT_EQ(back, t);
    // The fraction may be left out. As back still held .250 from the parse above, the 000 below
    // shows that the milliseconds are reset too.
    ASSERT_TRUE(ls::ParseUtc("2024-05-01T10:00:10Z", back));
    EXPECT_EQ(ls::UnixMilliseconds(back), 1714557610000LL);
    // In turn: empty text, a space for the T, a day that February lacks even in a leap year, a dot
    // without digits, no Z, hour 25, and text after the Z.
    for (const char* bad :
         {"", "2024-05-01 10:00:10Z", "2024-02-30T00:00:00Z", "2024-05-01T10:00:10.Z",
          "2024-05-01T10:00:10", "2024-05-01T25:00:00Z", "2024-05-01T10:00:10Zx"})
        EXPECT_FALSE(ls::ParseUtc(bad, back)) << bad;
}

// ---- analytics
// -------------------------------------------------------------------------------------

TEST(Analytics, ProgressionEventsAreAppendedAsJsonLinesWithTheirTime) {
    TempDir dir;
    FakeClock clock{At("2024-05-01T10:00:00Z")};
    const fs::path file = dir.Path() / "analytics.jsonl";
    std::vector<std::string> recorded;
    {
        // The inner scopes stand for separate runs of the game: each client is destroyed before
        // the next one opens the same file.
        ls::Analytics analytics(file, clock.Get());
        // The recorder belongs to this client only, which is why the Complete event of the second
        // run is missing from recorded at the end.
        analytics.SetRecorder([&](const ls::ProgressionEvent& e) {
            recorded.push_back(std::string(ls::ToString(e.Status)) + " " + e.Name);
        });
        // Sent before Initialize: kept, and written once the client starts.
        analytics.NewProgressionEvent(ls::ProgressionStatus::Start, "Level 1");
        EXPECT_FALSE(fs::exists(file));
        analytics.Initialize();
        analytics.Initialize(); // a second call does nothing
        clock.Now += 12s;
        analytics.NewProgressionEvent(ls::ProgressionStatus::Fail, "Level 1");
    }
    { // the next run appends
        ls::Analytics analytics(file, clock.Get());
        analytics.Initialize();
        clock.Now += 1h;
        // The quotes in the name must be escaped in the file, or the line would not parse back.
        analytics.NewProgressionEvent(ls::ProgressionStatus::Complete, "Level \"1\"");
    }
    const auto lines = JsonLines(file);
    // Three lines for three events also shows that the second Initialize did not write the held
    // event again.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], Json::parse(R"({"time": "2024-05-01T10:00:00.000Z", "event": "progression",
                                        "status": "Start", "name": "Level 1"})"));
    EXPECT_EQ(lines[1]["status"], "Fail");
    EXPECT_EQ(lines[1]["time"], "2024-05-01T10:00:12.000Z");
    EXPECT_EQ(lines[2]["status"], "Complete");
    EXPECT_EQ(lines[2]["name"], "Level \"1\"");
    EXPECT_EQ(recorded, (std::vector<std::string>{"Start Level 1", "Fail Level 1"}));
}

TEST(Analytics, AFailedWriteLosesNoEvent) {
    TempDir dir;
    const fs::path file = dir.Path() / "analytics.jsonl";
    // A directory cannot be opened for appending, so this fails whatever rights the test runs
    // with.
    fs::create_directory(file); // in the way: appending fails
    ls::LogCapture log;
    ls::Analytics analytics(file);
    analytics.Initialize();
    analytics.NewProgressionEvent(ls::ProgressionStatus::Start, "Level 1");
    analytics.NewProgressionEvent(ls::ProgressionStatus::Fail, "Level 1");
    EXPECT_EQ(log.Count(ls::LogLevel::Error, file.string()), 1); // once, not per event

    // The directory is empty, so remove can delete it and the path becomes writable.
    fs::remove(file);
    // One more event is enough to bring out the two that were held back; the order in the file
    // stays the order of sending.
    analytics.NewProgressionEvent(ls::ProgressionStatus::Start, "Level 1");
    const auto lines = JsonLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]["status"], "Fail");
    EXPECT_EQ(analytics.Events().size(), 3u);
}

// A long session keeps what it still has to write and a short history, not every event.
TEST(Analytics, MemoryStaysFlatOverALongSession) {
    TempDir dir;
    const fs::path file = dir.Path() / "analytics.jsonl";
    ls::Analytics analytics(file);
    // Without a path there is no file to write, yet the history must be cut in the same way.
    ls::Analytics memoryOnly;
    for (ls::Analytics* a : {&analytics, &memoryOnly}) {
        a->Initialize();
        for (int i = 0; i < 1000; ++i)
            a->NewProgressionEvent(ls::ProgressionStatus::Start, ls::Str("Level ", i));
        // The history is cut from the old end, so the newest event is still at the back.
        ASSERT_EQ(a->Events().size(), ls::Analytics::RecentEvents);
        EXPECT_EQ(a->Events().back().Name, "Level 999");
    }
    // The cut applies to memory alone: all 1000 events reached the file.
    EXPECT_EQ(JsonLines(file).size(), 1000u);
}

// ---- notifications -----------------------------------------------------------------------------

// Remembers what it was asked to show.
class FakePresenter final : public ls::NotificationPresenter {
public:
    // The scheduler takes ownership of the presenter, so the results go to a vector that the test
    // keeps. That vector must live until the last Show.
    explicit FakePresenter(std::vector<std::string>& shown) : m_shown(shown) {}
    std::string_view Name() const override { return "fake"; }
    bool Show(const ls::Notification& n, const ls::NotificationChannel* channel) override {
        // The channel is null when the notification names one that was not registered; the
        // question mark makes that visible in the results.
        m_shown.push_back(n.Title + "|" + (channel ? channel->Name : "?"));
        return true;
    }

private:
    std::vector<std::string>& m_shown;
};

// The importance goes into the file as a number, 3 for Default.
const ls::NotificationChannel GameChannel = {
    "channel_id", "Default Channel", "Generic notifications", ls::NotificationImportance::Default};

TEST(NotificationScheduler, TheScheduleIsKeptInNotificationsJson) {
    TempDir dir;
    FakeClock clock{At("2024-05-01T10:00:00Z")};
    const fs::path file = dir.Path() / "notifications.json";
    {
        ls::NotificationScheduler scheduler(file, clock.Get());
        scheduler.CancelAllScheduled();
        scheduler.RegisterChannel(GameChannel);
        // Ids are handed out in the order of the calls, so the reminder gets 1 and the thank-you
        // 2.
        scheduler.Schedule({"Its been a While", "Come back!", scheduler.Now() + 30h, "channel_id"});
        scheduler.Schedule(
            {"Thanks for Playing ", "Hope You had fun!", scheduler.Now() + 10s, "channel_id"});
    }
    // Comparing parsed values ignores spacing and the order of keys, but not the order of arrays:
    // the entries are sorted by fire time, so Id 2 stands before Id 1.
    EXPECT_EQ(Json::parse(ReadFile(file)), Json::parse(R"({
        "channels": [{"Id": "channel_id", "Name": "Default Channel",
                      "Description": "Generic notifications", "Importance": 3}],
        "scheduled": [
          {"Id": 2, "Title": "Thanks for Playing ", "Text": "Hope You had fun!",
           "FireTime": "2024-05-01T10:00:10.000Z", "ChannelId": "channel_id"},
          {"Id": 1, "Title": "Its been a While", "Text": "Come back!",
           "FireTime": "2024-05-02T16:00:00.000Z", "ChannelId": "channel_id"}]})"));

    // The listing reads the file without changing it.
    ls::NotificationSchedule read;
    std::string error;
    ASSERT_TRUE(ls::ReadNotificationSchedule(file, read, error)) << error;
    // The waiting times are measured from the time passed in, not from the real clock, which keeps
    // the text the same on every run.
    EXPECT_EQ(
        ls::FormatNotificationSchedule(read, clock.Now),
        "2024-05-01T10:00:10.000Z  in 10s  [channel_id]  Thanks for Playing  | Hope You had fun!\n"
        "2024-05-02T16:00:00.000Z  in 30h 0m  [channel_id]  Its been a While | Come back!\n");

    // Two hours later the game starts again: the reminder is replaced, ids go on.
    clock.Now += 2h;
    // It is now 12:00, so the entry for 10:00:10 is past and the one for 16:00 the next day
    // remains.
    ls::NotificationScheduler next(file, clock.Get());
    ASSERT_EQ(next.Get().Scheduled.size(), 1u); // the thank-you fell due while away: dropped
    EXPECT_EQ(next.Get().Scheduled[0].Title, "Its been a While");
    {
        // As a start does it, in one batch: the file keeps the old reminder until the batch
        // ends, then holds the new one alone.
        const ls::NotificationScheduler::WriteBatch batch(next);
        next.CancelAllScheduled();
        // The new id is 3, not 2, although the entry with Id 2 was dropped at loading and the
        // other has just been cancelled.
        EXPECT_EQ(next.Schedule({"Its been a While", "Again", next.Now() + 30h, "channel_id"}), 3);
        ASSERT_TRUE(ls::ReadNotificationSchedule(file, read, error)) << error;
        ASSERT_EQ(read.Scheduled.size(), 1u);
        EXPECT_EQ(read.Scheduled[0].Text, "Come back!");
    }
    // The batch object has gone out of scope, and that is what writes the file. The read replaces
    // what the variable held before, so the size is 1 and not 2.
    ASSERT_TRUE(ls::ReadNotificationSchedule(file, read, error)) << error;
    ASSERT_EQ(read.Scheduled.size(), 1u);
    // 12:00 plus 30 hours is 18:00 on the next day.
    EXPECT_EQ(ls::FormatUtc(read.Scheduled[0].FireTime), "2024-05-02T18:00:00.000Z");
    EXPECT_EQ(read.Channels.size(), 1u); // channels stay registered
}

TEST(NotificationScheduler, DueNotificationsAreShownOnceOrLogged) {
    TempDir dir;
    FakeClock clock{At("2024-05-01T10:00:00Z")};
    const fs::path file = dir.Path() / "notifications.json";
    ls::NotificationScheduler scheduler(file, clock.Get());
    std::vector<std::string> shown;
    std::vector<std::string> records;
    scheduler.SetRecorder([&](const ls::NotificationRecord& r) {
        records.push_back(std::string(ls::ToString(r.What)) + " " + r.Item.Title);
    });
    scheduler.RegisterChannel(GameChannel);
    // Scheduled out of time order on purpose: "a" is due before "b". The channel of "c" is not
    // registered.
    scheduler.Schedule({"b", "second", clock.Now + 20s, "channel_id"});
    scheduler.Schedule({"a", "first", clock.Now + 10s, "channel_id"});
    scheduler.Schedule({"c", "later", clock.Now + 1h, "elsewhere"});

    ls::LogCapture log;
    // Tick goes by the time it is given, so the fake clock can stand still in this test. At 15 s
    // only "a" is due.
    scheduler.Tick(clock.Now + 15s); // no presenter: logged only
    EXPECT_EQ(log.Count(ls::LogLevel::Info, "notification: a | first"), 1);

    scheduler.SetPresenter(std::make_unique<FakePresenter>(shown));
    // The log line counted as showing "a", so a presenter that arrives later does not get it
    // again.
    scheduler.Tick(clock.Now + 15s);
    EXPECT_TRUE(shown.empty()); // "a" went already
    // Both remaining entries are due in one call and come out in the order of their fire times.
    scheduler.Tick(clock.Now + 2h);
    EXPECT_EQ(shown, (std::vector<std::string>{"b|Default Channel", "c|?"}));
    scheduler.Tick(clock.Now + 3h);
    EXPECT_EQ(shown.size(), 2u);

    ls::NotificationSchedule read;
    std::string error;
    ASSERT_TRUE(ls::ReadNotificationSchedule(file, read, error)) << error;
    EXPECT_TRUE(read.Scheduled.empty());
    // Scheduling is recorded in call order and showing in due order; "a" counts as shown even
    // though only the log had it.
    EXPECT_EQ(records, (std::vector<std::string>{"Scheduled b", "Scheduled a", "Scheduled c",
                                                 "Shown a", "Shown b", "Shown c"}));
}

TEST(NotificationScheduler, IdsGoOnPastTheLargestInTheFile) {
    TempDir dir;
    FakeClock clock{At("2024-05-01T10:00:00Z")};
    const fs::path file = dir.Path() / "notifications.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // scheduler reads it. The first Id is the largest 32-bit int, with no room for a next one.
    std::ofstream(file) << R"({"scheduled": [{"Id": 2147483647, "Title": "x", "Text": "y",
        "FireTime": "2100-01-01T00:00:00Z", "ChannelId": "c"}, {"Id": 1, "Title": "z", "Text": "w",
        "FireTime": "2261-12-31T00:00:00Z", "ChannelId": "c"}]})";
    ls::NotificationScheduler scheduler(file, clock.Get());
    ASSERT_EQ(scheduler.Get().Scheduled.size(), 2u) << "the far future is not in the past";
    // A signed 64-bit count of nanoseconds from 1970 runs out in April 2262, so this date just
    // fits.
    EXPECT_EQ(ls::FormatUtc(scheduler.Get().Scheduled[1].FireTime), "2261-12-31T00:00:00.000Z");
    // Counting on from the largest int is impossible and 1 is taken, so the next free id is 2, and
    // then 3.
    EXPECT_EQ(scheduler.Schedule({"a", "b", clock.Now + 1h, "c"}), 2);
    EXPECT_EQ(scheduler.Schedule({"a", "b", clock.Now + 1h, "c"}), 3);
}

TEST(NotificationScheduler, ABadScheduleFileIsKeptAside) {
    struct Case {
        const char* contents;
        // Part of the expected log text: the path of the offending value inside the JSON, then
        // what is wrong with it. The Id 4294967298 is 2^32 + 2; cut to 32 bits it would pass as a
        // harmless 2.
        const char* reason;
    } cases[] = {
        {R"({"scheduled": [{"Id": 1, "Title": "x"}]})", "/scheduled/0: missing \"Text\""},
        {R"({"scheduled": [{"Id": 1, "Title": "x", "Text": "y", "FireTime": "soon", "ChannelId": "c"}]})",
         "/scheduled/0/FireTime: expected a UTC time"},
        // Beyond what the clock holds: it would wrap into a time long past and be dropped.
        {R"({"scheduled": [{"Id": 1, "Title": "x", "Text": "y", "FireTime": "2300-01-01T00:00:00Z", "ChannelId": "c"}]})",
         "/scheduled/0/FireTime: expected a UTC time"},
        {R"({"scheduled": [{"Id": 1, "Title": "x", "Text": "y", "FireTime": "1600-01-01T00:00:00Z", "ChannelId": "c"}]})",
         "/scheduled/0/FireTime: expected a UTC time"},
        {R"({"scheduled": [{"Id": 4294967298, "Title": "x", "Text": "y", "FireTime": "2100-01-01T00:00:00Z", "ChannelId": "c"}]})",
         "/scheduled/0/Id: expected an integer from"},
        {R"({"channels": {})", "not valid JSON"},
        {R"({"channels": [{"Id": 1}]})", "/channels/0/Id: expected a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        // A new directory for every case, so that the count of kept files below starts from
        // nothing.
        TempDir dir;
        const fs::path file = dir.Path() / "notifications.json";
        std::ofstream(file) << c.contents;
        ls::LogCapture log;
        // Loading happens in the constructor: a bad file leaves an empty schedule and one error
        // instead of an exception.
        ls::NotificationScheduler scheduler(file);
        EXPECT_TRUE(scheduler.Get().Scheduled.empty());
        // ASSERT, because the next checks read the first log line.
        ASSERT_EQ(log.Count(ls::LogLevel::Error), 1);
        EXPECT_NE(log.Lines()[0].text.find(file.string() + ": "), std::string::npos)
            << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(c.reason), std::string::npos) << log.Lines()[0].text;
        int aside = 0;
        // The kept copy has a varying end to its name, so it is searched for by prefix: rfind with
        // position 0 matches at the start only.
        for (const auto& e : fs::directory_iterator(dir.Path()))
            if (e.path().filename().string().rfind("notifications.json.corrupt-", 0) == 0) {
                ++aside;
                // The copy must hold the original text unchanged, so that nothing the file said is
                // lost.
                EXPECT_EQ(ReadFile(e.path()), c.contents);
            }
        EXPECT_EQ(aside, 1);
    }
}

// ---- notify-send
// ---------------------------------------------------------------------------------

TEST(DesktopNotifications, NotifySendGetsTheTextsAsPlainArguments) {
    TempDir dir;
    const fs::path bin = dir.Path() / "bin";
    fs::create_directories(bin);
    const fs::path argsFile = dir.Path() / "args.txt";
    const fs::path script = bin / "notify-send";
    // Writes each argument on a line of its own.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                          << argsFile.string() << "'\n";
    // The script needs the execute right before it can be started.
    fs::permissions(script, fs::perms::owner_all);

    // The relative entry is passed over and the search goes on to the next one.
    EXPECT_EQ(ls::FindProgramOnPath("notify-send", "relative/bin:" + bin.string()), script);
    // The empty entry between the two colons, which a shell would take as the current directory,
    // gives no match either.
    EXPECT_EQ(ls::FindProgramOnPath("notify-send", "relative/bin::/nonexistent"), std::nullopt);
    EXPECT_EQ(ls::FindProgramOnPath("../notify-send", bin.string()), std::nullopt);

    // This file would appear only if a shell ran the commands in the text.
    const fs::path marker = dir.Path() / "pwned";
    ls::Notification n;
    // A title that looks like an option; it must arrive as text, which is what the bare -- before
    // it in the expected arguments is for.
    n.Title = "--help";
    n.Text = "$(touch " + marker.string() + "); `touch " + marker.string() + "` 'quoted' \"dq\"";
    {
        ls::NotifySendPresenter presenter(script);
        EXPECT_TRUE(presenter.Show(n, &GameChannel));
    } // waits for the helper
    EXPECT_FALSE(fs::exists(marker));
    // Read only after the presenter is gone, since until then the script may still be writing. The
    // text comes through as one argument with its quotes, backticks and dollar sign intact.
    EXPECT_EQ(ReadFile(argsFile),
              "--app-name=Last Seat\n--urgency=normal\n--\n--help\n" + n.Text + "\n");
}

// ---- haptics
// -------------------------------------------------------------------------------------

TEST(Haptics, PopsAreCountedRecordedAndRumbled) {
    ls::Haptics haptics;
    int recorded = 0;
    std::vector<float> rumbles;
    haptics.SetRecorder([&] { ++recorded; });
    ls::LogCapture log;
    haptics.Pop(); // before Initialize: still a pop, and a warning
    EXPECT_EQ(log.Count(ls::LogLevel::Warning, "Pop before Initialize"), 1);
    haptics.Initialize();
    haptics.Initialize();
    // Set after the first pop, so three pops are counted and recorded but only two rumble.
    haptics.SetRumble([&](float strength, float seconds) { rumbles.push_back(strength); });
    haptics.Pop();
    haptics.Pop();
    EXPECT_EQ(haptics.PopCount(), 3);
    EXPECT_EQ(recorded, 3);
    EXPECT_EQ(rumbles, (std::vector<float>{ls::Haptics::PopStrength, ls::Haptics::PopStrength}));
    // Over the whole test there is one warning: the second Initialize and the later pops add none.
    EXPECT_EQ(log.Count(ls::LogLevel::Warning), 1);
}

// ---- the system
// -------------------------------------------------------------------------------------

TEST(ServicesSystem, GameCodeFindsTheWorldsServicesAndDueNotificationsShowDuringFrames) {
    TempDir dir;
    // Declared before the world so that it outlives the services, which keep a function pointing
    // at it.
    FakeClock clock{At("2024-05-01T10:00:00Z")};
    ls::World world;
    auto& services =
        world.AddSystem<ls::ServicesSystem>(ls::ServicesOptions{dir.Path(), clock.Get()});
    // Addresses are compared: Current must return the very objects this system owns, not equal
    // ones.
    EXPECT_EQ(&ls::Analytics::Current(), &services.GetAnalytics());
    EXPECT_EQ(&ls::NotificationScheduler::Current(), &services.GetNotifications());
    EXPECT_EQ(&ls::Haptics::Current(), &services.GetHaptics());

    std::vector<std::string> shown;
    services.GetNotifications().SetPresenter(std::make_unique<FakePresenter>(shown));
    ls::NotificationScheduler::Current().Schedule({"Thanks", "fun", clock.Now + 10s, "channel_id"});
    // Fire times follow the wall clock and not the step length, so a frame shows nothing while the
    // fake clock stands still.
    world.Step(0.1f);
    EXPECT_TRUE(shown.empty());
    // Exactly the fire time: an entry is due at that moment, not only after it.
    clock.Now += 10s;
    world.Step(0.1f);
    EXPECT_EQ(shown.size(), 1u);

    ls::Analytics::Current().Initialize();
    ls::Analytics::Current().NewProgressionEvent(ls::ProgressionStatus::Start, "Level 1");
    // Both files lie directly in the directory given in the options.
    EXPECT_EQ(JsonLines(dir.Path() / "analytics.jsonl").size(), 1u);
    EXPECT_TRUE(fs::exists(dir.Path() / "notifications.json"));
}

} // namespace
