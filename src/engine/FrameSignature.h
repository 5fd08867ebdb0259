// A fingerprint of what a frame would show: every drawn sprite, text and interface image with
// its place and size in whole screen pixels and its colour in 8-bit channels. Two frames with
// the same fingerprint look the same, so the loop can leave the second undrawn; motion too
// slow to move a pixel leaves it unchanged.
#pragma once

#include <cstdint>
#include <vector>

namespace kolbrisk::engine {

class Canvas;
class World;

class FrameSignature {
public:
    // Reads the scene; changes nothing. Allocates nothing once its canvas list has grown.
    uint64_t Of(const World& world);

private:
    std::vector<const Canvas*> _canvases;
};

}  // namespace kolbrisk::engine
