// Taps on the consent dialog's text: the line under the finger that is a link opens it.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "shell/TextLinks.h"

namespace kolbrisk::engine {
class Text;
}

namespace kolbrisk::shell {

class AdConsentDialog;

// On the text's node, beside a Button whose click calls OnPointerClick.
class AdConsentDialogPointerClickHandler : public engine::Component {
public:
    // Scene values.
    engine::Ref<AdConsentDialog> adConsentDialog;
    engine::Ref<engine::Text> text;

    // Marks a line of the text as the link `linkId`.
    void AddLink(std::string linkId, engine::RectTransform& line);
    // A drag over the text is no tap.
    void OnPointerClick();

private:
    TextLinks _links;
};

}  // namespace kolbrisk::shell
