#include "core/first_run.hpp"

#include "core/storage_keys.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/world.hpp"

namespace {

// The decision lives in the World's asset store, so it belongs to one run: a new World (a new
// run, or the next test) decides afresh, and nothing stale survives it.
class FirstRunDecision final : public ls::Asset {
    LS_OBJECT_INLINE(FirstRunDecision, ls::Asset, "FirstRunDecision")
public:
    bool First = false;
};

bool MarkerAbsent() {
    return !ls::PreferenceStore::Current().HasKey(StorageKeys::Welcome);
}

FirstRunDecision* Find(ls::World& world) {
    auto found = world.Assets().FindAll<FirstRunDecision>();
    return found.empty() ? nullptr : found.front();
}

FirstRunDecision& DecideIn(ls::World& world) {
    FirstRunDecision* decision = Find(world);
    if (!decision) {
        auto owned = std::make_unique<FirstRunDecision>();
        owned->SetName("FirstRunDecision");
        decision = static_cast<FirstRunDecision*>(&world.Assets().Add(std::move(owned)));
    }
    decision->First = MarkerAbsent();
    ls::Log::Debug(decision->First ? "first run: no \"welcome\" marker yet"
                                   : "first run: no, welcome back");
    return *decision;
}

} // namespace

namespace FirstRun {

void Decide() {
    if (ls::World* world = ls::World::Current()) DecideIn(*world);
}

bool IsFirstRun() {
    ls::World* world = ls::World::Current();
    if (!world) return MarkerAbsent();
    if (FirstRunDecision* decision = Find(*world)) return decision->First;
    return DecideIn(*world).First;
}

} // namespace FirstRun
