#pragma once
// `lastseat balance`: every level played by every policy over many seeds, and what came of it:
// the win rate, the median time to the bus and seats left when the player boarded (over the
// won runs), how the lost runs ended, and for each level the first winning run of the best
// policy as an input script that replays it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/level_run.hpp"

namespace lstools {

struct BalancePlan {
    std::vector<int> Levels;
    std::vector<std::string> Policies;
    int Seeds = 20;
};

// Reads "--levels" ("" for 1..levelCount, "N" or "A-B") and "--policies" ("" for all,
// comma-separated names). False with a message naming the argument on a bad one.
bool ParseLevels(const std::string& text, int levelCount, std::vector<int>& out,
                 std::string& error);
bool ParsePolicies(const std::string& text, std::vector<std::string>& out, std::string& error);

struct Job {
    int Level = 1;
    std::string Policy;
    uint64_t Seed = 1;
};
// Level by level, policy by policy, seed 1..Seeds.
std::vector<Job> MakeJobs(const BalancePlan& plan);

// A run's result as one line through the worker pipe, and back.
std::string EncodeResult(const RunResult& result);
bool DecodeResult(const std::string& text, RunResult& out);

struct PolicyFigures {
    int Runs = 0, Wins = 0, BusFull = 0, Stuck = 0;
    std::optional<double> MedianTime;      // over the won runs
    std::optional<double> MedianSeatsLeft; // over the won runs
    double WinRate() const { return Runs ? double(Wins) / Runs : 0.0; }
};

struct Proof {
    int Level = 1;
    uint64_t Seed = 1;
    RunResult Run;
};

struct BalanceReport {
    BalancePlan Plan;
    // Figures[level index][policy index]
    std::vector<std::vector<PolicyFigures>> Figures;
    // The first winning run of "best" for each level played, when there was one.
    std::vector<std::optional<Proof>> Proofs;
};

// `results` in the order of MakeJobs(plan).
BalanceReport Summarise(const BalancePlan& plan, const std::vector<Job>& jobs,
                        const std::vector<RunResult>& results);

// The table for people: one line per level and policy.
std::string FormatTable(const BalanceReport& report);
// {"levels": [{"level": 1, "policies": {"hold": {"runs", "wins", "win_rate", "median_time",
// "median_seats_left", "bus_full", "stuck"}}}], "proofs": {"1": {"seed", "file", "time"} | null}}
nlohmann::json ToJson(const BalanceReport& report);

// The file name of a level's proof: level_NN.txt.
std::string ProofFileName(int level);
// An input script replaying the run exactly; its first lines say how. `contentArg` is added to
// the replay command (e.g. "--content DIR"), empty for the installed content.
std::string FormatProof(const Proof& proof, const std::string& contentArg);

} // namespace lstools
