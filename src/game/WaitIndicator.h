// The spinner shown while the game scene waits for an advert to become ready: it grows in,
// turns a degree clockwise every frame, and shrinks away.
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace kolbrisk::engine {
class Sprite;
}

namespace kolbrisk::game {

// Its sprite is the one on its own node.
class WaitIndicator : public engine::Component {
public:
    void Awake() override;
    void Update() override;

    void Show();
    // Shrinks the spinner away and switches it off; the routine ends when it has gone.
    engine::Routine Hide();

    engine::Sprite& sprite() const { return *_spriteRenderer; }

private:
    engine::Sprite* _spriteRenderer = nullptr;
    engine::Tween _scale;
};

}  // namespace kolbrisk::game
