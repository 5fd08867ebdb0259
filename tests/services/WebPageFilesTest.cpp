// The browser build's page as the services serve it: its files with their types, read afresh on
// every request, in the smallest coding the browser takes, tagged for revalidation, and nothing
// else of the folder or beyond it.
#include "services/site/WebPageFiles.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include "ServicesFixture.h"
#include "services/site/Brotli.h"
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
            files.Put("sw.js", "self.onfetch = null;");
            files.Put("manifest.webmanifest", "{}");
            files.Put("icon-192.png", "\x89PNG small");
            files.Put("icon-512.png", "\x89PNG large");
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

TEST(WebPageFilesTest, EachFileComesWithItsTypeAndIsAlwaysRevalidated) {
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
        {"/sw.js", "sw.js", "text/javascript"},
        {"/manifest.webmanifest", "manifest.webmanifest", "application/manifest+json"},
        {"/icon-192.png", "icon-192.png", "image/png"},
        {"/icon-512.png", "icon-512.png", "image/png"},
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

// The wasm and the fonts are most of the page's bytes: a browser that takes br gets them as br,
// one that takes gzip only gets gzip, anything else gets them as they are, and a rebuild is never
// answered with the compressed old content.
TEST(WebPageFilesTest, FilesGoInTheSmallestCodingTheBrowserTakes) {
    Page page;
    const std::string wasm(200000, 'w');
    page.files.Put("kolbrisk.wasm", wasm);
    httplib::Client client(page.services.BaseUrl());
    client.set_decompress(false);
    const struct {
        const char* acceptEncoding;
        const char* encoding;
    } cases[] = {
        {"gzip, deflate, br, zstd", "br"},
        {"br;q=1.0, gzip;q=0.8", "br"},
        {"*", "br"},
        {"br;q=0, *", "gzip"},
        {"gzip, deflate", "gzip"},
        {"identity", ""},
        {"gzip;q=0, br;q=0.000", ""},
        {"deflate", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.acceptEncoding);
        const httplib::Result answer =
            client.Get("/kolbrisk.wasm", {{"Accept-Encoding", c.acceptEncoding}});
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->get_header_value("Content-Type"), "application/wasm");
        EXPECT_EQ(answer->get_header_value("Vary"), "Accept-Encoding");
        EXPECT_EQ(answer->get_header_value("Content-Encoding"), c.encoding);
        if (*c.encoding) {
            EXPECT_LT(answer->body.size(), wasm.size() / 100);
        } else {
            EXPECT_EQ(answer->body, wasm);
        }
    }
    // Already compressed: the icons go as they are whatever the browser takes.
    const httplib::Result icon = client.Get("/icon-512.png", {{"Accept-Encoding", "br, gzip"}});
    ASSERT_TRUE(icon);
    EXPECT_FALSE(icon->has_header("Content-Encoding"));
    EXPECT_EQ(icon->body, page.files.Contents("icon-512.png"));

    // The library's own client unpacks what it asked for: the bytes are the file's, also after
    // a rebuild.
    httplib::Client browser(page.services.BaseUrl());
    for (const char* coding : {"br", "gzip"}) {
        SCOPED_TRACE(coding);
        page.files.Put("kolbrisk.wasm", wasm);
        EXPECT_EQ(browser.Get("/kolbrisk.wasm", {{"Accept-Encoding", coding}})->body, wasm);
        page.files.Put("kolbrisk.wasm", "rebuilt");
        EXPECT_EQ(browser.Get("/kolbrisk.wasm", {{"Accept-Encoding", coding}})->body, "rebuilt");
        EXPECT_EQ(browser.Get("/kolbrisk.data", {{"Accept-Encoding", coding}})->body, "font bytes");
    }
}

// A return visit with nothing changed costs a few hundred bytes per file: the browser's tag
// for the same bytes in the same coding gets a 304 and no body; a changed file, another coding
// or a tag of another file gets the file.
TEST(WebPageFilesTest, ABrowserHoldingTheSameBytesIsToldSoWithoutThem) {
    Page page;
    page.files.Put("kolbrisk.wasm", std::string(50000, 'w'));
    httplib::Client client(page.services.BaseUrl());
    client.set_decompress(false);
    const httplib::Headers br = {{"Accept-Encoding", "br"}};
    const httplib::Result first = client.Get("/kolbrisk.wasm", br);
    ASSERT_TRUE(first);
    const std::string etag = first->get_header_value("ETag");
    ASSERT_FALSE(etag.empty());
    const std::string jsTag = client.Get("/kolbrisk.js", br)->get_header_value("ETag");
    EXPECT_NE(jsTag, etag);

    const auto get = [&](const std::string& ifNoneMatch, const char* coding) {
        return client.Get("/kolbrisk.wasm",
                          {{"Accept-Encoding", coding}, {"If-None-Match", ifNoneMatch}});
    };
    const httplib::Result again = get(etag, "br");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());
    EXPECT_EQ(again->get_header_value("ETag"), etag);
    EXPECT_EQ(get("\"0000\", " + etag, "br")->status, 304);

    const httplib::Result plain = get(etag, "identity");
    EXPECT_EQ(plain->status, 200);
    EXPECT_NE(plain->get_header_value("ETag"), etag);
    EXPECT_EQ(get(jsTag, "br")->status, 200);
    page.files.Put("kolbrisk.wasm", std::string(50000, 'v'));
    const httplib::Result rebuilt = get(etag, "br");
    EXPECT_EQ(rebuilt->status, 200);
    EXPECT_NE(rebuilt->get_header_value("ETag"), etag);
    EXPECT_FALSE(rebuilt->body.empty());
}

// The build packs the large files at brotli's slowest quality beside them (FILE.br): that copy
// goes out as it is, but only while it unpacks to the file's bytes, never after a rebuild that
// left it stale.
TEST(WebPageFilesTest, TheBuildsPackedCopyGoesOutOnlyWhileItMatches) {
    Page page;
    const std::string wasm(100000, 'w');
    page.files.Put("kolbrisk.wasm", wasm);
    // Quality 1: a stream unlike the one the services would make.
    const std::string packed = Brotli::Compress(wasm, 1);
    ASSERT_NE(packed, Brotli::Compress(wasm));
    page.files.Put("kolbrisk.wasm.br", packed);
    httplib::Client client(page.services.BaseUrl());
    client.set_decompress(false);
    const httplib::Headers br = {{"Accept-Encoding", "br"}};
    EXPECT_EQ(client.Get("/kolbrisk.wasm", br)->body, packed);
    EXPECT_EQ(client.Get("/kolbrisk.wasm.br", br)->status, 404);

    page.files.Put("kolbrisk.wasm", "rebuilt");
    const httplib::Result rebuilt = client.Get("/kolbrisk.wasm", br);
    EXPECT_EQ(rebuilt->get_header_value("Content-Encoding"), "br");
    EXPECT_EQ(Brotli::Decompress(rebuilt->body, 7), "rebuilt");
    // A copy that is no brotli stream at all is passed over too.
    page.files.Put("kolbrisk.wasm.br", "not brotli");
    EXPECT_EQ(Brotli::Decompress(client.Get("/kolbrisk.wasm", br)->body, 7), "rebuilt");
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
