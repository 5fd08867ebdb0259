// The advance burst: where and how its particles start, their flight at the fixed rate, and its
// independence from the game's random source.
#include <gtest/gtest.h>

#include "GameFlowScene.h"
#include "engine/Sprite.h"

namespace kolbrisk::game::testing {
namespace {

struct AdvanceParticlesTest : ::testing::Test {
    GameFlowScene s;
    AdvanceParticles& burst = s.particles;
    rules::Tile& tile = s.AddTile(2, 3, 4);

    AdvanceParticlesTest() {
        s.h.frameDuration = engine::Time::FIXED_DELTA_TIME;  // one fixed step per frame
        s.h.Step();
    }
};

TEST_F(AdvanceParticlesTest, BurstStartsAtTheTileInItsShades) {
    ASSERT_EQ(burst.Particles().size(), static_cast<size_t>(burst.count));
    for (const Particle& p : burst.Particles()) {
        EXPECT_FALSE(p.Renderer->visible);
    }
    EXPECT_EQ(burst.Particles()[0].Renderer->node().name, "Particle 1");

    burst.Spawn(tile);
    EXPECT_TRUE(burst.IsAnimating());
    for (const Particle& p : burst.Particles()) {
        const engine::Node& n = p.Renderer->node();
        EXPECT_FLOAT_EQ(n.localPosition.x, 3);
        EXPECT_FLOAT_EQ(n.localPosition.y, 4);
        EXPECT_GE(n.localScale.x, 0.1f);
        EXPECT_LE(n.localScale.x, 0.2f);
        EXPECT_EQ(n.localScale.x, n.localScale.y);
        EXPECT_GE(p.Force.x, -1);
        EXPECT_LE(p.Force.x, 1);
        EXPECT_GE(p.Force.y, 0.5f);
        EXPECT_LE(p.Force.y, 2.5f);
        EXPECT_GE(p.Delay, 0);
        EXPECT_LE(p.Delay, 4);
        EXPECT_GE(p.Ttl, 60);
        EXPECT_LE(p.Ttl, 119);
        EXPECT_EQ(p.Renderer->visible, p.Delay == 0);
        EXPECT_EQ(p.Renderer->color.a, 0);
        // Between the tile's colour and white, a fifth to seven tenths of the way.
        const float share = (p.Color.r - tile.color.r) / (1 - tile.color.r);
        EXPECT_GE(share, 0.2f - 1e-4f);
        EXPECT_LE(share, 0.7f + 1e-4f);
        EXPECT_NEAR((p.Color.g - tile.color.g) / (1 - tile.color.g), share, 1e-4f);
    }
}

TEST_F(AdvanceParticlesTest, ParticlesRiseFallFadeAndEnd) {
    burst.Spawn(tile);
    const Particle& first = burst.Particles()[0];
    const float startY = first.Renderer->node().localPosition.y;
    s.h.Step(10);
    EXPECT_GT(first.Renderer->node().localPosition.y, startY);
    EXPECT_TRUE(first.Renderer->visible);
    EXPECT_GT(first.Renderer->color.a, 0);

    s.h.Step(55);  // 65 steps: gravity has turned every flight still under way downwards
    for (const Particle& p : burst.Particles()) {
        if (p.Ttl > 0) {
            EXPECT_LT(p.Force.y, 0);
        }
    }
    EXPECT_TRUE(burst.IsAnimating());
    ASSERT_TRUE(s.h.StepUntil([&] { return !burst.IsAnimating(); }, 70));
    for (const Particle& p : burst.Particles()) {
        EXPECT_EQ(p.Ttl, 0);
        EXPECT_FALSE(p.Renderer->visible);
        EXPECT_LT(p.Renderer->color.a, 0.05f);
    }
}

// The burst draws from the device's source; the game's own random source is its core's, out of
// the burst's reach.
TEST_F(AdvanceParticlesTest, SuccessiveBurstsDrawFreshForces) {
    burst.Spawn(tile);
    const float firstForce = burst.Particles()[0].Force.x;
    burst.Spawn(tile);
    EXPECT_NE(burst.Particles()[0].Force.x, firstForce);
}

}  // namespace
}  // namespace kolbrisk::game::testing
