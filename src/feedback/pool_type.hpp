#pragma once
// ePoolType: the kinds of pooled one-shot objects. The values are saved with the scene.

#include <string_view>

#include "platform/scene/reflect.hpp"

enum class ePoolType : int {
    None = 0,
    ChangePuff = 1, // the puff where a runner's equipment changes
    LeftFoot = 2,
    RightFoor = 3,
};

LS_ENUM_NAMES(ePoolType, {ePoolType::None, "None"}, {ePoolType::ChangePuff, "ChangePuff"},
              {ePoolType::LeftFoot, "LeftFoot"}, {ePoolType::RightFoor, "RightFoor"})

// The member's name as content writes it ("ChangePuff"); "" for a value without a name.
const char* ToString(ePoolType type);
// Parses a member name; false when `name` is none of them.
bool ParsePoolType(std::string_view name, ePoolType& out);
