// The main menu's about panel: slides in from the right over the menu, and its text carries three
// links: the publisher's other games in the store, the privacy policy, and a mail to the maker.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "protocol/Endpoints.h"
#include "shell/HorizontalSlide.h"
#include "shell/TextLinks.h"

namespace kolbrisk::stats {
class StatsSender;
}

namespace kolbrisk::shell {

// On the panel's node; inactive (and off screen to the right) while hidden.
class AboutPanel : public engine::Component {
public:
    static constexpr std::string_view PUBLISHER = "Harrow Quill";
    static constexpr std::string_view POLICY_PATH = protocol::PRIVACY_POLICY_PATH;
    static constexpr std::string_view MAIL_SUBJECT = "Kolbrisk";

    // Scene values.
    float slideX = 1;            // fraction of the parent's width
    std::string storeSearchUrl;  // the store's search; the publisher's name is appended
    std::string siteUrl;         // the maker's web site, no trailing "/"
    std::string contactAddress;  // the maker's mail address

    // Marks a line of the panel's text as the link `linkId` ("games", "policy", "email").
    void AddLink(std::string linkId, engine::RectTransform& line);

    void Awake() override;
    void Show();
    void Hide();
    // From Show until a hide begins: the slide-out already counts as closed, so a held back key
    // that closed the panel quits the next time it acts.
    bool IsVisible() const { return node().ActiveSelf() && _slide.Offset() != 0; }

    // A tap on the panel's text: acts on the link under the pointer; a drag is no tap.
    void OnTextClick();
    // The link under a screen point, or empty.
    std::string LinkAt(engine::Vec2 screenPoint) const;
    void ClickedLink(std::string_view linkId);

    std::string GamesUrl() const;
    std::string PolicyUrl() const;
    std::string MailUrl() const;

private:
    engine::RectTransform* _rect = nullptr;
    engine::Ref<stats::StatsSender> _statsSender;
    HorizontalSlide _slide;
    TextLinks _links;
};

}  // namespace kolbrisk::shell
