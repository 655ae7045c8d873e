/*
 * Plans a set of simulated runs and turns their results into balance figures. The parsers choose
 * levels and policies, MakeJobs expands a plan into single runs, and Summarise folds the results
 * into counts, medians and one proof per level, which the formatters then write out. Jobs and
 * results are matched by index alone, so the caller must keep both lists in the same order.
 * Results can pass through a text form in between. Nothing here plays a level itself.
 */
#include "tools/balance.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace lstools {

namespace {

// Takes plain digits only, so a sign or a space fails. Nine digits reach at most 999999999, which
// fits a 32-bit int, so stoi cannot overflow. On failure `out` is unchanged.
bool ParseInt(const std::string& text, int& out) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::stoi(text);
    return true;
}

// Works on its own copy because it sorts. {4, 1, 3} gives 3 and {4, 1, 3, 2} gives 2.5; no values
// give no median, which keeps "never won" apart from 0.
std::optional<double> Median(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

nlohmann::json OrNull(const std::optional<double>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// Seventeen significant digits are enough for a double to read back as exactly the same value.
std::string Round17(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Nine significant digits do the same for a float; widening it to double for the call loses
// nothing.
std::string Round9(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}

} // namespace

// Empty text selects every level. `out` is filled only after all checks have passed, so it is
// empty on failure.
bool ParseLevels(const std::string& text, int levelCount, std::vector<int>& out,
                 std::string& error) {
    out.clear();
    int first = 1, last = levelCount;
    if (!text.empty()) {
        const size_t dash = text.find('-');
        // A single number sets both ends through the comma expression: "5" gives 5 to 5. Otherwise
        // the text splits at the first dash: "3-7" gives 3 and 7, while "3-", "-7" and "1-2-3"
        // fail in ParseInt.
        const bool ok = dash == std::string::npos ? ParseInt(text, first) && (last = first, true)
                                                  : ParseInt(text.substr(0, dash), first) &&
                                                        ParseInt(text.substr(dash + 1), last);
        if (!ok) {
            error = "--levels " + text + ": expected N or FIRST-LAST, as in 3-7";
            return false;
        }
        if (first > last) {
            error = "--levels " + text + ": the first level comes after the last";
            return false;
        }
        // The ends are in order by now, so testing the lowest against 1 and the highest against
        // the count covers the whole range.
        if (first < 1 || last > levelCount) {
            error =
                "--levels " + text + ": the content has levels 1 to " + std::to_string(levelCount);
            return false;
        }
    }
    for (int level = first; level <= last; ++level)
        out.push_back(level);
    return true;
}

// Empty text selects all known policies. On an unknown name `out` may already hold the names
// before it, so use it only when the result is true.
bool ParsePolicies(const std::string& text, std::vector<std::string>& out, std::string& error) {
    out.clear();
    const auto& known = PolicyNames();
    if (text.empty()) {
        out = known;
        return true;
    }
    std::string list;
    for (const auto& name : known)
        list += (list.empty() ? "" : ", ") + name;
    std::stringstream words(text);
    // Names must match exactly: spaces are not trimmed, and the empty word between two commas
    // counts as unknown.
    for (std::string name; std::getline(words, name, ',');) {
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            error = "--policies: unknown policy \"" + name + "\" (known: " + list + ")";
            return false;
        }
        // A repeated name is dropped and the first position kept. Summarise finds a policy by its
        // first match, so a second entry would get a row with no runs while the first counted
        // double.
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    }
    if (out.empty()) {
        error = "--policies: name at least one of " + list;
        return false;
    }
    return true;
}

// Two levels, three policies and five seeds give 30 jobs. Seeds run from 1 upward within each
// level and policy, an order Summarise needs to choose its proof.
std::vector<Job> MakeJobs(const BalancePlan& plan) {
    std::vector<Job> jobs;
    for (int level : plan.Levels)
        for (const auto& policy : plan.Policies)
            for (int seed = 1; seed <= plan.Seeds; ++seed)
                jobs.push_back({level, policy, uint64_t(seed)});
    return jobs;
}

// Each touch becomes an array of kind (1 press, 0 release), time, x and y, which DecodeResult
// reads by position. The outcome is stored as its number, so changing the order of Outcome changes
// what stored text means.
std::string EncodeResult(const RunResult& r) {
    nlohmann::json touches = nlohmann::json::array();
    for (const Touch& t : r.Touches)
        touches.push_back({t.Action == Touch::Kind::Press ? 1 : 0, t.Time, t.At.x, t.At.y});
    return nlohmann::json{{"end", int(r.End)},
                          {"time", r.Time},
                          {"seats", r.SeatsLeft},
                          {"at", r.EndedAt},
                          {"touches", touches}}
        .dump();
}

bool DecodeResult(const std::string& text, RunResult& out) {
    try {
        const auto j = nlohmann::json::parse(text);
        const int end = j.at("end").get<int>();
        // Keeps the cast below within the enum; it depends on Stuck staying the last Outcome.
        if (end < 0 || end > int(Outcome::Stuck)) return false;
        // Fields are filled as they are read, so a later failure leaves `out` partly changed.
        out.End = Outcome(end);
        out.Time = j.at("time").get<double>();
        out.SeatsLeft = j.at("seats").get<int>();
        out.EndedAt = j.at("at").get<double>();
        out.Touches.clear();
        for (const auto& t : j.at("touches"))
            out.Touches.push_back({t.at(0).get<int>() ? Touch::Kind::Press : Touch::Kind::Release,
                                   t.at(1).get<double>(),
                                   glm::vec2(t.at(2).get<float>(), t.at(3).get<float>())});
        return true;
    } catch (const nlohmann::json::exception&) {
        // Broken syntax, a missing key and a value of the wrong type all end here and give false
        // instead of an exception.
        return false;
    }
}

BalanceReport Summarise(const BalancePlan& plan, const std::vector<Job>& jobs,
                        const std::vector<RunResult>& results) {
    BalanceReport report;
    report.Plan = plan;
    // Figures, times and seats are all indexed by position in the plan, level first and then
    // policy, not by level number.
    report.Figures.assign(plan.Levels.size(), std::vector<PolicyFigures>(plan.Policies.size()));
    report.Proofs.assign(plan.Levels.size(), std::nullopt);
    std::vector<std::vector<std::vector<double>>> times(
        plan.Levels.size(), std::vector<std::vector<double>>(plan.Policies.size()));
    auto seats = times;
    // Stops at the shorter list, so jobs without a result are left out of the run count.
    for (size_t i = 0; i < jobs.size() && i < results.size(); ++i) {
        const size_t l = size_t(std::find(plan.Levels.begin(), plan.Levels.end(), jobs[i].Level) -
                                plan.Levels.begin());
        const size_t p =
            size_t(std::find(plan.Policies.begin(), plan.Policies.end(), jobs[i].Policy) -
                   plan.Policies.begin());
        // A failed find yields the list's size, so a job whose level or policy is not in the plan
        // is skipped here before it can index past the end.
        if (l >= plan.Levels.size() || p >= plan.Policies.size()) continue;
        PolicyFigures& f = report.Figures[l][p];
        const RunResult& r = results[i];
        ++f.Runs;
        switch (r.End) {
        case Outcome::Won:
            ++f.Wins;
            // Only wins add a time and a seat count, so the medians describe won runs, while Runs
            // counts every outcome.
            times[l][p].push_back(r.Time);
            seats[l][p].push_back(r.SeatsLeft);
            // Jobs come seed by seed, so the first win seen is the lowest seed's.
            if (jobs[i].Policy == "best" && !report.Proofs[l])
                report.Proofs[l] = Proof{jobs[i].Level, jobs[i].Seed, r};
            break;
        case Outcome::BusFull:
            ++f.BusFull;
            break;
        case Outcome::Stuck:
            ++f.Stuck;
            break;
        }
    }
    // Medians need the complete lists, so they wait until all results are sorted into their cells.
    for (size_t l = 0; l < plan.Levels.size(); ++l)
        for (size_t p = 0; p < plan.Policies.size(); ++p) {
            report.Figures[l][p].MedianTime = Median(times[l][p]);
            report.Figures[l][p].MedianSeatsLeft = Median(seats[l][p]);
        }
    return report;
}

std::string FormatTable(const BalanceReport& report) {
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "%-6s %-8s %5s %9s %11s %9s %8s %6s\n", "level", "policy",
                  "runs", "win rate", "median time", "seats left", "bus full", "stuck");
    out += line;
    for (size_t l = 0; l < report.Plan.Levels.size(); ++l)
        for (size_t p = 0; p < report.Plan.Policies.size(); ++p) {
            const PolicyFigures& f = report.Figures[l][p];
            // The dash stays when there is no median, that is, when the policy won no run on that
            // level.
            char time[16] = "-", seats[16] = "-";
            if (f.MedianTime) std::snprintf(time, sizeof time, "%.1f s", *f.MedianTime);
            if (f.MedianSeatsLeft) std::snprintf(seats, sizeof seats, "%.1f", *f.MedianSeatsLeft);
            // The win rate is scaled to whole percent, so 0.85 prints as 85%.
            std::snprintf(line, sizeof line, "%-6d %-8s %5d %8.0f%% %11s %9s %8d %6d\n",
                          report.Plan.Levels[l], report.Plan.Policies[p].c_str(), f.Runs,
                          100 * f.WinRate(), time, seats, f.BusFull, f.Stuck);
            out += line;
        }
    return out;
}

nlohmann::json ToJson(const BalanceReport& report) {
    nlohmann::json levels = nlohmann::json::array();
    nlohmann::json proofs = nlohmann::json::object();
    for (size_t l = 0; l < report.Plan.Levels.size(); ++l) {
        nlohmann::json policies = nlohmann::json::object();
        for (size_t p = 0; p < report.Plan.Policies.size(); ++p) {
            const PolicyFigures& f = report.Figures[l][p];
            policies[report.Plan.Policies[p]] = {{"runs", f.Runs},
                                                 {"wins", f.Wins},
                                                 {"win_rate", f.WinRate()},
                                                 {"median_time", OrNull(f.MedianTime)},
                                                 {"median_seats_left", OrNull(f.MedianSeatsLeft)},
                                                 {"bus_full", f.BusFull},
                                                 {"stuck", f.Stuck}};
        }
        const int level = report.Plan.Levels[l];
        levels.push_back({{"level", level}, {"policies", policies}});
        // Each level gets a key: an object when the best policy won, otherwise null, so readers
        // can tell an unproven level from one that was not played.
        if (const auto& proof = report.Proofs[l])
            proofs[std::to_string(level)] = {
                {"seed", proof->Seed}, {"file", ProofFileName(level)}, {"time", proof->Run.Time}};
        else
            proofs[std::to_string(level)] = nullptr;
    }
    return {{"levels", levels}, {"proofs", proofs}};
}

// Pads to two digits, so level 3 gives level_03.txt, and level 120 gives level_120.txt. ToJson and
// FormatProof both take the name from here, which keeps them in step.
std::string ProofFileName(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d.txt", level);
    return name;
}

// Writes a commented header with the replay command, then one line per touch. The replay length is
// rounded up after adding three seconds: a run that ended at 41.2 s gives 45.
std::string FormatProof(const Proof& proof, const std::string& contentArg) {
    const std::string file = ProofFileName(proof.Level);
    // Long enough to see the level-complete panel after the bus leaves.
    const int seconds = int(std::ceil(proof.Run.EndedAt + 3));
    char head[512];
    std::snprintf(head, sizeof head,
                  "# Level %d, won by the best policy with seed %llu: aboard %.2f s after the "
                  "start with %d seat(s) free.\n"
                  "# Replay it in a fresh data directory with the same seed:\n"
                  "#   lastseat --headless%s%s --data-dir \"$(mktemp -d)\" --level %d --seed %llu "
                  "--seconds %d --input %s --print-summary\n"
                  "# Times are exact (17 digits), so each touch lands in the frame it was made.\n",
                  proof.Level, (unsigned long long)proof.Seed, proof.Run.Time, proof.Run.SeatsLeft,
                  contentArg.empty() ? "" : " ", contentArg.c_str(), proof.Level,
                  (unsigned long long)proof.Seed, seconds, file.c_str());
    std::string out = head;
    // Touches keep their recorded order. A press at 1.5 s on (320, 480) becomes "1.5 press 320
    // 480"; a release has a time but no position.
    for (const Touch& t : proof.Run.Touches) {
        out += Round17(t.Time);
        if (t.Action == Touch::Kind::Press)
            out += " press " + Round9(t.At.x) + " " + Round9(t.At.y) + "\n";
        else
            out += " release\n";
    }
    return out;
}

} // namespace lstools
