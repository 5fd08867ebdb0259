// The browser build's page as the services serve it: its four files with their types, read
// afresh on every request, and nothing else of the folder or beyond it.
#include "services/WebPageFiles.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include "ServicesFixture.h"
#include "support/TempFolder.h"

namespace kolbrisk::services {
namespace {

struct Page {
    test::TempFolder files;
    test::Services services;

    explicit Page(bool withFiles = true) : services(Options(files, withFiles)) {
        if (withFiles) {
            files.Put("index.html", "<!DOCTYPE html><title>page</title>");
            files.Put("kolbrisk.js", "var Module = {};");
            files.Put("kolbrisk.wasm", std::string("\0asm\1\0\0\0", 8));
            files.Put("kolbrisk.data", "font bytes");
            files.Put("secret.txt", "not for the browser");
        }
    }
    static ServicesOptions Options(const test::TempFolder& files, bool withFiles) {
        ServicesOptions options;
        options.webDir = withFiles ? files.Path() : files.Path() / "not-built";
        return options;
    }
    httplib::Result Get(const std::string& path) {
        httplib::Client client(services.BaseUrl());
        return client.Get(path);
    }
};

TEST(WebPageFilesTest, EachFileComesWithItsTypeAndIsNeverCached) {
    Page page;
    const struct {
        const char* path;
        const char* file;
        const char* type;
    } cases[] = {
        {"/", "index.html", "text/html; charset=utf-8"},
        {"/kolbrisk.js", "kolbrisk.js", "text/javascript"},
        {"/kolbrisk.wasm", "kolbrisk.wasm", "application/wasm"},
        {"/kolbrisk.data", "kolbrisk.data", "application/octet-stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const httplib::Result answer = page.Get(c.path);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->body, page.files.Contents(c.file));
        EXPECT_EQ(answer->get_header_value("Content-Type"), c.type);
        EXPECT_EQ(answer->get_header_value("Cache-Control"), "no-cache");
    }
}

TEST(WebPageFilesTest, ARebuiltFileShowsOnTheNextRequest) {
    Page page;
    ASSERT_EQ(page.Get("/kolbrisk.js")->body, "var Module = {};");
    page.files.Put("kolbrisk.js", "var Module = {rebuilt: true};");
    EXPECT_EQ(page.Get("/kolbrisk.js")->body, "var Module = {rebuilt: true};");
    std::filesystem::remove(page.files.Path() / "kolbrisk.js");
    EXPECT_EQ(page.Get("/kolbrisk.js")->status, 404);
}

TEST(WebPageFilesTest, NoOtherNameReachesTheFolder) {
    Page page;
    for (const char* path :
         {"/index.html", "/secret.txt", "/kolbriskXjs", "/kolbrisk.js/", "/kolbrisk.js/..",
          "/../kolbrisk.js", "/%2e%2e/secret.txt", "/./kolbrisk.data", "//kolbrisk.wasm",
          "/kolbrisk.wasm%00.txt", "/KOLBRISK.JS"}) {
        SCOPED_TRACE(path);
        const httplib::Result answer = page.Get(path);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 404);
        EXPECT_EQ(answer->body.find("not for the browser"), std::string::npos);
    }
    // The services themselves are still there beside the page.
    EXPECT_EQ(page.Get("/isg")->body, "N");
}

// The wasm and the fonts are most of the page's bytes: a browser that takes gzip gets them
// compressed, anything else gets them as they are, and a rebuild is never answered with the
// compressed old content.
TEST(WebPageFilesTest, TheLargeFilesGoGzippedToABrowserThatTakesIt) {
    Page page;
    const std::string wasm(200000, 'w');
    page.files.Put("kolbrisk.wasm", wasm);
    httplib::Client client(page.services.BaseUrl());
    client.set_decompress(false);
    const struct {
        const char* acceptEncoding;
        bool gzipped;
    } cases[] = {
        {"gzip, deflate, br", true},
        {"br;q=1.0, gzip;q=0.8", true},
        {"*", true},
        {"identity", false},
        {"gzip;q=0", false},
        {"deflate, br", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.acceptEncoding);
        const httplib::Result answer =
            client.Get("/kolbrisk.wasm", {{"Accept-Encoding", c.acceptEncoding}});
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->get_header_value("Content-Type"), "application/wasm");
        if (c.gzipped) {
            EXPECT_EQ(answer->get_header_value("Content-Encoding"), "gzip");
            EXPECT_EQ(answer->get_header_value("Vary"), "Accept-Encoding");
            EXPECT_LT(answer->body.size(), wasm.size() / 100);
        } else {
            EXPECT_FALSE(answer->has_header("Content-Encoding"));
            EXPECT_EQ(answer->body, wasm);
        }
    }

    // The library's own client unpacks what it asked for: the bytes are the file's, also after
    // a rebuild.
    httplib::Client browser(page.services.BaseUrl());
    EXPECT_EQ(browser.Get("/kolbrisk.wasm", {{"Accept-Encoding", "gzip"}})->body, wasm);
    page.files.Put("kolbrisk.wasm", "rebuilt");
    EXPECT_EQ(browser.Get("/kolbrisk.wasm", {{"Accept-Encoding", "gzip"}})->body, "rebuilt");
    EXPECT_EQ(browser.Get("/kolbrisk.data", {{"Accept-Encoding", "gzip"}})->body, "font bytes");
}

TEST(WebPageFilesTest, AMissingFolderGivesNotFound) {
    Page page(false);
    for (const WebPageFiles::Route& route : WebPageFiles::ROUTES) {
        SCOPED_TRACE(route.path);
        EXPECT_EQ(page.Get(route.path)->status, 404);
    }
}

TEST(WebPageFilesTest, WithoutAFolderThereIsNoPage) {
    test::Services services;
    httplib::Client client(services.BaseUrl());
    EXPECT_EQ(client.Get("/")->status, 404);
    EXPECT_EQ(client.Get("/kolbrisk.js")->status, 404);
}

}  // namespace
}  // namespace kolbrisk::services
