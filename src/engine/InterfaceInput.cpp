// Pointer routing for the interface: hit testing in drawing order, and the press-release pairing
// that makes a click.
#include "engine/InterfaceInput.h"

#include <exception>
#include <string>

#include "engine/Button.h"
#include "engine/InterfaceOrder.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/World.h"

namespace kolbrisk::engine {

namespace {

// The search starts at the node itself, so the nearest canvas wins; null when there is none up to
// the root.
const Canvas* CanvasAbove(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent()) {
        if (const auto* canvas = n->GetComponent<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

// A click handler runs inside the frame's input step; its fault goes by the world's policy.
void RunGuarded(World& world, const Button& button) {
    try {
        button.onClick();
    } catch (const WorldFault&) {
        throw;  // described where it happened, in a routine the click started
    } catch (const std::exception& e) {
        world.Fault("Exception in " + button.DebugName() + ".onClick: " + e.what());
    } catch (...) {
        world.Fault("Exception in " + button.DebugName() + ".onClick");
    }
}

}  // namespace

const Image* InterfaceInput::Raycast(Vec2 screenPoint) const {
    CollectCanvases(_world, _canvases);
    const Image* hit = nullptr;
    for (const Canvas* canvas : _canvases) {
        // Rectangles are tested in canvas units, so pixels are divided by the scale: at a factor
        // of 2, pixel (300, 80) is tested as (150, 40).
        const Vec2 point = screenPoint * (1 / canvas->ScaleFactor());
        ForEachCanvasNode(canvas->node(), [&](const Node& node) {
            const auto* rect = node.GetComponent<RectTransform>();
            if (!rect) {
                return;
            }
            for (const auto& component : node.Components()) {
                const auto* image = dynamic_cast<const Image*>(component.get());
                if (image && image->enabled && image->visible && image->raycastTarget &&
                    rect->DrawnRect().Contains(point)) {
                    hit = image;  // later in drawing order lies on top
                }
            }
        });
    }
    return hit;
}

bool InterfaceInput::PointerOverInterface() const {
    const int64_t frame = _world.time().frameCount;
    // One raycast serves all calls with the same frame number, so a change to the interface later
    // in that frame does not alter the answer.
    if (_overFrame != frame) {
        _overFrame = frame;
        _over = Raycast(_world.input().PointerPosition()) != nullptr;
    }
    return _over;
}

InterfaceInput::Handler InterfaceInput::HandlerOf(const Image* hit) {
    if (!hit) {
        return {};
    }
    for (Node* n = &hit->node(); n; n = n->Parent()) {
        auto* button = n->GetComponent<Button>();
        auto* slider = n->GetComponent<Slider>();
        // A disabled control is passed over and the search goes on upwards. Whether a control is
        // interactable is not asked here, so a non-interactable one still ends the search and
        // keeps the press from controls above it.
        if ((button && button->IsActiveAndEnabled()) || (slider && slider->IsActiveAndEnabled())) {
            return {button, slider};
        }
        // Tested after the node's own controls, so a control on the canvas node is still found,
        // but none beyond it.
        if (HasCanvas(*n)) {
            break;
        }
    }
    return {};
}

Vec2 InterfaceInput::ToCanvas(const Slider& slider, Vec2 screenPoint) const {
    const Canvas* canvas = CanvasAbove(slider.node());
    return canvas ? screenPoint * (1 / canvas->ScaleFactor()) : screenPoint;
}

void InterfaceInput::TrackDrag(Vec2 screenPoint) {
    const Vec2 moved = screenPoint - _pressPoint;
    const auto limit = static_cast<float>(dragThreshold);
    // Squared lengths are compared, which needs no root: with a threshold of 10, a move of (6, 8)
    // gives 100 and is no drag yet, while (7, 8) gives 113 and is. Moving back does not clear the
    // flag; the next Press does.
    if (moved.x * moved.x + moved.y * moved.y > limit * limit) {
        _dragging = true;
    }
}

void InterfaceInput::Press(Vec2 screenPoint) {
    _pressPoint = screenPoint;
    _dragging = false;
    // A button still held from an earlier press is let go first, or it would stay held once
    // _pressed is overwritten.
    if (_pressed) {
        _pressed->_held = false;
    }
    _pressed = {};
    _dragged = {};
    const Handler target = HandlerOf(Raycast(screenPoint));
    if (target.button && target.button->interactable) {
        _pressed = target.button;
        _pressed->_held = true;
        _pressed->_pointerInside = true;
    } else if (target.slider && target.slider->interactable) {
        _dragged = target.slider;
        // The slider goes to the pressed point at once, without waiting for the drag threshold.
        _dragged->DragTo(ToCanvas(*_dragged, screenPoint));
    }
}

void InterfaceInput::Hold(Vec2 screenPoint) {
    TrackDrag(screenPoint);
    if (_pressed) {
        // Controls are compared, not images, so moving onto another image of the same button still
        // counts as inside.
        _pressed->_pointerInside = HandlerOf(Raycast(screenPoint)).button == _pressed.get();
    }
    // There is no hit test here: a slider keeps following the pointer after it has left the
    // slider.
    if (_dragged && _dragged->interactable) {
        _dragged->DragTo(ToCanvas(*_dragged, screenPoint));
    }
}

void InterfaceInput::Release(Vec2 screenPoint) {
    TrackDrag(screenPoint);
    if (Button* button = _pressed.get()) {
        button->_held = false;
        button->_pointerInside = false;
        _pressed = {};
        // State is checked again because the button may have changed since the press. A click also
        // needs the release to land on the same button; leaving it and coming back in between does
        // no harm.
        if (button->interactable && button->IsActiveAndEnabled() && button->onClick &&
            HandlerOf(Raycast(screenPoint)).button == button) {
            RunGuarded(_world, *button);
        }
    }
    if (Slider* slider = _dragged.get()) {
        _dragged = {};
        if (slider->interactable) {
            slider->DragTo(ToCanvas(*slider, screenPoint));
        }
    }
}

void InterfaceInput::Step() {
    const Input& input = _world.input();
    const Vec2 point = input.PointerPosition();
    // A press and its release can arrive in one frame; the press goes first.
    if (input.PointerPressed()) {
        Press(input.PointerPressPosition());
    }
    if (input.PointerHeld()) {
        Hold(point);
    }
    if (input.PointerReleased()) {
        Release(point);
    }
}

}  // namespace kolbrisk::engine
