/*
 * Slides a panel in and out and turns taps on its text into opened addresses. Awake has to run
 * first, since it finds the rectangle, sets the slide's resting place and fetches the statistics
 * sender. A tap goes from OnTextClick through LinkAt to ClickedLink, which opens the address and
 * then reports the event; an unknown id does nothing.
 */
#include "shell/AboutPanel.h"

#include <stdexcept>

#include "engine/Http.h"
#include "engine/InterfaceInput.h"
#include "engine/Platform.h"
#include "engine/World.h"
#include "shell/RectTransformExtensions.h"
#include "stats/StatsSender.h"

namespace kolbrisk::shell {

using engine::Ease;

void AboutPanel::AddLink(std::string linkId, engine::RectTransform& line) {
    _links.Add(std::move(linkId), line);
}

void AboutPanel::Awake() {
    _rect = node().GetComponent<engine::RectTransform>();
    if (!_rect) {
        throw std::logic_error("The about panel needs a RectTransform");
    }
    _statsSender = &stats::StatsSender::Get();
    // Shifted before Rest, so offset 0 is the hidden place and -slideX leads back to where the
    // scene put the panel. With slideX 1 that is one parent width.
    MoveAnchorsBy(*_rect, {slideX, 0});
    _slide.Rest(*_rect);
}

void AboutPanel::Show() {
    node().SetActive(true);
    _slide.To(-slideX, 0.5, Ease::InOutCubic);
}

void AboutPanel::Hide() {
    engine::Node* panel = &node();
    // The node stays active until the slide ends, so the panel is seen leaving.
    _slide.To(0, 0.5, Ease::InOutCubic).OnComplete([panel] { panel->SetActive(false); });
}

void AboutPanel::OnTextClick() {
    if (world().interfaceInput().PointerDragging()) {
        return;
    }
    const std::string link = LinkAt(world().input().PointerPosition());
    if (!link.empty()) {
        ClickedLink(link);
    }
}

std::string AboutPanel::LinkAt(engine::Vec2 screenPoint) const {
    return _links.LinkAt(screenPoint);
}

void AboutPanel::ClickedLink(std::string_view linkId) {
    engine::Platform& platform = world().platform();
    if (linkId == "games") {
        platform.OpenUrl(GamesUrl());
        _statsSender->Event("about_games");
    } else if (linkId == "policy") {
        platform.OpenUrl(PolicyUrl());
        _statsSender->Event("about_policy");
    } else if (linkId == "email") {
        platform.OpenUrl(MailUrl());
        _statsSender->Event("about_email");
    }
}

std::string AboutPanel::GamesUrl() const {
    // The name contains a space, so it is encoded before it joins the address.
    return storeSearchUrl + engine::Http::PercentEncode(PUBLISHER);
}

std::string AboutPanel::PolicyUrl() const {
    return siteUrl + std::string(POLICY_PATH);
}

// Spaces are escaped as "%20", never "+", which mail apps would show as it stands.
std::string AboutPanel::MailUrl() const {
    return "mailto:" + engine::Http::PercentEncode(contactAddress) +
           "?subject=" + engine::Http::PercentEncode(MAIL_SUBJECT);
}

}  // namespace kolbrisk::shell
