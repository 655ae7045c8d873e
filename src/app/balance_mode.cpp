// `lastseat balance`: the content is loaded and checked once, then worker processes play every
// (level, policy, seed) run in a World of its own, headless, at a fixed frame time and without
// gathering render data, each in a fresh data directory.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/modes.hpp"
#include "app/session.hpp"
#include "app/trace_hooks.hpp"
#include "core/game_config.hpp"
#include "platform/ui/ui.hpp"
#include "tools/balance.hpp"
#include "tools/rehearsal.hpp"
#include "tools/workers.hpp"

namespace lsapp {

namespace {

namespace fs = std::filesystem;

// The number of level templates the content lists.
int LevelCount(ls::ContentLibrary& library, std::string& error) {
    for (const auto& asset : library.AssetDefinitions()) {
        if (asset.Name != "GameConfig") continue;
        const auto levels = asset.Fields.find("Levels");
        if (levels == asset.Fields.end()) break;
        const auto prefabs = levels->find("LevelsPrefabs");
        if (prefabs == levels->end() || !prefabs->is_array()) break;
        return int(prefabs->size());
    }
    error = "the content in " + library.Root().string() + " lists no levels (GameConfig)";
    return 0;
}

// The seeds and policies from the command line, checked before any content is read. Prints
// the fault and gives the exit status when there is one.
int ReadPolicies(const Options::BalanceArgs& args, lstools::BalancePlan& plan) {
    std::string error;
    plan.Seeds = args.Seeds;
    if (!lstools::ParsePolicies(args.Policies, plan.Policies, error)) {
        std::fprintf(stderr, "lastseat balance: %s\n", error.c_str());
        return 2;
    }
    if (!args.ProofsDir.empty() &&
        std::find(plan.Policies.begin(), plan.Policies.end(), "best") == plan.Policies.end()) {
        std::fprintf(stderr, "lastseat balance: --proofs needs the best policy among --policies\n");
        return 2;
    }
    return 0;
}

// The levels to play, among those the content has.
int ReadLevels(const Options::BalanceArgs& args, ls::ContentLibrary& library,
               lstools::BalancePlan& plan) {
    std::string error;
    const int levelCount = LevelCount(library, error);
    if (levelCount == 0) {
        std::fprintf(stderr, "lastseat balance: %s\n", error.c_str());
        return 1;
    }
    if (!lstools::ParseLevels(args.Levels, levelCount, plan.Levels, error)) {
        std::fprintf(stderr, "lastseat balance: %s\n", error.c_str());
        return 2;
    }
    return 0;
}

// Plays every job in forked workers, each run in a scratch data directory of its own.
bool PlayAll(ls::ContentLibrary& library, const Options& options,
             const std::vector<lstools::Job>& jobs, std::vector<lstools::RunResult>& results) {
    std::error_code ec;
    const fs::path scratch =
        BalanceScratchRoot() / ("lastseat-balance-" + std::to_string(getpid()));
    fs::create_directories(scratch, ec);
    if (ec) {
        std::fprintf(stderr, "lastseat balance: cannot make %s: %s\n", scratch.c_str(),
                     ec.message().c_str());
        return false;
    }
    const int workers = options.Balance.Jobs > 0 ? options.Balance.Jobs : lstools::AvailableCores();
    // The long runs (best rehearses) are handed out first, so the last runs to finish are short
    // ones and no worker waits long for the other at the end.
    std::vector<size_t> order(jobs.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_partition(order.begin(), order.end(),
                          [&](size_t i) { return jobs[i].Policy == "best"; });
    std::vector<std::string> encoded;
    std::string error;
    const bool ran = lstools::RunInWorkers(
        jobs.size(), workers,
        [&](size_t i) {
            return lstools::EncodeResult(
                PlayBalanceJob(library, options, jobs[i], scratch / ("run-" + std::to_string(i))));
        },
        encoded, error, order);
    fs::remove_all(scratch, ec);
    if (!ran) {
        std::fprintf(stderr, "lastseat balance: %s\n", error.c_str());
        return false;
    }
    results.assign(jobs.size(), {});
    for (size_t i = 0; i < jobs.size(); ++i)
        if (!lstools::DecodeResult(encoded[i], results[i])) {
            std::fprintf(stderr, "lastseat balance: run %zu sent back an unreadable result\n",
                         i + 1);
            return false;
        }
    return true;
}

// Each level's winning input as a script in `dir`; a level best never won is named instead.
bool WriteProofs(const lstools::BalanceReport& report, const lstools::BalancePlan& plan,
                 const Options& options) {
    const fs::path dir = options.Balance.ProofsDir;
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::string contentArg =
        options.ContentDir.empty() ? "" : "--content \"" + options.ContentDir + "\"";
    for (size_t l = 0; l < report.Proofs.size(); ++l) {
        const auto& proof = report.Proofs[l];
        if (!proof) {
            std::printf("level %d: best won no run, so there is no proof\n", plan.Levels[l]);
            continue;
        }
        const fs::path file = dir / lstools::ProofFileName(proof->Level);
        std::ofstream out(file);
        out << lstools::FormatProof(*proof, contentArg);
        out.close();
        if (!out) {
            std::fprintf(stderr, "lastseat balance: cannot write the proof %s\n", file.c_str());
            return false;
        }
    }
    return true;
}

bool WriteJson(const lstools::BalanceReport& report, const std::string& file) {
    std::ofstream out(file);
    out << lstools::ToJson(report).dump(2) << "\n";
    out.close();
    if (!out) std::fprintf(stderr, "lastseat balance: cannot write %s\n", file.c_str());
    return bool(out);
}

} // namespace

std::filesystem::path BalanceScratchRoot() {
    std::error_code ec;
    const char* const inMemory[] = {std::getenv("XDG_RUNTIME_DIR"), "/dev/shm"};
    for (const char* dir : inMemory)
        if (dir && *dir && fs::is_directory(dir, ec) && access(dir, W_OK | X_OK) == 0) return dir;
    return fs::temp_directory_path(ec);
}

lstools::RunResult PlayBalanceJob(ls::ContentLibrary& library, const Options& base,
                                  const lstools::Job& job, const std::filesystem::path& dataDir) {
    Options options = base;
    options.Seed = job.Seed;
    options.Level = job.Level;
    options.DataDir = dataDir.string();
    lstools::RunResult result;
    {
        ls::World* clockWorld = nullptr;
        Session session;
        ls::PlatformSetup setup;
        setup.GatherRender = false;
        setup.Clock = HeadlessClock(&clockWorld);
        std::string error;
        if (!session.Open(library, options, std::move(setup), error)) {
            std::fprintf(stderr, "lastseat balance: level %d, %s, seed %llu: %s\n", job.Level,
                         job.Policy.c_str(), (unsigned long long)job.Seed, error.c_str());
            _exit(4);
        }
        clockWorld = session.World.get();
        session.World->GetSystem<ls::UiInput>()->SetWindowSize(options.Width, options.Height);
        lstools::RunLimits limits;
        limits.Dt = options.Dt;
        const lstools::Rehearsal rehearsal(limits.Dt, limits.MaxSeconds);
        auto policy = lstools::MakePolicy(job.Policy, job.Seed, &rehearsal);
        result = lstools::PlayLevel(*session.World, *policy, limits);
        session.Close();
    }
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    return result;
}

int RunBalance(const Options& options) {
    const Options::BalanceArgs& args = options.Balance;
    lstools::BalancePlan plan;
    if (const int status = ReadPolicies(args, plan)) return status;

    std::string error;
    ls::Log::SetConsoleLevel(ParseLogLevel(options.LogLevel));
    // Loaded and checked once; every worker starts with it.
    ls::ContentLibrary library;
    fs::path contentDir;
    if (!ContentDirectory(options, contentDir, error)) {
        std::fprintf(stderr, "lastseat balance: %s\n", error.c_str());
        return 1;
    }
    if (!LoadContent(contentDir, library, error)) {
        std::fprintf(stderr, "%slastseat balance: the content in %s has errors\n", error.c_str(),
                     contentDir.c_str());
        return 1;
    }
    if (const int status = ReadLevels(args, library, plan)) return status;

    const std::vector<lstools::Job> jobs = lstools::MakeJobs(plan);
    std::vector<lstools::RunResult> results;
    if (!PlayAll(library, options, jobs, results)) return 1;

    const lstools::BalanceReport report = lstools::Summarise(plan, jobs, results);
    std::printf("%s", lstools::FormatTable(report).c_str());
    if (!args.ProofsDir.empty() && !WriteProofs(report, plan, options)) return 1;
    if (!args.JsonFile.empty() && !WriteJson(report, args.JsonFile)) return 1;
    return 0;
}

} // namespace lsapp
