// Makes a button's label take the button's tint, so that a pressed or disabled button dims its
// label together with its face: a control that cannot be pressed looks it.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace kolbrisk::engine {
class Image;
class Text;
}  // namespace kolbrisk::engine

namespace kolbrisk::shell {

// On the label's node, beside its Text.
class ButtonColorToTextColor : public engine::Component {
public:
    engine::Ref<engine::Image> buttonImage;  // scene reference

    // Takes the label and the tint it starts from.
    void Start() override;
    void Update() override;

private:
    engine::Text* _text = nullptr;
    engine::Color _baseColor;  // the label's own colour, which the tint multiplies
    engine::Color _written;    // what this component last gave the label
};

}  // namespace kolbrisk::shell
