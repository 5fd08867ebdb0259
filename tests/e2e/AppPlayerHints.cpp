// The whole-app player's stages of the hints and the board's captions: a move shown by a hint
// and played, three hints earned with the rewarded video, and a screenshot of each caption.
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "AppPlayer.h"
#include "ads/AdProvider.h"
#include "ads/AdSdk.h"
#include "ads/HouseInterstitial.h"
#include "core/TurnData.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/BoardCaption.h"
#include "game/GameController.h"
#include "game/TutorialController.h"
#include "game/TutorialFinger.h"
#include "hints/HintButton.h"
#include "hints/HintController.h"
#include "hints/HintRewardDialog.h"
#include "hints/NoHintsLeftDialog.h"
#include "rules/Grid.h"
#include "rules/Tile.h"
#include "scenes/GameScene.h"
#include "shell/GameEngine.h"
#include "shell/HintCountManager.h"

namespace kolbrisk::test {

// The board's caption of this move, when it has one, the first time each line appears.
engine::Routine AppPlayer::ShotOfCaption() {
    game::BoardCaption& caption = *Game().boardCaption;
    const std::function<bool()> settled = [this, &caption] {
        return caption.Showing() || WaitingForMove();
    };
    co_await Until(settled, 20, "the move to settle");
    co_await engine::NextFrame{};  // a caption comes on the first frame of the player's turn
    if (!caption.Showing() || caption.text->text == _lastCaption) {
        co_return;
    }
    _lastCaption = caption.text->text;
    co_await engine::WaitForSeconds{0.4};
    captionsShown.push_back(_lastCaption);
    TakeShot(("caption-" + std::to_string(captionsShown.size())).c_str());
}

// The hint button frames two tiles and the finger shows the drag; the player makes it, and it
// goes into the move list as any move does.
engine::Routine AppPlayer::PlayHintedMove() {
    scenes::GameScene& s = Game();
    const int held = shell::GameEngine::Get().hintCountManager->GetCount();
    if (held <= 0) {
        throw std::runtime_error("No hints left before move " + std::to_string(movesPlayed + 1));
    }
    co_await Tap(s.hintButton->node());
    const std::function<bool()> shown = [&s] {
        return s.hintController->HintShown() && s.tutorialFinger->node().ActiveInHierarchy();
    };
    co_await Until(shown, 5, "the hint on the board");
    if (s.hintButton->countText->text != std::to_string(held - 1)) {
        throw std::runtime_error("The hint button shows " + s.hintButton->countText->text +
                                 " after spending one of " + std::to_string(held));
    }
    rules::Tile* tile1 = s.hintController->HintTile1();
    rules::Tile* tile2 = s.hintController->HintTile2();
    const std::vector<engine::Vec3> framed = {s.tutorialController->tutorialTile1->WorldPosition(),
                                              s.tutorialController->tutorialTile2->WorldPosition()};
    for (size_t i = 0; i < framed.size(); ++i) {
        const engine::Vec3 tile = (i == 0 ? tile1 : tile2)->node().WorldPosition();
        if (std::fabs(framed[i].x - tile.x) > 0.01f || std::fabs(framed[i].y - tile.y) > 0.01f) {
            throw std::runtime_error("A hint frame is not on its tile");
        }
    }
    if (movesPlayed == 0) {
        co_await engine::WaitForSeconds{1.5};  // the new board in, the finger on its way
        TakeShot("hint");
    }
    const uint8_t cell1 = static_cast<uint8_t>(tile1->X() + tile1->Y() * s.grid->width);
    const uint8_t cell2 = static_cast<uint8_t>(tile2->X() + tile2->Y() * s.grid->width);
    const size_t moves = s.gameController->TurnsData().size();
    co_await PlayMove(tile1, tile2);
    const std::vector<core::TurnData>& recorded = s.gameController->TurnsData();
    if (recorded.size() != moves + 1 || recorded.back().Tile1Idx != cell1 ||
        recorded.back().Tile2Idx != cell2) {
        throw std::runtime_error("The hinted move is not the one recorded");
    }
    if (s.hintController->HintShown()) {
        throw std::runtime_error("The hint stayed after the move");
    }
}

// With none left the button offers a video; watched to its end it gives three hints.
engine::Routine AppPlayer::EarnHintsWithAVideo() {
    scenes::GameScene& s = Game();
    const std::function<bool()> videoReady = [] {
        ads::AdSdk::Get().WaitUntilIdle();
        return ads::AdProvider::Get().RewardedAdIsLoaded();
    };
    co_await Until(videoReady, 10, "a rewarded video to be ready");
    co_await Tap(s.hintButton->node());
    engine::Node& offer = s.noHintsLeftDialog->node();
    const std::function<bool()> offered = [&offer] { return offer.ActiveInHierarchy(); };
    co_await Until(offered, 5, "the no-hints-left dialog");
    co_await engine::WaitForSeconds{0.6};  // its slide-in
    TakeShot("no-hints");
    co_await Tap(Within(offer, "WatchButton"));
    ads::HouseInterstitial& card = *ads::AdSdk::Get().houseRewarded;
    const std::function<bool()> playing = [&card] { return card.IsShowing(); };
    co_await Until(playing, 5, "the rewarded video");
    co_await engine::WaitForSeconds{0.5};
    TakeShot("video");
    engine::Node& thanks = s.hintRewardDialog->node();
    const std::function<bool()> rewarded = [&thanks] {
        ads::AdSdk::Get().WaitUntilIdle();
        return thanks.ActiveInHierarchy();
    };
    co_await Until(rewarded, card.closeAfterSeconds + 5, "the hint reward dialog");
    co_await engine::WaitForSeconds{0.6};
    TakeShot("hint-reward");
    hintsAfterVideo = shell::GameEngine::Get().hintCountManager->GetCount();
    co_await Tap(Within(thanks, "OkButton"));
    const std::function<bool()> back = [this] { return WaitingForMove(); };
    co_await Until(back, 5, "the board after the reward");
}

}  // namespace kolbrisk::test
