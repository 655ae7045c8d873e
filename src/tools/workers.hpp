#pragma once
// Worker processes for runs that cannot share a process: the game keeps static singletons and
// events, so one process holds one World at a time. Each worker is forked from the caller (and
// so starts with whatever the caller loaded), plays its share of the jobs one after another and
// sends each result back through a pipe.

#include <functional>
#include <string>
#include <vector>

namespace lstools {

// Runs work(i) for every i in [0, count) in `workers` forked processes and returns the results
// in job order, whatever the number of workers. False (with `error`) when a worker failed.
bool RunInWorkers(size_t count, int workers, const std::function<std::string(size_t)>& work,
                  std::vector<std::string>& results, std::string& error);

// One worker per core this process may run on.
int AvailableCores();

} // namespace lstools
