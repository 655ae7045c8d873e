// careful and best: the two policies that read the street before they run.
#include <algorithm>
#include <iterator>
#include <optional>

#include "platform/scene/time.hpp"
#include "platform/scene/world.hpp"
#include "runner/player_runner.hpp"
#include "tools/forecast.hpp"
#include "tools/policies.hpp"
#include "tools/rehearsal.hpp"

namespace lstools {

namespace {

// How wary a careful person is: how close a car may come to where the runner will be before it
// stops, how far ahead it looks (seconds) and how far around it (distance).
struct Wariness {
    float CloseCall = 3.0f;
    double LookAhead = 1.4;
    float Around = 25.0f;
};

// Whether a careful person stops now: a moving car near it would come too close to where it
// would be running on. It looks at the cars that drive near it and where they and it will be over
// the next moments, nothing more (it does not know the lights' times, nor that cars stop for it).
bool CarefulWaits(const TrafficForecast& forecast, const Wariness& wary) {
    const RunnerState& r = forecast.Runner();
    const glm::vec2 here = forecast.RunnerAt(r.Arc);
    // Running on, it would go at least this fast.
    const double pace = std::max(r.Speed, 4.0);
    for (const auto& car : forecast.MovingCarsNear(here, wary.Around))
        for (double t = 0; t <= wary.LookAhead + 1e-9; t += 0.1) {
            const glm::vec2 c = car.Position + car.Velocity * float(t);
            if (glm::length(c - forecast.RunnerAt(r.Arc + pace * t)) < wary.CloseCall) return true;
        }
    return false;
}

// A person who runs, and stops when a car is about to cross its way.
class CarefulPolicy final : public Policy {
    void Look(ls::World& world) override { m_seen = m_forecast.Observe(world); }
    void Play(ls::World& world, Hand& hand) override {
        if (!m_seen || !CarefulWaits(m_forecast, Wariness{}))
            HoldField(world, hand);
        else
            LetGo(world, hand);
    }

    TrafficForecast m_forecast;
    bool m_seen = false;
};

// Looks ahead, and lets go only as long as a car needs to pass. Frame by frame it reads the
// street through the traffic forecast (cars along their lanes, the lights' times) and holds or
// lets go by it. With a rehearsal it also plays itself on in a copy of the game a few seconds
// ahead; where that meets a car, or the forecast lets go where holding would have kept clear, it
// tries letting go (or holding on) at other moments for other lengths and keeps whichever gets
// furthest. Without one (the window's autoplay) the forecast alone decides.
//
// That is its own way. With a rehearsal it first plays the whole level on in copies, in the
// ways a person might: holding throughout, carefully, its own way, and more or less carefully
// if none of those wins; then it plays for real the quickest way that won, exactly as it went
// in the copy. A way that wins without meeting a car is taken at once.
class BestPolicy final : public Policy {
public:
    explicit BestPolicy(const Rehearsal* rehearsal) : m_rehearsal(rehearsal) {}

private:
    // Clearance kept around the runner on top of its own radius.
    static constexpr float kMargin = 0.3f;
    // A release may wait this long and still be in time: otherwise it starts now.
    static constexpr double kLater = 0.1;
    static constexpr double kLongestWait = 4.0;
    static constexpr double kWaitStep = 0.2;
    // How long before it would have to start stopping it weighs its ways round a hit.
    static constexpr double kDecideWithin = 0.6;
    // How much further (in distance) taking a hit must get than waiting, to be chosen.
    static constexpr double kWorthIt = 2.0;

    // Rehearsed: how far ahead it plays itself on, and how long before the end of what was
    // played it looks again (time enough to stop for a car met there).
    static constexpr double kAhead = 5.0;
    static constexpr double kLookAgain = 2.0;
    // Ways round a hit are judged this long after it.
    static constexpr double kJudgeAfter = 2.0;
    // Releases start this long before the hit (or now), and last this long.
    static constexpr double kStartsBefore[] = {0.15, 0.3, 0.5, 0.75, 1.05, 1.4,
                                               1.8,  2.3, 2.9, 3.6,  4.4,  5.2};
    static constexpr double kLengths[] = {0.1, 0.2, 0.3, 0.45, 0.6, 0.8, 1.0,
                                          1.3, 1.6, 2.0, 2.5,  3.1, 3.8, 4.6};
    // Holding on where the forecast lets go, for this long.
    static constexpr double kHoldLengths[] = {0.25, 0.5, 1.0, 1.6, 2.5, 4.0};
    // A way that meets a car this much later is a step towards one that does not.
    static constexpr double kPutOff = 0.2;
    // Holding on where the forecast waits must get this much further to be chosen.
    static constexpr double kGain = 1.0;
    // Seconds played in copies for each second of the level, and a start allowance: enough for
    // the crossings, where it matters, and a report that stays quick.
    static constexpr double kShare = 0.5;
    static constexpr double kAllowance = 3.0;
    // Rehearsals one search may play.
    static constexpr int kSearchBudget = 14;
    // The ways a careful person may be wary, the plain careful policy's first.
    static constexpr Wariness kWary[] = {
        {}, {2.0f, 1.0, 25.0f}, {4.0f, 2.0, 25.0f}, {3.0f, 2.6, 30.0f}, {2.0f, 0.6, 25.0f}};

    // What the rehearsals decided on top of the forecast: stretches of time to let go in, and
    // stretches to hold on in whatever the forecast says.
    struct Overlay {
        std::vector<Release> Lets, Holds;
    };
    static bool Inside(const std::vector<Release>& spans, double t) { return !HeldAt(spans, t); }

    // A level played by a plan from its copies needs no more looking at the street.
    void Look(ls::World& world) override {
        if (!m_plan) m_seen = m_forecast.Observe(world);
    }

    void Reset() override {
        m_overlay = {};
        m_lookAt = 0;
        m_started = -1;
        m_rehearsed = 0;
        m_planned = false;
        m_plan.reset();
    }
    void Play(ls::World& world, Hand& hand) override {
        if (!m_seen) {
            HoldField(world, hand);
            return;
        }
        const double now = world.Time().UnscaledNow;
        if (m_rehearsal && !m_planned) {
            m_planned = true;
            m_plan = Plan(world, hand);
        }
        if (m_plan ? HeldAt(*m_plan, now) : Adapt(world, hand, now))
            HoldField(world, hand);
        else
            LetGo(world, hand);
    }

    // The whole level played on in copies, in several ways: the releases of the quickest that
    // won, else of its own way. None when no copy could be played.
    std::optional<std::vector<Release>> Plan(ls::World& world, const Hand& hand) {
        std::optional<Rehearsed> chosen;
        bool played = false;
        // Keeps the quickest win; true once that win met no car, so nothing else need be tried.
        auto settles = [&](Rehearsed r) {
            played = played || r.Ran;
            if (r.Ran && r.Won && (!chosen || r.EndedAt < chosen->EndedAt)) chosen = std::move(r);
            return chosen && chosen->HitAt < 0;
        };
        auto playOn = [&](const Rehearsal::Holding& held) {
            return m_rehearsal->Play(world, hand, held, 1e18, false);
        };
        auto careful = [&](const Wariness& wary) {
            return playOn(Watching(
                [this, wary](ls::World&, const Hand&) { return !CarefulWaits(m_forecast, wary); }));
        };
        if (settles(playOn([](ls::World&, const Hand&) { return true; }))) return chosen->Lets;
        if (settles(careful(kWary[0]))) return chosen->Lets;
        Rehearsed own = playOn(Watching([this](ls::World& copy, const Hand& copyHand) {
            return Adapt(copy, copyHand, copy.Time().UnscaledNow);
        }));
        if (settles(own)) return chosen->Lets;
        for (size_t i = 1; i < std::size(kWary) && !chosen; ++i)
            settles(careful(kWary[i]));
        if (chosen) return chosen->Lets;
        if (own.Ran) return own.Lets;
        if (!played) m_rehearsal = nullptr; // no copies here: the forecast alone decides
        return std::nullopt;
    }

    // A way of holding to play in a copy: each frame it looks at the copy's street as the policy
    // looks at the game's, holds while it cannot see it, and else holds when `decide` says so.
    template <class Decide> Rehearsal::Holding Watching(Decide decide) {
        return [this, decide](ls::World& copy, const Hand& copyHand) {
            m_seen = m_forecast.Observe(copy);
            return !m_seen || decide(copy, copyHand);
        };
    }

    // Its own way: whether to hold now.
    bool Adapt(ls::World& world, const Hand& hand, double now) {
        if (m_started < 0) m_started = now;
        // Rehearsals cost a few times the game's own frames at most; past that, the forecast
        // decides until the level has been played long enough to afford another.
        const bool affordable = m_rehearsed < kShare * (now - m_started) + kAllowance;
        if (m_rehearsal && affordable && now >= m_lookAt - 1e-9 && !Rehearse(world, hand, now))
            m_rehearsal = nullptr; // no copies here: the forecast alone decides
        return Decide(m_overlay, now);
    }

    bool Decide(const Overlay& overlay, double now) {
        if (Inside(overlay.Holds, now)) return true;
        if (Inside(overlay.Lets, now)) return false;
        return Holds();
    }

    // Plays itself on with `overlay` in a copy of the game.
    Rehearsed Try(ls::World& world, const Hand& hand, const Overlay& overlay, double until,
                  bool stopAtHit) {
        const Rehearsed r =
            m_rehearsal->Play(world, hand, Watching([this, &overlay](ls::World& copy, const Hand&) {
                                  return Decide(overlay, copy.Time().UnscaledNow);
                              }),
                              until, stopAtHit);
        if (r.Ran) m_rehearsed += r.EndedAt - world.Time().UnscaledNow;
        return r;
    }

    // Rehearses the next seconds; mends what they show. False when no copy could be played.
    bool Rehearse(ls::World& world, const Hand& hand, double now) {
        // What is still to come of the overlay.
        for (auto* spans : {&m_overlay.Lets, &m_overlay.Holds})
            spans->erase(std::remove_if(spans->begin(), spans->end(),
                                        [&](const Release& r) { return r.To <= now + 1e-9; }),
                         spans->end());
        if (m_forecast.NearbyCars() == 0) {
            // Nothing on the street could meet the runner before the next frame's look.
            m_lookAt = now;
            return true;
        }
        const Rehearsed on = Try(world, hand, m_overlay, now + kAhead, true);
        if (!on.Ran) return false;
        if (on.Won) {
            m_lookAt = 1e18;
            return true;
        }
        const bool hit = on.HitAt >= 0;
        const double judge = hit ? on.HitAt + kJudgeAfter : on.EndedAt;
        double best = -1e18;
        if (hit) {
            // Taking the hit: how far by then, less what the injury still costs.
            const Rehearsed taken = Try(world, hand, m_overlay, judge, false);
            if (!taken.Ran) return false;
            best = Score(taken, judge);
        } else {
            best = Score(on, judge) + kGain;
        }
        if (!hit && on.FirstLetGo < 0) {
            m_lookAt = now + kAhead - kLookAgain;
            return true;
        }

        return Search(world, hand, WaysRound(on, now, judge), on, now, judge, best);
    }

    // The other ways: let go somewhat before the hit for a while, or hold on where the forecast
    // let go. In the order they are tried: the forecast's clear ways first, then by how far each
    // could get with nothing in its way; a way that keeps clear gets nearly that far, so a search
    // ends once no untried way could beat the best.
    struct Way {
        Overlay Then;
        double Bound;
        bool Clear; // by the forecast
    };
    std::vector<Way> WaysRound(const Rehearsed& on, double now, double judge) {
        std::vector<Way> ways;
        if (on.HitAt >= 0)
            for (const double before : kStartsBefore) {
                const double from = std::max(now, on.HitAt - before);
                if (!ways.empty() && from == ways.back().Then.Lets.back().From) break;
                for (const double length : kLengths) {
                    if (from + length > judge - 0.3) break;
                    Way w{m_overlay, 0, false};
                    w.Then.Lets.push_back({from, from + length});
                    w.Bound = Bound(w.Then.Lets, now, judge);
                    w.Clear = !m_forecast.Foresee({from - now, length}, kMargin).Hit;
                    ways.push_back(std::move(w));
                }
            }
        if (on.FirstLetGo >= 0)
            for (const double length : kHoldLengths) {
                Way w{m_overlay, 0, false};
                w.Then.Holds.push_back({on.FirstLetGo, on.FirstLetGo + length});
                w.Bound = Bound(w.Then.Lets, now, judge);
                ways.push_back(std::move(w));
            }
        std::stable_sort(ways.begin(), ways.end(), [](const Way& a, const Way& b) {
            return a.Clear != b.Clear ? a.Clear : a.Bound > b.Bound;
        });
        return ways;
    }

    // Rehearses the ways in turn and takes the one that gets furthest clear of cars by `judge`
    // (beating `best`); with none clear, the one that puts the hit off longest, to look for a way
    // round that one the next frame. False when no copy could be played.
    bool Search(ls::World& world, const Hand& hand, const std::vector<Way>& ways,
                const Rehearsed& on, double now, double judge, double best) {
        const bool hit = on.HitAt >= 0;
        int budget = kSearchBudget;
        const Overlay* chosen = nullptr;
        double latestHit = on.HitAt + kPutOff;
        const Overlay* putOff = nullptr;
        for (const Way& w : ways) {
            if (w.Bound <= best) {
                if (w.Clear) continue;
                break;
            }
            if (budget-- <= 0) break;
            const Rehearsed r = Try(world, hand, w.Then, judge, true);
            if (!r.Ran) return false;
            if (r.HitAt >= 0) {
                if (hit && r.HitAt > latestHit) {
                    latestHit = r.HitAt;
                    putOff = &w.Then;
                }
                continue;
            }
            const double score = Score(r, judge);
            if (score > best) {
                best = score;
                chosen = &w.Then;
            }
        }
        if (!chosen && putOff) {
            m_overlay = *putOff;
            m_lookAt = now;
            return true;
        }
        if (chosen) m_overlay = *chosen;
        // What was chosen was played up to `judge`: look again before then.
        m_lookAt = std::max(now + TrafficForecast::kStep, judge - kLookAgain);
        return true;
    }

    // How far a rehearsal got by `judge`: a win beats any distance, a lost race is worst, and an
    // injury still running costs what it will.
    double Score(const Rehearsed& r, double judge) const {
        if (r.Won) return 1e9 - r.EndedAt;
        if (r.BusFull) return -1e9 + r.EndedAt;
        double score = r.Progress;
        const RunnerState& runner = m_forecast.Runner();
        if (r.HitAt >= 0 && runner.HealTime > 0)
            score -= runner.HitCost * std::max(0.0, 1 - (judge - r.HitAt) / runner.HealTime);
        return score;
    }

    // How far the runner could get by `until` on these releases with nothing in its way.
    double Bound(const std::vector<Release>& releases, double now, double until) const {
        RunnerState r = m_forecast.Runner();
        const double frame = 1.0 / 60.0;
        for (double t = now; t < until - 1e-9; t += frame) {
            if (HeldAt(releases, t) && t - now >= r.NoRunFor) {
                if (r.Speed < r.MaxSpeed) r.Speed += r.Acceleration * frame;
            } else if (r.Speed > 0) {
                r.Speed -= r.Deceleration * frame;
            }
            r.Arc += std::max(0.0, r.Speed) * frame;
        }
        return r.Arc + 0.5; // a little slack for the speed model's rounding
    }

    bool Holds() {
        if (m_forecast.NearbyCars() == 0) return true;
        // Holding on through is best when it keeps clear; a hit far enough off leaves time to
        // stop later: run on for now. So only the next moments are foreseen.
        const RunnerState& r = m_forecast.Runner();
        const double stopping = r.Deceleration > 0 ? std::max(0.0, r.Speed) / r.Deceleration : 0;
        const int soon = int((stopping + kDecideWithin) / TrafficForecast::kStep + 1e-9);
        if (!m_forecast.Foresee({1e9, 0}, kMargin, soon).Hit) return true;
        // Else the plan that gets furthest without a hit: let go now or a moment later, for as
        // long as a car needs to pass. First with room to spare, then with none. A wait that
        // costs more than the hit would is not worth it: then it runs on and takes the hit.
        const double runOn = m_forecast.Reach({1e9, 0}) - r.HitCost;
        for (const float margin : {kMargin, 0.0f}) {
            double furthest = -1;
            bool holdNow = true;
            for (const double at : {kLater, 0.0})
                for (double d = kWaitStep; d <= kLongestWait + 1e-9; d += kWaitStep) {
                    // The runner gets as far on a plan that keeps clear as on an empty street,
                    // and less far the longer it waits: the first clear wait is this start's
                    // best, and none past one that cannot beat the best so far is foreseen.
                    if (m_forecast.Reach({at, d}) <= furthest + 1e-6) break;
                    const auto plan = m_forecast.Foresee({at, d}, margin);
                    if (plan.Hit) continue;
                    furthest = plan.Progress;
                    holdNow = at > 0;
                    break;
                }
            if (furthest >= 0) return holdNow || runOn > furthest + kWorthIt;
        }
        // No way keeps clear: put the hit off as long as possible.
        int latest = 0;
        for (double d = kWaitStep; d <= kLongestWait + 1e-9; d += kWaitStep)
            latest = std::max(latest, m_forecast.Foresee({0, d}, 0.0f).Hit);
        return m_forecast.Foresee({1e9, 0}, 0.0f).Hit >= latest;
    }

    TrafficForecast m_forecast;
    bool m_seen = false;
    const Rehearsal* m_rehearsal = nullptr;
    Overlay m_overlay;      // as rehearsed
    double m_lookAt = 0;    // when to rehearse again
    double m_started = -1;  // when it began to play this level
    double m_rehearsed = 0; // seconds of the game played in copies for this level
    bool m_planned = false; // the whole level was played on in copies
    std::optional<std::vector<Release>> m_plan; // the way chosen there, to play now
};

} // namespace

std::unique_ptr<Policy> MakeCarefulPolicy() {
    return std::make_unique<CarefulPolicy>();
}

std::unique_ptr<Policy> MakeBestPolicy(const Rehearsal* rehearsal) {
    return std::make_unique<BestPolicy>(rehearsal);
}

} // namespace lstools
