/*
 * Compares each world's signature with that of the last drawn frame and passes on only changed,
 * first or forced frames.
 */
#include "engine/IdleRenderer.h"

namespace kolbrisk::engine {

void IdleRenderer::Draw(const World& world) {
    const uint64_t signature = _signature.Of(world);
    _drew = _forced || !_anyDrawn || signature != _lastDrawn;
    _forced = false;
    if (!_drew) {
        ++_stillFrames;
        return;
    }
    _stillFrames = 0;
    _renderer.Draw(world);
    _lastDrawn = signature;
    _anyDrawn = true;
}

}  // namespace kolbrisk::engine
