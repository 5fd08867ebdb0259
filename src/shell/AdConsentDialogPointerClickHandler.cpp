/*
 * Turns a tap on the text into a link id: AddLink registers lines under their ids, and a click
 * looks up the one at the pointer and leaves it to the dialog to decide what opens.
 */
#include "shell/AdConsentDialogPointerClickHandler.h"

#include "engine/Input.h"
#include "engine/InterfaceInput.h"
#include "engine/World.h"
#include "shell/AdConsentDialog.h"

namespace kolbrisk::shell {

void AdConsentDialogPointerClickHandler::AddLink(std::string linkId, engine::RectTransform& line) {
    _links.Add(std::move(linkId), line);
}

void AdConsentDialogPointerClickHandler::OnPointerClick() {
    if (world().interfaceInput().PointerDragging()) {
        return;
    }
    const std::string link = _links.LinkAt(world().input().PointerPosition());
    if (!link.empty() && adConsentDialog) {
        adConsentDialog->ClickedLink(link);
    }
}

}  // namespace kolbrisk::shell
