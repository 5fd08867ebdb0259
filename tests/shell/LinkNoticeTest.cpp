// The menu's line about the link the game was opened with: a challenge or replay that could not
// be fetched says why, under the title, and the menu works as usual beneath it.
#include "shell/LinkNotice.h"

#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/Http.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "scenes/Interface.h"
#include "shell/ScenesManager.h"
#include "support/NetworkFrames.h"
#include "support/TestHttpServer.h"

namespace kolbrisk::shell {
namespace {

std::string Shown(const MenuFixture& menu) {
    return menu.Find("LinkNotice").GetComponent<engine::Text>()->text;
}

TEST(LinkNoticeTest, AChallengeThatCouldNotBeFetchedSaysWhy) {
    struct Case {
        std::optional<test::TestReply> reply;  // none: nobody listens
        const char* shown;
    };
    const Case cases[] = {
        {std::nullopt, "The challenge needs a connection"},
        {test::TestReply{.status = 404, .body = "unknown share id\n"},
         "The challenge was not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        test::TestHttpServer server;
        if (c.reply) {
            server.Answer("/s/Zz9/game", *c.reply);
        }
        engine::Http http;
        scenes::RootSettings root;
        // Port 1 on loopback refuses at once.
        root.siteUrl = c.reply ? server.BaseUrl() : "http://127.0.0.1:1";
        root.challengeShareId = "Zz9";
        MenuFixture menu(0, {}, AdsStatus::GDPR_PERSONALIZED, root, &http);
        ASSERT_TRUE(test::StepWithNetworkUntil(menu.f.h, http, [&] {
            const ChallengeGame* challenge = ChallengeGame::Find();
            return challenge && challenge->GetState() != ChallengeGame::State::Fetching &&
                   menu.controller;
        }));
        menu.OpenMenu();
        EXPECT_EQ(Shown(menu), c.shown);
    }
}

TEST(LinkNoticeTest, AReplayLinkThatFailedSaysWhyAndTheMenuPlays) {
    MenuFixture menu;
    menu.settings.replayNotice = "The replay needs a connection";
    menu.f.StepUntil([&] { return menu.controller != nullptr; });
    menu.f.StepSeconds(0.3);
    const engine::Text& line = *menu.Find("LinkNotice").GetComponent<engine::Text>();
    // It comes in with the title, not before it.
    EXPECT_LT(line.color.a, 0.2f);
    menu.OpenMenu();
    EXPECT_EQ(Shown(menu), "The replay needs a connection");
    EXPECT_EQ(line.color.a, scenes::look::TEXT_DIM.a);
    EXPECT_TRUE(menu.Find("LinkNotice").ActiveInHierarchy());
    menu.f.StepSeconds(2.5);
    menu.Tap("PlayButton");
    menu.f.StepUntil([&] { return !menu.f.scenesManager.Blocked(); });
    EXPECT_EQ(menu.f.Calls(), (std::vector<std::string>{"Game.ShowScene(MainMenu)"}));
}

}  // namespace
}  // namespace kolbrisk::shell
