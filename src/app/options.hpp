#pragma once
// The command line of `lastseat`.
//
//   lastseat                      play in a window
//   lastseat --headless ...       run without a display (tests, CI, screenshots)
//   lastseat check                validate all content
//   lastseat pool prebake|clear|test KIND   author the pool holders of the starting scene
//   lastseat notifications        list the scheduled local notifications
//   lastseat balance ...          play every level with player policies and report winnability

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lsapp {

struct Screenshot {
    std::string File;
    double At = 0; // seconds from start
};

struct Options {
    enum class Mode {
        Window,
        Headless,
        Check,
        Pool,
        Notifications,
        Balance
    } RunMode = Mode::Window;

    std::string ContentDir;
    std::string DataDir;
    uint64_t Seed = 1;
    std::string LogLevel = "warning";
    // Stored as the current level before the starting scene loads (window and headless).
    std::optional<int> Level;

    // headless
    std::optional<double> Seconds;
    std::optional<long> Frames;
    double Dt = 1.0 / 60.0;
    std::string InputFile;
    std::string TraceFile;
    std::string DumpFile;
    bool Autoplay = false;
    bool PrintSummary = false;
    std::vector<Screenshot> Screenshots;
    int Width = 720;
    int Height = 1280;

    // window
    std::string RecordFile;
    bool Fullscreen = false;

    // check: also write what a first start would otherwise make into this folder
    std::string ShipDir;

    // pool
    std::string PoolAction; // prebake, clear, test
    std::string PoolKind;

    // balance: as given; the balance mode checks them
    struct BalanceArgs {
        std::string Levels;   // "3-7", "4" or empty for every level
        int Seeds = 20;       // seeds 1..Seeds per level and policy
        std::string Policies; // comma-separated, empty for all
        int Jobs = 0;         // worker processes, 0 for one per core
        std::string JsonFile;
        std::string ProofsDir;
    } Balance;
};

// Parses argv. Returns an exit code to stop with (0 after --help/--version, 2 on a bad command
// line, with the message printed), or -1 to go on.
int ParseOptions(int argc, char** argv, Options& options);

} // namespace lsapp
