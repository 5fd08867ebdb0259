#include "shell/LinkNotice.h"

#include "engine/Node.h"
#include "engine/Text.h"

namespace kolbrisk::shell {

std::string LinkNotice::Caption(ChallengeGame::State state) {
    switch (state) {
        case ChallengeGame::State::NeedsConnection:
            return "The challenge needs a connection";
        case ChallengeGame::State::Failed:
            return "The challenge was not found";
        case ChallengeGame::State::None:
        case ChallengeGame::State::Fetching:
        case ChallengeGame::State::Ready:
            break;
    }
    return {};
}

void LinkNotice::Awake() {
    _title = node().Parent() ? node().Parent()->GetComponent<engine::Text>() : nullptr;
}

void LinkNotice::Update() {
    if (!caption) {
        return;
    }
    if (_alpha < 0) {
        _alpha = caption->color.a;  // the scene's own, before any fade
    }
    if (_title) {
        caption->color.a = _alpha * _title->color.a;
    }
    const ChallengeGame* challenge = ChallengeGame::Find();
    std::string text = challenge ? Caption(challenge->GetState()) : std::string();
    if (text.empty()) {
        text = replayNotice;
    }
    if (caption->text != text) {
        caption->text = std::move(text);
    }
}

}  // namespace kolbrisk::shell
