/*
 * Splits a range of jobs over forked processes and gathers their string results in the parent.
 * Children claim positions from a counter in shared memory and write framed results down a pipe
 * each; the parent polls the pipes, cuts whole frames out of each child's buffer and files them by
 * job index. Reading comes before reaping, since a child blocked on a full pipe cannot exit until
 * someone drains it.
 */
#include "tools/workers.hpp"

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace lstools {

namespace {

// A pipe may accept only part of the data, so the loop advances by what was taken. Size 0 succeeds
// at once, which lets an empty result through.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// The next job to hand out, in memory the workers share: each takes the next one as soon as it
// is free, so a worker that drew short runs never idles while the other plays long ones.
struct JobCounter {
    std::atomic<size_t> Next{0};
};
static_assert(std::atomic<size_t>::is_always_lock_free, "the counter is shared between processes");

// A worker's life: jobs taken from the counter until none are left, each result framed as
// "<job> <bytes>\n<bytes>".
[[noreturn]] void Work(int fd, JobCounter& jobs, size_t count, const std::vector<size_t>& order,
                       const std::function<std::string(size_t)>& work) {
    // fetch_add returns the old value, so no two workers get the same k. Each worker overshoots
    // once as it stops: 5 jobs and 2 workers leave the counter at 7.
    for (size_t k; (k = jobs.Next.fetch_add(1)) < count;) {
        const size_t i = order.empty() ? k : order[k];
        const std::string result = work(i);
        char header[64];
        // Job 3 with result "abc" is sent as "3 3\nabc".
        const int n = std::snprintf(header, sizeof header, "%zu %zu\n", i, result.size());
        if (!WriteAll(fd, header, size_t(n)) || !WriteAll(fd, result.data(), result.size()))
            _exit(3);
    }
    close(fd);
    // Skips the destructors of statics the parent also owns.
    _exit(0);
}

// With the size equal to `count`, the range and duplicate checks are enough to prove that no index
// is missing: {0, 2, 2} fails at the second 2.
bool IsPermutation(const std::vector<size_t>& order, size_t count) {
    if (order.size() != count) return false;
    std::vector<bool> seen(count, false);
    for (size_t i : order) {
        if (i >= count || seen[i]) return false;
        seen[i] = true;
    }
    return true;
}

// Takes every complete frame off the front of `buffer`.
bool TakeFrames(std::string& buffer, std::vector<std::string>& results, std::vector<bool>& done,
                std::string& error) {
    for (;;) {
        const size_t eol = buffer.find('\n');
        if (eol == std::string::npos) return true;
        size_t job = 0, bytes = 0;
        if (std::sscanf(buffer.c_str(), "%zu %zu", &job, &bytes) != 2 || job >= results.size()) {
            error = "a worker sent a malformed result";
            return false;
        }
        // The rest of the frame is still to come, so the header stays and is parsed again after
        // the next read. "3 5\nab" holds 6 bytes of the 9 it needs. Going by length lets a result
        // contain newlines.
        if (buffer.size() < eol + 1 + bytes) return true;
        results[job] = buffer.substr(eol + 1, bytes);
        done[job] = true;
        buffer.erase(0, eol + 1 + bytes);
    }
}

} // namespace

int AvailableCores() {
#ifndef __EMSCRIPTEN__ // the node build has no affinity call
    cpu_set_t set;
    // The affinity mask can be smaller than the machine; the count of online cores is the
    // fallback.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int(n) : 1;
}

bool RunInWorkers(size_t count, int workers, const std::function<std::string(size_t)>& work,
                  std::vector<std::string>& results, std::string& error,
                  const std::vector<size_t>& order) {
    results.assign(count, std::string());
    if (count == 0) return true;
    if (!order.empty() && !IsPermutation(order, count)) {
        error = "the order of the jobs is not a permutation of them";
        return false;
    }
    // Between 1 and `count` workers: 0 asked for gives 1, and 8 for 3 jobs gives 3.
    const size_t n = std::min(size_t(std::max(workers, 1)), count);
    // Mapped shared and before the forks; with a private page each child would count alone and run
    // every job.
    void* shared = mmap(nullptr, sizeof(JobCounter), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        error = std::string("cannot share the job counter: ") + std::strerror(errno);
        return false;
    }
    JobCounter* jobs = new (shared) JobCounter;
    struct Unmap {
        void* Memory;
        ~Unmap() { munmap(Memory, sizeof(JobCounter)); }
    } unmap{shared};
    std::fflush(nullptr); // nothing buffered may be written twice
    struct Child {
        pid_t Pid = -1;
        int Fd = -1;
        std::string Buffer;
    };
    std::vector<Child> children(n);
    // Should the system refuse a pipe or a process part way, the workers already started are
    // stopped and reaped, and their pipes closed: none runs on with no one reading it.
    auto giveUp = [&](size_t started, const char* what) {
        // errno is read first, as the close and kill calls below may change it.
        error = std::string(what) + std::strerror(errno);
        for (size_t k = 0; k < started; ++k) {
            close(children[k].Fd);
            kill(children[k].Pid, SIGKILL);
            while (waitpid(children[k].Pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        return false;
    };
    for (size_t w = 0; w < n; ++w) {
        int fds[2];
        if (pipe(fds) != 0) return giveUp(w, "cannot make a pipe: ");
        const pid_t pid = fork();
        if (pid < 0) {
            const int why = errno;
            close(fds[0]);
            close(fds[1]);
            errno = why;
            return giveUp(w, "cannot start a worker: ");
        }
        if (pid == 0) {
            close(fds[0]);
            // Read ends inherited from earlier workers' pipes. Kept open, they would stop a
            // sibling's write from failing once the parent has closed its own end.
            for (size_t k = 0; k < w; ++k)
                close(children[k].Fd);
            Work(fds[1], *jobs, count, order, work);
        }
        // The parent's read sees the end of the pipe only when no write end is left, and later
        // forks must not inherit this one.
        close(fds[1]);
        children[w].Pid = pid;
        children[w].Fd = fds[0];
    }

    std::vector<bool> done(count, false);
    bool ok = true;
    size_t open = n;
    while (open > 0) {
        std::vector<pollfd> polls;
        // Finished workers are left out of `polls`, so positions shift: with worker 0 done,
        // polls[0] belongs to worker 1.
        std::vector<size_t> owner;
        for (size_t w = 0; w < n; ++w)
            if (children[w].Fd >= 0) {
                polls.push_back({children[w].Fd, POLLIN, 0});
                owner.push_back(w);
            }
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            error = std::string("poll: ") + std::strerror(errno);
            ok = false;
            break;
        }
        for (size_t k = 0; k < polls.size(); ++k) {
            // A hang-up can arrive with data still in the pipe, so it too leads to a read; only a
            // read of 0 or an error closes the pipe.
            if (!(polls[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Child& child = children[owner[k]];
            char chunk[1 << 16];
            const ssize_t got = read(child.Fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                close(child.Fd);
                child.Fd = -1;
                --open;
                continue;
            }
            child.Buffer.append(chunk, size_t(got));
            // After a bad frame parsing stops but reading goes on, so that the workers can finish
            // writing and exit.
            if (ok && !TakeFrames(child.Buffer, results, done, error)) ok = false;
        }
    }
    // Runs after a failure too, so no child is left unreaped. A pipe is still open here only if
    // poll failed.
    for (size_t w = 0; w < n; ++w) {
        if (children[w].Fd >= 0) close(children[w].Fd);
        int status = 0;
        while (waitpid(children[w].Pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (ok && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            error =
                "worker " + std::to_string(w + 1) + " of " + std::to_string(n) +
                (WIFSIGNALED(status) ? " was killed by signal " + std::to_string(WTERMSIG(status))
                                     : " failed");
            ok = false;
        }
    }
    // `done` tells a job that returned an empty string from one that never reported.
    for (size_t i = 0; ok && i < count; ++i)
        if (!done[i]) {
            error = "no result came back for run " + std::to_string(i + 1);
            ok = false;
        }
    return ok;
}

} // namespace lstools
