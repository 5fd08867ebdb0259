// The advance burst: each particle gets a random size, push, delay, lifetime and shade of the
// tile's colour, then lives out its steps at the fixed rate.
#include "game/AdvanceParticles.h"

#include <cmath>
#include <random>
#include <string>

#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/Sprite.h"
#include "engine/World.h"
#include "rules/Tile.h"

namespace kolbrisk::game {

namespace {

// Divides the push into movement per fixed step: a push of 2.5 moves a particle 0.1 units.
constexpr float STEPS_PER_UNIT = 25;
// Taken from the upward push at each step, so a push of 2 rises for about 50 steps before falling.
constexpr float GRAVITY = 0.04f;
constexpr int FADE_OUT_STEPS = 30;
constexpr int FADE_IN_STEPS = 5;
// Alpha changes smaller than this are not written to the sprite.
constexpr float ALPHA_EPSILON = 0.0001f;

// Moves each channel the given share of its way to 1 and keeps alpha: 0.2 with amount 0.5 becomes
// 0.6.
engine::Color TowardWhite(engine::Color c, float amount) {
    return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

}  // namespace

void AdvanceParticles::Start() {
    CreateParticles();
}

void AdvanceParticles::CreateParticles() {
    // Both Start() and Spawn() come through here, so a burst may be asked for before Start() has
    // run. Once the particles exist they are reused, and a later change of count adds none.
    if (!_particles.empty()) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        engine::Node& particleNode = node().CreateChild("Particle " + std::to_string(i + 1));
        auto& sprite = particleNode.AddComponent<engine::Sprite>();
        sprite.size = particleSize;
        sprite.cornerRadius = particleCornerRadius;
        sprite.visible = false;
        Particle particle;
        particle.Renderer = &sprite;
        _particles.push_back(particle);
    }
}

void AdvanceParticles::Spawn(const rules::Tile& tile) {
    CreateParticles();
    std::mt19937& random = world().platform().Random();
    auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    auto integer = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // Every particle is reset, so a new burst takes over those still flying from the last one.
    for (Particle& p : _particles) {
        engine::Node& particleNode = p.Renderer->node();
        particleNode.localPosition = {tile.position.x, tile.position.y, 0};
        const float r = uniform(0.1f, 0.2f);
        particleNode.localScale = {r, r, 1};
        const float forceX = uniform(-1, 1);
        const float forceY = uniform(0.5f, 2.5f);
        p.Force = {forceX, forceY};
        p.Delay = integer(0, 4);
        p.Ttl = integer(60, 119);
        p.Time = 0;
        p.Color = TowardWhite(tile.color, uniform(0.2f, 0.7f));
        p.Color.a = 0;
        p.Renderer->color = p.Color;
        // Particles without a delay are shown at once, though at alpha 0 until their first step;
        // the others wait for FixedUpdate().
        p.Renderer->visible = p.Delay == 0;
    }
    _animate = true;
}

void AdvanceParticles::SetAlpha(Particle& particle, float alpha) {
    // Compares with the alpha last written, which spares the sprite a write while the value stands
    // still.
    if (std::fabs(alpha - particle.Color.a) < ALPHA_EPSILON) {
        return;
    }
    particle.Color.a = alpha;
    particle.Renderer->color = particle.Color;
}

void AdvanceParticles::FixedUpdate() {
    if (!_animate) {
        return;
    }
    bool anyAlive = false;
    for (Particle& p : _particles) {
        if (p.Ttl == 0) {
            continue;
        }
        // Set before the lifetime is counted down, so stepping ends one step after the last
        // particle has died.
        anyAlive = true;
        if (p.Delay > 0) {
            // The delay holds back only visibility and lifetime. The movement below runs
            // meanwhile, so a delayed particle appears a little away from the tile's centre.
            p.Delay -= 1;
            if (p.Delay == 0) {
                p.Renderer->visible = true;
            }
        } else {
            p.Ttl -= 1;
            p.Time += 1;
        }
        if (p.Ttl == 0) {
            p.Renderer->visible = false;
            continue;
        }
        engine::Node& particleNode = p.Renderer->node();
        // Moves with the current push first and lowers it afterwards, so the first step uses the
        // full push drawn in Spawn().
        particleNode.localPosition.x += p.Force.x / STEPS_PER_UNIT;
        particleNode.localPosition.y += p.Force.y / STEPS_PER_UNIT;
        p.Force.y -= GRAVITY;
        // Counts down with the remaining lifetime: 15 steps left give 0.5. Lifetimes start at 60
        // or more, so this never overlaps the first five steps, where Time 1 gives 0.2. The casts
        // keep the divisions from being whole-number ones, which would give 0.
        if (p.Ttl < FADE_OUT_STEPS) {
            SetAlpha(p, static_cast<float>(p.Ttl) / FADE_OUT_STEPS);
        } else if (p.Time < FADE_IN_STEPS) {
            SetAlpha(p, static_cast<float>(p.Time) / FADE_IN_STEPS);
        }
    }
    if (!anyAlive) {
        _animate = false;
    }
}

}  // namespace kolbrisk::game
