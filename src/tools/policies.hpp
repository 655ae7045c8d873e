#pragma once
// The policies that read the street ahead (see policy.hpp).

#include <memory>

#include "tools/policy.hpp"

namespace lstools {

std::unique_ptr<Policy> MakeCarefulPolicy();
std::unique_ptr<Policy> MakeBestPolicy();

} // namespace lstools
