// The burst of particles at the tile that triggered an advance: small squares in the tile's
// colour that fly up, fall back under gravity and fade, stepped at the fixed rate. Their random
// values come from the device's general generator, so a burst never changes a seeded game.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace kolbrisk::engine {
class Sprite;
}
namespace kolbrisk::rules {
class Tile;
}

namespace kolbrisk::game {

struct Particle {
    engine::Sprite* Renderer = nullptr;
    engine::Vec2 Force;  // velocity, in board units per 25 steps
    int Delay = 0;       // steps before it shows
    int Ttl = 0;         // steps left to live
    int Time = 0;        // steps lived
    engine::Color Color;
};

// Sits in the board's space, so that a tile's cell is a particle's position; the node's depth
// decides whether the burst is drawn in front of the raised tile.
class AdvanceParticles : public engine::Component {
public:
    // Scene settings: how many particles, and the look of one.
    int count = 24;
    engine::Vec2 particleSize{1, 1};
    float particleCornerRadius = 0.2f;

    void Start() override;
    void FixedUpdate() override;

    // Builds the hidden particles, once; a burst builds them first if needed.
    void CreateParticles();
    // Starts a burst at the tile; restarts every particle.
    void Spawn(const rules::Tile& tile);

    bool IsAnimating() const { return _animate; }
    const std::vector<Particle>& Particles() const { return _particles; }

private:
    void SetAlpha(Particle& particle, float alpha);

    std::vector<Particle> _particles;
    bool _animate = false;
};

}  // namespace kolbrisk::game
