/*
 * Plays the game on in a forked process and brings back what happened. Rehearsal::Play opens a
 * pipe and forks; the child runs PlayOn, which asks the holding rule before each step and notes
 * hits, releases and the outcome, then writes the figures and the release list to the pipe and
 * exits. The parent reads them, waits for the child and rebuilds the result. A play that cannot be
 * completed goes through Failed, whose empty result has Ran false.
 */
#include "tools/rehearsal.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/game_manager.hpp"
#include "platform/scene/log.hpp"
#include "platform/scene/time.hpp"
#include "platform/scene/world.hpp"
#include "runner/player_runner.hpp"
#include "traffic/bus_controller.hpp"

namespace lstools {

bool HeldAt(const std::vector<Release>& releases, double time) {
    for (const Release& r : releases)
        if (time >= r.From - 1e-9 && time < r.To - 1e-9) return false;
    return true;
}

namespace {

// The copy's side: plays on and tells what came of it.
Rehearsed PlayOn(ls::World& world, Hand hand, const Rehearsal::Holding& held, double until,
                 bool stopAtHit, double dt) {
    Rehearsed out;
    out.Ran = true;
    PlayerV2* runner = PlayerV2::Instance.Get();
    bool injured = runner && runner->Injured;
    bool riding = runner && runner->Ride() != RunnerMotion::RideKind::None;
    bool letGo = false;
    for (;;) {
        const double now = world.Time().UnscaledNow;
        out.EndedAt = now;
        if (now >= until - 1e-9) break;
        if (held(world, hand)) {
            PressTouchField(world, hand);
            if (letGo) out.Lets.back().To = now;
            letGo = false;
        } else {
            if (out.FirstLetGo < 0) out.FirstLetGo = now;
            hand.Release(world);
            // The stretch starts open-ended and is closed by the next hold: let go at 4.0 and held
            // again at 4.5, it becomes {4.0, 4.5}. If the play ends first, 1e18 stays.
            if (!letGo) out.Lets.push_back({now, 1e18});
            letGo = true;
        }
        world.Step(float(dt));
        const double after = world.Time().UnscaledNow;
        out.EndedAt = after;
        runner = PlayerV2::Instance.Get();
        if (runner) {
            const bool nowInjured = runner->Injured;
            const bool nowRiding = runner->Ride() != RunnerMotion::RideKind::None;
            // Only changes count: an injury already running when the play began is no hit, but a
            // fresh one or the end of a ride is. HitAt keeps the first.
            if (out.HitAt < 0 && ((nowInjured && !injured) || (riding && !nowRiding)))
                out.HitAt = after;
            injured = nowInjured;
            riding = nowRiding;
            if (runner->PathFollower) out.Progress = runner->PathFollower->GetDistance();
            out.Injured = nowInjured;
        }
        BusController* bus = BusController::Instance.Get();
        if (bus && bus->IsDecided()) {
            if (BrindleSDK::GameManager::Instance()->GloabalReferences.LevelFailed)
                out.BusFull = true;
            else
                out.Won = true;
            break;
        }
        // Comes after the decision check, so a win on the frame of a hit is still reported as won.
        if (stopAtHit && out.HitAt >= 0) break;
    }
    return out;
}

// What a copy writes back: the figures, then the releases.
struct Wire {
    // Sent as raw bytes, which works because both ends are the same program image. Lets is the
    // number of Release records that follow.
    bool Won, BusFull, Injured;
    double EndedAt, HitAt, Progress, FirstLetGo;
    uint32_t Lets;
};

bool WriteAll(int fd, const void* from, size_t size) {
    const char* data = static_cast<const char*>(from);
    while (size > 0) {
        // One write may take fewer bytes than asked for, so the rest goes in further rounds.
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool ReadAll(int fd, void* to, size_t size) {
    char* data = static_cast<char*>(to);
    while (size > 0) {
        const ssize_t n = read(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the pipe ended early, so a report cut short counts as a failure.
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

Rehearsed Rehearsal::Play(ls::World& world, const Hand& hand, const std::vector<Release>& releases,
                          double until, bool stopAtHit) const {
    return Play(
        world, hand,
        [&releases](ls::World& copy, const Hand&) {
            return HeldAt(releases, copy.Time().UnscaledNow);
        },
        until, stopAtHit);
}

Rehearsed Rehearsal::Play(ls::World& world, const Hand& hand, const Holding& held, double until,
                          bool stopAtHit) const {
    ++m_plays;
    int fds[2];
    if (pipe(fds) != 0) return Failed(std::string("cannot make a pipe: ") + std::strerror(errno));
    std::fflush(nullptr); // nothing buffered may be written twice
    const pid_t pid = fork();
    if (pid < 0) {
        // close may change errno, so the reason is kept first.
        const int why = errno;
        close(fds[0]);
        close(fds[1]);
        return Failed(std::string("cannot start a copy: ") + std::strerror(why));
    }
    if (pid == 0) {
        // The copy never returns: whatever happens in it, it ends here, so nothing it does
        // reaches the caller's loop (a worker would take jobs twice). A copy that fails reports
        // nothing, which the original reads as a play that did not run.
        close(fds[0]);
        try {
            // A caller may pass 1e18 to play the level out; the end of the run caps it.
            const Rehearsed out =
                PlayOn(world, hand, held, std::min(until, m_endOfRun), stopAtHit, m_dt);
            const Wire wire{out.Won,   out.BusFull,  out.Injured,    out.EndedAt,
                            out.HitAt, out.Progress, out.FirstLetGo, uint32_t(out.Lets.size())};
            if (WriteAll(fds[1], &wire, sizeof wire))
                WriteAll(fds[1], out.Lets.data(), out.Lets.size() * sizeof(Release));
        } catch (...) {
            _exit(1);
        }
        // No destructors, no flushing: the copy leaves everything as the original owns it.
        _exit(0);
    }
    // With this end left open, reading would never see the pipe end if the copy died before
    // reporting.
    close(fds[1]);
    Rehearsed out;
    Wire wire{};
    // Read before waiting: a report larger than the pipe's buffer blocks the copy in write until
    // it is drained, so waiting first could hang both.
    bool got = ReadAll(fds[0], &wire, sizeof wire);
    if (got) {
        out.Lets.resize(wire.Lets);
        got = ReadAll(fds[0], out.Lets.data(), out.Lets.size() * sizeof(Release));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        return Failed(WIFSIGNALED(status)
                          ? ls::Str("a copy was killed by signal ", WTERMSIG(status))
                          : ls::Str("a copy failed (exit status ", WEXITSTATUS(status), ")"));
    // The copy exits with 0 even when its write failed, so a short report is caught here.
    if (!got) return Failed("a copy ended without reporting");
    out.Ran = true;
    out.Won = wire.Won;
    out.BusFull = wire.BusFull;
    out.Injured = wire.Injured;
    out.EndedAt = wire.EndedAt;
    out.HitAt = wire.HitAt;
    out.Progress = wire.Progress;
    out.FirstLetGo = wire.FirstLetGo;
    return out;
}

Rehearsed Rehearsal::Failed(const std::string& why) const {
    if (++m_failures == 1)
        ls::Log::Warning("rehearsal: " + why + "; the player decides without it from here");
    return {};
}

} // namespace lstools
