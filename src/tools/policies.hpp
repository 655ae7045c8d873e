#pragma once
// The policies that read the street ahead (see policy.hpp).

#include <memory>

#include "tools/policy.hpp"

namespace lstools {

class Rehearsal;

std::unique_ptr<Policy> MakeCarefulPolicy();
// With a rehearsal (may be null) it plays the game on in copies before it acts.
std::unique_ptr<Policy> MakeBestPolicy(const Rehearsal* rehearsal);

} // namespace lstools
