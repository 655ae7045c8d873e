/*
 * Turns the command line into an Options value, or into an exit code when the program should stop.
 * ParseOptions builds the CLI11 parser from the Add functions, which bind each option to a field
 * of Options or, where it needs a second look, of Parsed. Parsing checks single values through
 * validators; afterwards ModeOf picks the mode and CheckAndFinish tests what depends on several
 * options at once. That order matters, since CheckAndFinish reads both the parsed values and the
 * mode.
 */
#include "app/options.hpp"

#include <algorithm>
#include <cmath>

#include <CLI/CLI.hpp>

#include "app/build_info.hpp"

namespace lsapp {

namespace {

// Longer runs than this are not a game session but a mistake (a soak of a day is 86400 s); the
// bound also keeps the frame count of --seconds / --dt well inside a long.
constexpr double MaxSeconds = 1e7;
constexpr long MaxFrames = 1000000000;

// A number from `lo` to `hi`: NaN and infinities fail every range, unlike CLI::Range.
CLI::Validator FiniteRange(double lo, double hi) {
    // A CLI11 validator answers with an empty string for a good value and with the message for a
    // bad one.
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            double value = 0;
            // isfinite has to be asked apart from the range: comparisons with NaN are false, so
            // NaN would pass as neither below lo nor above hi.
            if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value))
                return "expected a finite number, got " + text;
            if (value < lo || value > hi)
                return "expected a number from " + CLI::detail::to_string(lo) + " to " +
                       CLI::detail::to_string(hi) + ", got " + text;
            return {};
        },
        "NUMBER in [" + CLI::detail::to_string(lo) + " - " + CLI::detail::to_string(hi) + "]");
}

// A whole number from 0 to `hi`, refused (not wrapped) when it is bigger than a long.
CLI::Validator WholeUpTo(long hi) {
    return CLI::Validator(
        [hi](std::string& text) -> std::string {
            size_t used = 0;
            long long value = -1;
            try {
                value = std::stoll(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // stoll stops at the first character that is no digit, so "12abc" leaves used at 2 of
            // 5 and is refused. When it throws, as for a number past long long, used is 0 and
            // matches only an empty text, which has its own test.
            if (used != text.size() || text.empty() || value < 0 || value > hi)
                return "expected a whole number from 0 to " + std::to_string(hi) + ", got " + text;
            return {};
        },
        "INT in [0 - " + std::to_string(hi) + "]");
}

// A seed: decimal digits that fit 64 bits (not "-1" wrapped, nor a huge number cut to the largest).
CLI::Validator Seed64() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // Leading zeros are dropped: the parser behind would read "010" as octal.
            const std::string given = text;
            // "007" becomes "7". In "000" no other character is found, and the limit of size - 1
            // leaves one "0" standing.
            text.erase(0, std::min(text.find_first_not_of('0'), text.size() - 1));
            bool digits = !text.empty() && text.size() <= 20;
            for (char c : text)
                digits = digits && c >= '0' && c <= '9';
            // The largest 64-bit number has 20 digits, and digit strings of equal length compare
            // as their numbers do, so the limit is tested without converting anything. Shorter
            // ones fit anyway.
            if (!digits || (text.size() == 20 && text > "18446744073709551615"))
                return "expected a whole number from 0 to 18446744073709551615, got " + given;
            return {};
        },
        "");
}

bool ParseScreenshot(const std::string& text, double defaultAt, Screenshot& out,
                     std::string& error) {
    size_t at = text.rfind('@');
    out.File = text.substr(0, at);
    out.At = defaultAt;
    if (at != std::string::npos) {
        try {
            size_t used = 0;
            out.At = std::stod(text.substr(at + 1), &used);
            if (used != text.size() - at - 1 || !std::isfinite(out.At) || out.At > MaxSeconds)
                throw std::invalid_argument("trailing");
        } catch (const std::exception&) {
            error = "--screenshot " + text + ": expected FILE@SECONDS";
            return false;
        }
    }
    if (out.File.empty() || out.At < 0) {
        error = "--screenshot " + text + ": expected FILE@SECONDS with a file and a time >= 0";
        return false;
    }
    return true;
}

// What the command line says beyond the Options fields, read after parsing.
struct Parsed {
    bool Headless = false;
    std::vector<std::string> Screenshots;
    // -1 stands for not given: the option's range starts at 0, so a value from the user cannot be
    // mistaken for it.
    double At = -1;
    // The subcommands belong to the CLI::App and live as long as it does. AddCommands must have
    // set all four before ModeOf asks them.
    CLI::App* Check = nullptr;
    CLI::App* Pool = nullptr;
    CLI::App* Notifications = nullptr;
    CLI::App* Balance = nullptr;
};

void AddGeneralOptions(CLI::App& app, Options& o, Parsed& p) {
    app.add_flag("--headless", p.Headless, "Run without a window");
    app.add_option(
        "--content", o.ContentDir,
        "Content directory (default: share/lastseat/content beside the program's bin/, or "
        "the source tree's for a program in its build directory)");
    app.add_option("--data-dir", o.DataDir,
                   "Where preferences, analytics and notifications are kept "
                   "(default: $XDG_DATA_HOME/lastseat or ~/.local/share/lastseat)");
    // transform, not check: Seed64 edits the text, and a check works on a copy whose change would
    // be lost.
    app.add_option("--seed", o.Seed, "Seed of the random numbers")->transform(Seed64());
    app.add_option("--level", o.Level, "Start at this level (stored before the game loads)")
        ->check(CLI::Range(1, 150));
    app.add_option("--log-level", o.LogLevel, "Lowest level logged: error, warning, info, debug")
        ->check(CLI::IsMember({"error", "warning", "info", "debug"}));
}

void AddHeadlessOptions(CLI::App& app, Options& o, Parsed& p) {
    auto* seconds = app.add_option("--seconds", o.Seconds, "Headless: seconds of game to run")
                        ->check(FiniteRange(0, MaxSeconds));
    auto* frames = app.add_option("--frames", o.Frames, "Headless: frames to run")
                       ->check(WholeUpTo(MaxFrames));
    seconds->excludes(frames);
    // The lower bound keeps the frame time off zero, since RunHeadless divides by it; with the
    // longest --seconds it gives 1e7 / 1e-4 = 1e11 frames.
    app.add_option("--dt", o.Dt, "Headless: seconds per frame")->check(FiniteRange(1e-4, 0.5));
    app.add_option("--input", o.InputFile, "Headless: input script to play")
        ->check(CLI::ExistingFile);
    app.add_option("--trace", o.TraceFile, "Headless: write the trace (JSON lines) here");
    app.add_option("--dump", o.DumpFile, "Headless: write the whole scene here at the end");
    app.add_flag("--autoplay", o.Autoplay, "Headless: a built-in player that tries to win");
    app.add_flag("--print-summary", o.PrintSummary, "Headless: print the final summary");
    // Kept as text until parsing is over, because --at may stand later on the command line and
    // gives the time for those without one.
    app.add_option("--screenshot", p.Screenshots,
                   "Headless: render FILE (a PNG) at SECONDS: FILE@SECONDS")
        ->take_all();
    app.add_option("--at", p.At, "Headless: the time of a --screenshot given without @SECONDS")
        ->check(FiniteRange(0, MaxSeconds));
}

void AddWindowOptions(CLI::App& app, Options& o) {
    // Headless runs use this size too, for pointer input and screenshots.
    app.add_option("--width", o.Width, "Window width in pixels")->check(CLI::Range(64, 8192));
    app.add_option("--height", o.Height, "Window height in pixels")->check(CLI::Range(64, 8192));
    app.add_option("--record", o.RecordFile,
                   "Window: record the player's input as an input script");
    app.add_flag("--fullscreen", o.Fullscreen, "Window: start in full screen");
}

CLI::App* AddBalanceCommand(CLI::App& app, Options::BalanceArgs& b) {
    auto* balance = app.add_subcommand(
        "balance", "Play the levels with player policies over many seeds and report how winnable "
                   "each is");
    balance->add_option("--levels", b.Levels, "Levels to play: N or FIRST-LAST (default: all)");
    balance->add_option("--seeds", b.Seeds, "Seeds per level and policy")
        ->check(CLI::Range(1, 100000));
    balance->add_option("--policies", b.Policies,
                        "Comma-separated: idle, hold, random, careful, best (default: all)");
    balance->add_option("--jobs", b.Jobs, "Worker processes (default: one per core)")
        ->check(CLI::Range(1, 1024));
    balance->add_option("--json", b.JsonFile,
                        "Also write the figures as JSON: {\"levels\": [{\"level\": N, "
                        "\"policies\": {NAME: {\"runs\", \"wins\", \"win_rate\", "
                        "\"median_time\", \"median_seats_left\", \"bus_full\", "
                        "\"stuck\"}}}], \"proofs\": {N: {\"seed\", \"file\"} or null}} "
                        "(medians over the won runs, null without one)");
    balance->add_option("--proofs", b.ProofsDir,
                        "Write each level's first winning run of best as DIR/level_NN.txt, an "
                        "input script that replays it");
    return balance;
}

void AddCommands(CLI::App& app, Options& o, Parsed& p) {
    // `lastseat check --content DIR` reads as naturally as `lastseat --content DIR check`.
    app.fallthrough();
    // Made after fallthrough() is set, because a subcommand copies that setting from its parent
    // when it is created; options it does not know then go up to the app.
    p.Check = app.add_subcommand("check", "Validate all content and exit");
    p.Check->add_option("--ship", o.ShipDir,
                        "Also write what a first start would otherwise make (the content's check "
                        "stamp, when it passes, and the font's baked atlas) into DIR, to be "
                        "installed as share/lastseat/cache beside the program");
    p.Pool = app.add_subcommand("pool", "Author the pool holders of the starting scene");
    p.Pool->add_option("action", o.PoolAction, "prebake, clear or test")
        ->required()
        ->check(CLI::IsMember({"prebake", "clear", "test"}));
    p.Pool->add_option("kind", o.PoolKind,
                       "With test: the kind of pooled item (ChangePuff, LeftFoot, RightFoor)");
    p.Notifications = app.add_subcommand("notifications", "List the scheduled local notifications");
    p.Balance = AddBalanceCommand(app, o.Balance);
    // No subcommand means a window or headless run. Two at once are refused, so the order of the
    // tests in ModeOf does not matter.
    app.require_subcommand(0, 1);
}

Options::Mode ModeOf(const Parsed& p) {
    // A subcommand outranks the flag: `lastseat --headless check` is a check.
    if (p.Check->parsed()) return Options::Mode::Check;
    if (p.Pool->parsed()) return Options::Mode::Pool;
    if (p.Notifications->parsed()) return Options::Mode::Notifications;
    if (p.Balance->parsed()) return Options::Mode::Balance;
    return p.Headless ? Options::Mode::Headless : Options::Mode::Window;
}

// The checks CLI11 cannot make alone; an exit code (2, the message printed) or -1 to go on.
int CheckAndFinish(const Parsed& p, Options& o) {
    if (o.RunMode == Options::Mode::Pool && o.PoolAction == "test" && o.PoolKind.empty()) {
        std::fprintf(stderr, "pool test: name the KIND to test\n");
        return 2;
    }
    for (const auto& s : p.Screenshots) {
        Screenshot shot;
        std::string error;
        if (!ParseScreenshot(s, p.At >= 0 ? p.At : 0.0, shot, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        o.Screenshots.push_back(shot);
    }
    // Tests the mode and not the flag, so a screenshot is refused with a subcommand even when
    // --headless is given.
    if (!o.Screenshots.empty() && o.RunMode != Options::Mode::Headless) {
        std::fprintf(stderr, "--screenshot needs --headless\n");
        return 2;
    }
    return -1;
}

} // namespace

int ParseOptions(int argc, char** argv, Options& o) {
    CLI::App app{"Last Seat: race rival runners and the traffic to the last free seat of the bus."};
    app.set_version_flag("--version", VersionText());
    // Has to come before the options are added, since each copies these defaults when it is made.
    // The help then shows the value a field holds at that moment, which is the one Options starts
    // with.
    app.option_defaults()->always_capture_default();

    Parsed p;
    AddGeneralOptions(app, o, p);
    AddHeadlessOptions(app, o, p);
    AddWindowOptions(app, o);
    AddCommands(app, o, p);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version arrive as exceptions too, with exit code 0; exit prints what is
        // due. CLI11's own error codes all become 2. Neither result is -1, so main stops there.
        return app.exit(e) == 0 ? 0 : 2;
    }
    o.RunMode = ModeOf(p);
    return CheckAndFinish(p, o);
}

} // namespace lsapp
