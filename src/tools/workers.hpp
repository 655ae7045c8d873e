#pragma once
// Worker processes for runs that cannot share a process: the game keeps static singletons and
// events, so one process holds one World at a time. Each worker is forked from the caller (and
// so starts with whatever the caller loaded), takes the next job not yet taken whenever it is
// free, and sends each result back through a pipe. Which worker plays a job must not change its
// result.

#include <functional>
#include <string>
#include <vector>

namespace lstools {

// Runs work(i) for every i in [0, count) in `workers` forked processes and returns the results
// in job order, whatever the number of workers. Jobs are handed out in the order of `order` (a
// permutation of [0, count); empty: 0, 1, 2, ...). False (with `error`) when a worker failed.
bool RunInWorkers(size_t count, int workers, const std::function<std::string(size_t)>& work,
                  std::vector<std::string>& results, std::string& error,
                  const std::vector<size_t>& order = {});

// One worker per core this process may run on.
int AvailableCores();

} // namespace lstools
