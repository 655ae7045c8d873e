#pragma once
// LevelContainer: a record naming one level; kept for authored data that lists levels.

#include "core/level.hpp"

namespace BrindleSDK {

struct LevelContainer {
    ls::Ref<::Level> Level;

    static void Reflect(ls::FieldTable<LevelContainer>& t) {
        t.Field("Level", &LevelContainer::Level);
    }
};

} // namespace BrindleSDK
