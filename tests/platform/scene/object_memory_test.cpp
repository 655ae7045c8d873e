// Objects' memory: what a burst of objects left free goes back to the heap; what objects still
// use stays theirs.
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/world.hpp"

namespace {

// A size no other object has, so its free list holds only what this test frees.
class Bulky : public ls::Component {
    LS_OBJECT_INLINE(Bulky, ls::Component, "ObjectMemoryTestBulky")
public:
    unsigned char Payload[900] = {};
};

void Fill(Bulky& b, unsigned char value) {
    std::memset(b.Payload, value, sizeof b.Payload);
}
bool Holds(const Bulky& b, unsigned char value) {
    for (unsigned char c : b.Payload)
        if (c != value) return false;
    return true;
}

TEST(ObjectMemory, FreeSlabsGoBackAndLiveObjectsKeepTheirs) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "objects use the heap directly under the address sanitizer";
#endif
    ls::World keep;
    auto burst = std::make_unique<ls::World>();
    std::vector<Bulky*> kept;
    // Five hundred of them (some slabs' worth), one in every hundred in a World that stays.
    for (int i = 0; i < 500; ++i) {
        ls::World& w = i % 100 == 50 ? keep : *burst;
        Bulky& b = w.CreateGameObject("bulky").AddComponent<Bulky>();
        Fill(b, 0x5A);
        if (&w == &keep) kept.push_back(&b);
    }
    burst.reset();
    const std::size_t released = ls::Object::ReleaseFreeMemory();
    EXPECT_GE(released, std::size_t(64 * 1024)) << "the burst's slabs go back";
    EXPECT_EQ(ls::Object::ReleaseFreeMemory(), 0u) << "nothing more was freed since";

    // New objects take fresh memory; none of it is where the kept ones live.
    ls::World next;
    for (int i = 0; i < 500; ++i)
        Fill(next.CreateGameObject("again").AddComponent<Bulky>(), 0xA5);
    ASSERT_EQ(kept.size(), 5u);
    for (Bulky* b : kept)
        EXPECT_TRUE(Holds(*b, 0x5A));
}

} // namespace
