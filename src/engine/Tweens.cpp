/*
 * Builds each animation from a getter and a setter on one field and hands them to the current
 * world's TweenManager. The lambdas hold raw pointers to the animated object, so the node passed
 * as target matters: destroying it kills the tween before the memory is freed. Start values are
 * read when the tween first runs, after its delay, not when these functions are called.
 */
#include "engine/Tweens.h"

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/World.h"

namespace kolbrisk::engine {

namespace {

// Throws std::logic_error when this thread has no world.
TweenManager& Tweens() { return World::Current().tweens(); }

// Reads and writes the whole member through a member pointer. T is named in the call to To because
// it cannot be deduced from lambdas.
template <class T, class Owner>
Tween ToMember(Owner& owner, T Owner::*member, T end, double duration, const Node* node) {
    Owner* o = &owner;
    return Tweens().To<T>([o, member] { return o->*member; },
                          [o, member](const T& v) { o->*member = v; }, end, duration, node);
}

// Touches alpha alone, so other code may change red, green and blue meanwhile. DOColor writes all
// of the colour, so running both on one object makes them overwrite each other's alpha.
template <class C>
Tween FadeOf(C& c, float alpha, double duration) {
    C* o = &c;
    return Tweens().To<float>([o] { return o->color.a; }, [o](const float& a) { o->color.a = a; },
                              alpha, duration, &c.node());
}

}  // namespace

Tween DOLocalMove(Node& node, Vec3 end, double duration) {
    return ToMember(node, &Node::localPosition, end, duration, &node);
}

// Writes only x, so it can run beside DOLocalMoveY with a different duration or easing.
// DOLocalMove sets the full vector and would overwrite either.
Tween DOLocalMoveX(Node& node, float end, double duration) {
    Node* n = &node;
    return Tweens().To<float>([n] { return n->localPosition.x; },
                              [n](const float& v) { n->localPosition.x = v; }, end, duration, n);
}

Tween DOLocalMoveY(Node& node, float end, double duration) {
    Node* n = &node;
    return Tweens().To<float>([n] { return n->localPosition.y; },
                              [n](const float& v) { n->localPosition.y = v; }, end, duration, n);
}

Tween DOScale(Node& node, Vec3 end, double duration) {
    return ToMember(node, &Node::localScale, end, duration, &node);
}

Tween DOColor(Sprite& sprite, Color end, double duration) {
    return ToMember(sprite, &Sprite::color, end, duration, &sprite.node());
}

Tween DOColor(Text& text, Color end, double duration) {
    return ToMember(text, &Text::color, end, duration, &text.node());
}

Tween DOColor(Image& image, Color end, double duration) {
    return ToMember(image, &Image::color, end, duration, &image.node());
}

Tween DOFade(Sprite& sprite, float alpha, double duration) { return FadeOf(sprite, alpha, duration); }
Tween DOFade(Text& text, float alpha, double duration) { return FadeOf(text, alpha, duration); }
Tween DOFade(Image& image, float alpha, double duration) { return FadeOf(image, alpha, duration); }

Tween DOAnchorPos(RectTransform& rect, Vec2 end, double duration) {
    return ToMember(rect, &RectTransform::anchoredPosition, end, duration, &rect.node());
}

Tween DOAnchorMin(RectTransform& rect, Vec2 end, double duration) {
    return ToMember(rect, &RectTransform::anchorMin, end, duration, &rect.node());
}

Tween DOAnchorMax(RectTransform& rect, Vec2 end, double duration) {
    return ToMember(rect, &RectTransform::anchorMax, end, duration, &rect.node());
}

// With a null owner no node's destruction ends the tween, so whatever the two functions refer to
// must outlive it, or the caller must keep the handle and kill it.
Tween DOFloat(std::function<float()> getter, std::function<void(const float&)> setter, float end,
              double duration, const Node* owner) {
    return Tweens().To<float>(std::move(getter), std::move(setter), end, duration, owner);
}

// The sequence itself has no target; its items are killed one by one through their own nodes.
Sequence NewSequence() { return Tweens().NewSequence(); }

}  // namespace kolbrisk::engine
