// Tweens of the things the game animates: node positions and scales, colours of sprites, texts
// and images, anchors of interface rectangles, and free values. Each belongs to its node.
#pragma once

#include <functional>

#include "engine/Math.h"
#include "engine/Tween.h"

namespace kolbrisk::engine {

class Node;
class Sprite;
class Text;
class Image;
class RectTransform;

Tween DOLocalMove(Node& node, Vec3 end, double duration);
Tween DOLocalMoveX(Node& node, float end, double duration);
Tween DOLocalMoveY(Node& node, float end, double duration);
Tween DOScale(Node& node, Vec3 end, double duration);
Tween DOColor(Sprite& sprite, Color end, double duration);
Tween DOColor(Text& text, Color end, double duration);
Tween DOColor(Image& image, Color end, double duration);
Tween DOFade(Sprite& sprite, float alpha, double duration);
Tween DOFade(Text& text, float alpha, double duration);
Tween DOFade(Image& image, float alpha, double duration);
Tween DOAnchorPos(RectTransform& rect, Vec2 end, double duration);
Tween DOAnchorMin(RectTransform& rect, Vec2 end, double duration);
Tween DOAnchorMax(RectTransform& rect, Vec2 end, double duration);
// A free value; `owner` is the node whose destruction kills the tween (may be null).
Tween DOFloat(std::function<float()> getter, std::function<void(const float&)> setter, float end,
              double duration, const Node* owner);
Sequence NewSequence();

}  // namespace kolbrisk::engine
