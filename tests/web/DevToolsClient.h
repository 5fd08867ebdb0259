// Debian's chromium, headless, driven over the DevTools protocol through a pipe (file
// descriptors 3 and 4, one JSON message per NUL-terminated record): commands with their answers,
// and the page's console and uncaught exceptions kept so a failure can show them.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace kolbrisk::test {

class DevToolsClient {
public:
    using Seconds = std::chrono::duration<double>;

    // Starts the browser with its own profile in `profileFolder` and a viewport of
    // `width` × `height` CSS pixels, and opens one blank page attached to this client.
    // `flags` go on chromium's command line after the usual ones.
    DevToolsClient(const std::filesystem::path& profileFolder, int width, int height,
                   const std::vector<std::string>& flags = {});
    ~DevToolsClient();
    DevToolsClient(const DevToolsClient&) = delete;
    DevToolsClient& operator=(const DevToolsClient&) = delete;

    // Sends a command to the page (or to the browser when `toBrowser`) and waits for its
    // result; throws with the console log when it fails or no answer comes within `limit`.
    nlohmann::json Call(const std::string& method,
                        const nlohmann::json& params = nlohmann::json::object(),
                        Seconds limit = Seconds(30), bool toBrowser = false);

    // The value of a JavaScript expression in the page (promises are awaited); throws on an
    // exception in the page.
    nlohmann::json Evaluate(const std::string& expression, Seconds limit = Seconds(30));
    // Evaluates `expression` until it is true; throws with the console log when `limit` passes.
    // Evaluation errors (the page is being replaced) count as not yet.
    void WaitFor(const std::string& expression, Seconds limit, const std::string& what);
    // Keeps collecting the page's events until `done` holds, checked every 100 ms; throws with
    // the console log when `limit` passes.
    void WaitUntil(const std::function<bool()>& done, Seconds limit, const std::string& what);
    // Lets `span` pass while the page runs, collecting its events.
    void Idle(Seconds span);

    // A phone or tablet as Chromium's device emulation shows one: the viewport in CSS pixels,
    // the pixel ratio, a mobile viewport and touch events from a touch screen.
    struct Device {
        const char* name;
        int width;
        int height;
        double scale;
    };
    void Emulate(const Device& device);

    void Navigate(const std::string& url);
    // `bypassCaches` as a shift-reload: past the HTTP cache and the service worker.
    void Reload(bool bypassCaches = true);
    // The pointer in CSS pixels of the viewport: a press, moves and a release, one animation
    // frame apart as a finger's events would come.
    void Drag(double fromX, double fromY, double toX, double toY, int moves = 8);
    void Tap(double x, double y);
    // The same with one finger on the touch screen (Emulate a device first).
    void TouchDrag(double fromX, double fromY, double toX, double toY, int moves = 8);
    void TouchTap(double x, double y);
    // A fast finger: its first movement, already at the end point, comes with the press, in the
    // same task of the page and so with no animation frame between them; then it rests there
    // for `frames` frames and lifts.
    void TouchFlick(double fromX, double fromY, double toX, double toY, int frames = 4);
    // The fingers on the screen after the event, each a Finger; `type` as DevTools names it
    // (touchStart, touchMove, touchEnd, touchCancel; the last two with none); a frame passes
    // after it.
    void Touch(const char* type, const std::vector<nlohmann::json>& fingers);
    // One finger at (x, y) CSS pixels.
    static nlohmann::json Finger(double x, double y, int id);
    // The viewport as a PNG file.
    void Screenshot(const std::filesystem::path& file);
    // Waits for `frames` animation frames of the page.
    void NextFrames(int frames = 1);

    // Processor seconds the browser and every process it started have used so far (user and
    // system time, from /proc): the page's cost with its GPU and compositor work included.
    double CpuSeconds() const;

    // Everything the page has written to its console and every uncaught exception, in order.
    std::string ConsoleLog() const;
    [[noreturn]] void Fail(const std::string& why) const;

private:
    void Launch(const std::filesystem::path& profileFolder, int width, int height,
                const std::vector<std::string>& flags);
    void Write(const nlohmann::json& message);
    // Reads and handles what the browser sent until `until` is past; false when the pipe closed.
    bool Pump(std::chrono::steady_clock::time_point until);
    void Handle(const nlohmann::json& message);
    void Mouse(const char* type, double x, double y, int buttons);

    pid_t _pid = -1;
    int _toBrowser = -1;
    int _fromBrowser = -1;
    std::string _pending;  // bytes read after the last complete message
    int _nextId = 1;
    std::vector<nlohmann::json> _answers;
    std::string _session;
    std::vector<std::string> _console;
};

}  // namespace kolbrisk::test
