#include "DevToolsClient.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace kolbrisk::test {

namespace {

using Clock = std::chrono::steady_clock;

// The page's file descriptors as chromium expects them: it reads commands on 3 and answers on 4.
constexpr int BROWSER_READS = 3;
constexpr int BROWSER_WRITES = 4;

// Gathers six bits per character and emits a byte whenever eight are there. "TWFu" starts with T =
// 19 and W = 22, so bits is 19 * 64 + 22 = 1238 with count 12; shifted right by the 4 left over
// that gives 77, 'M'. Bits still waiting at the end are dropped, as padding requires: "TQ==" gives
// just "M".
std::string Base64Decode(const std::string& text) {
    static const std::string ALPHABET =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const size_t value = ALPHABET.find(c);
        if (value == std::string::npos) {
            continue;  // padding and line breaks
        }
        // Bytes already emitted stay in the upper bits and are shifted out in time; the unsigned
        // type makes that overflow well defined, and the 0xff mask hides them until then.
        bits = (bits << 6) | static_cast<uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<char>((bits >> count) & 0xff));
        }
    }
    return out;
}

// One console argument as the page would print it.
std::string ArgumentText(const nlohmann::json& arg) {
    if (arg.contains("value")) {
        // Strings are taken bare, since dump would put quotes around them and escape their
        // contents.
        return arg["value"].is_string() ? arg["value"].get<std::string>() : arg["value"].dump();
    }
    // Values that do not come as JSON, such as functions or undefined, have no "value": the
    // description stands in, then the bare type.
    return arg.value("description", arg.value("type", std::string("?")));
}

}  // namespace

DevToolsClient::DevToolsClient(const std::filesystem::path& profileFolder, int width, int height,
                               const std::vector<std::string>& flags) {
    Launch(profileFolder, width, height, flags);
    // Sent to the browser itself, as there is no page session yet to address.
    const nlohmann::json target =
        Call("Target.createTarget", {{"url", "about:blank"}}, Seconds(60), true);
    // With "flatten" the page's messages travel on this same pipe, marked with a session id,
    // instead of being wrapped inside browser messages.
    const nlohmann::json attached =
        Call("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}},
             Seconds(30), true);
    // Must be set before the enable calls below: Call adds the session id from here on, and those
    // commands belong to the page.
    _session = attached["sessionId"].get<std::string>();
    Call("Page.enable");
    Call("Runtime.enable");
    // A new page does not take the window's size; the viewport is set for it.
    Call("Emulation.setDeviceMetricsOverride",
         {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}});
}

// Asks the browser to close, waits for the process to end and reaps it, and then closes the pipes.
// A failed write is swallowed because an exception must not leave a destructor; the wait and the
// kill below still deal with the process.
DevToolsClient::~DevToolsClient() {
    if (_pid > 0) {
        try {
            Write({{"id", _nextId++}, {"method", "Browser.close"}});
        } catch (const std::exception&) {
        }
        // A browser that does not close within a few seconds is killed.
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(5);
        int status = 0;
        // With WNOHANG the result is 0 while the child still runs. Once it has ended the call also
        // reaps it, so no zombie stays behind.
        while (waitpid(_pid, &status, WNOHANG) == 0) {
            if (Clock::now() > limit) {
                kill(_pid, SIGKILL);
                waitpid(_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    if (_toBrowser >= 0) {
        close(_toBrowser);
    }
    if (_fromBrowser >= 0) {
        close(_fromBrowser);
    }
}

void DevToolsClient::Launch(const std::filesystem::path& profileFolder, int width, int height,
                            const std::vector<std::string>& flags) {
    std::vector<std::string> args = {
        "chromium", "--headless", "--remote-debugging-pipe",
        // Nothing of the browser's own reaches the network.
        "--disable-quic", "--no-first-run", "--disable-background-networking",
        "--disable-component-update", "--disable-sync", "--no-default-browser-check",
        // WebGL on these machines, which have no GPU: ANGLE's software renderer, asked for
        // outright. Chromium still falls back to it unasked, but warns that the fallback is
        // deprecated.
        "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
        // Frames keep coming in a page that nobody looks at.
        "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
        "--disable-backgrounding-occluded-windows",
        "--window-size=" + std::to_string(width) + "," + std::to_string(height),
        "--force-device-scale-factor=1", "--user-data-dir=" + (profileFolder / "profile").string(),
        "--crash-dumps-dir=" + (profileFolder / "crashes").string()};
    // Chromium refuses to start as root with its sandbox on, which is the usual case in a
    // container.
    if (geteuid() == 0) {
        args.push_back("--no-sandbox");
    }
    // The caller's flags go after the defaults and before the address to open.
    args.insert(args.end(), flags.begin(), flags.end());
    args.push_back("about:blank");
    // A browser that died must show as a failed write, not end the test program.
    signal(SIGPIPE, SIG_IGN);
    // Index 0 of a pipe is its reading end and index 1 its writing end: the browser reads
    // commands[0] and writes answers[1], and this process keeps the other two.
    int commands[2];
    int answers[2];
    if (pipe(commands) != 0 || pipe(answers) != 0) {
        throw std::runtime_error("cannot make the browser's pipes");
    }
    const std::string logFile = (profileFolder / "chromium.log").string();
    // Built before the fork: the child of a process with threads must not allocate.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    _pid = fork();
    if (_pid < 0) {
        throw std::runtime_error("cannot fork the browser");
    }
    if (_pid == 0) {
        // In the child only async-signal-safe calls: descriptors into place, then exec.
        const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Without a log file the browser still starts, with the test's own output streams.
        if (log >= 0) {
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
        }
        // Moved out of the way first, so that neither dup2 overwrites the other's source.
        const int reads = fcntl(commands[0], F_DUPFD, 10);
        const int writes = fcntl(answers[1], F_DUPFD, 10);
        dup2(reads, BROWSER_READS);
        dup2(writes, BROWSER_WRITES);
        // Drops the inherited copies, among them this process's ends of the pipes and the
        // duplicates made above. A browser holding the writing end of its own command pipe would
        // never see that pipe close.
        for (int fd = 5; fd < 1024; ++fd) {
            close(fd);
        }
        execvp(argv[0], argv.data());
        // Reached when exec fails. _exit skips the exit handlers and stream buffers copied from
        // the parent, which exit would run and flush a second time.
        _exit(127);
    }
    // The browser's ends must be closed here too: while this process held answers[1], reading
    // would never report the end of the pipe after the browser had gone.
    close(commands[0]);
    close(answers[1]);
    _toBrowser = commands[1];
    _fromBrowser = answers[0];
    // Keeps programs started later from inheriting these ends and holding the pipes open.
    fcntl(_toBrowser, F_SETFD, FD_CLOEXEC);
    fcntl(_fromBrowser, F_SETFD, FD_CLOEXEC);
}

// Messages on the pipe are JSON texts ended by a zero byte. The byte cannot occur inside one,
// since dump escapes control characters in strings.
void DevToolsClient::Write(const nlohmann::json& message) {
    std::string bytes = message.dump();
    bytes.push_back('\0');
    size_t sent = 0;
    // A pipe may take part of a long message, so writing goes on from where the last write
    // stopped.
    while (sent < bytes.size()) {
        const ssize_t n = write(_toBrowser, bytes.data() + sent, bytes.size() - sent);
        if (n <= 0) {
            throw std::runtime_error("the browser's pipe is closed");
        }
        sent += static_cast<size_t>(n);
    }
}

// Waits for browser output until the deadline and handles what one read brings. It returns after
// that read, often well before the deadline, so callers loop. True means the pipe is still open,
// even when nothing came; false means it has closed. A deadline already past still gets one poll
// without waiting.
bool DevToolsClient::Pump(Clock::time_point until) {
    do {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        pollfd fd{_fromBrowser, POLLIN, 0};
        // Clamped at 0 because poll takes a negative timeout as waiting without end.
        const int ready = poll(&fd, 1, static_cast<int>(std::max<int64_t>(0, left.count())));
        // In a do-while loop continue goes to the condition, so a timeout at the deadline leaves
        // the loop.
        if (ready <= 0) {
            continue;
        }
        char buffer[65536];
        const ssize_t n = read(_fromBrowser, buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        _pending.append(buffer, static_cast<size_t>(n));
        size_t end;
        // One read can hold several messages and a piece of the next. From "A", zero, "B", zero,
        // "C" the first two are handled, and C stays in _pending until its zero byte arrives.
        while ((end = _pending.find('\0')) != std::string::npos) {
            // The last argument turns off parse exceptions: malformed text becomes a discarded
            // value, which Handle ignores.
            Handle(nlohmann::json::parse(_pending.substr(0, end), nullptr, false));
            _pending.erase(0, end + 1);
        }
        return true;
    } while (Clock::now() < until);
    return true;
}

void DevToolsClient::Handle(const nlohmann::json& message) {
    if (message.is_discarded()) {
        return;
    }
    // An id marks the answer to a command; events carry none. Answers are queued because the Call
    // that wants them looks them up by id.
    if (message.contains("id")) {
        _answers.push_back(message);
        return;
    }
    const std::string method = message.value("method", "");
    const nlohmann::json& params = message.contains("params") ? message["params"] : message;
    if (method == "Runtime.consoleAPICalled") {
        std::string line = "console." + params.value("type", std::string("log")) + ":";
        for (const nlohmann::json& arg : params["args"]) {
            line += " " + ArgumentText(arg);
        }
        _console.push_back(line);
    } else if (method == "Runtime.exceptionThrown") {
        const nlohmann::json& details = params["exceptionDetails"];
        std::string line = "exception: " + details.value("text", std::string());
        if (details.contains("exception")) {
            line += " " + details["exception"].value("description", std::string());
        }
        _console.push_back(line);
    } else if (method == "Inspector.detached" || method == "Target.targetCrashed") {
        _console.push_back("browser: " + method);
    }
}

// Sends one command and pumps until its answer arrives. Throws when the browser reports an error,
// when the limit passes or when the pipe closes. Events that arrive meanwhile are handled on the
// way.
nlohmann::json DevToolsClient::Call(const std::string& method, const nlohmann::json& params,
                                    Seconds limit, bool toBrowser) {
    const int id = _nextId++;
    nlohmann::json message = {{"id", id}, {"method", method}, {"params", params}};
    if (!toBrowser && !_session.empty()) {
        message["sessionId"] = _session;
    }
    Write(message);
    const Clock::time_point until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(limit);
    while (true) {
        // The queue is searched before the deadline is checked, so an answer brought by the last
        // Pump still counts.
        const auto answer = std::find_if(_answers.begin(), _answers.end(),
                                         [id](const auto& a) { return a["id"] == id; });
        if (answer != _answers.end()) {
            // Copied, as the erase below destroys the queued element.
            const nlohmann::json found = *answer;
            _answers.erase(answer);
            if (found.contains("error")) {
                throw std::runtime_error(method + " failed: " + found["error"].dump());
            }
            return found.value("result", nlohmann::json::object());
        }
        if (Clock::now() >= until) {
            Fail(method + " had no answer within " + std::to_string(limit.count()) + " s");
        }
        if (!Pump(until)) {
            Fail("the browser closed its pipe during " + method);
        }
    }
}

// Runs the expression in the page and returns its value as JSON. A promise is awaited first, which
// NextFrames relies on. A script exception is thrown here as a runtime_error with the page's
// description.
nlohmann::json DevToolsClient::Evaluate(const std::string& expression, Seconds limit) {
    const nlohmann::json result =
        Call("Runtime.evaluate",
             {{"expression", expression}, {"awaitPromise", true}, {"returnByValue", true}}, limit);
    if (result.contains("exceptionDetails")) {
        const nlohmann::json& details = result["exceptionDetails"];
        std::string text = details.value("text", std::string());
        if (details.contains("exception")) {
            text += " " + details["exception"].value("description", std::string());
        }
        throw std::runtime_error("evaluating " + expression + ": " + text);
    }
    // An expression that gives undefined has no "value" and comes back as null.
    return result["result"].value("value", nlohmann::json());
}

// Polls the page until the expression is true. An expression that throws counts as not yet true,
// since objects it names may not exist while the page loads; the error of the latest try goes into
// the timeout message.
void DevToolsClient::WaitFor(const std::string& expression, Seconds limit,
                             const std::string& what) {
    const Clock::time_point until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(limit);
    std::string lastError;
    while (Clock::now() < until) {
        try {
            // Needs a real boolean: a truthy 1 or "yes" does not match. A try has its own 10
            // seconds, so a hanging one can run past the overall limit.
            if (Evaluate(expression, Seconds(10)) == true) {
                return;
            }
            lastError.clear();
        } catch (const std::runtime_error& e) {
            lastError = e.what();
        }
        // Pauses between tries while still collecting console output; a message from the browser
        // ends the pause early.
        Pump(Clock::now() + std::chrono::milliseconds(100));
    }
    Fail("timed out after " + std::to_string(limit.count()) + " s waiting for " + what +
         (lastError.empty() ? "" : " (last error: " + lastError + ")"));
}

// Like WaitFor, but for a condition checked in the test. It is checked before the deadline, so it
// runs at least once, and what it throws goes straight to the caller.
void DevToolsClient::WaitUntil(const std::function<bool()>& done, Seconds limit,
                               const std::string& what) {
    const Clock::time_point until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(limit);
    while (!done()) {
        if (Clock::now() >= until) {
            Fail("timed out after " + std::to_string(limit.count()) + " s waiting for " + what);
        }
        Pump(Clock::now() + std::chrono::milliseconds(100));
    }
}

// Pump returns after each read, so it is called again until the span is over. Unlike a plain sleep
// this keeps the console log filling; a closed pipe ends it early.
void DevToolsClient::Idle(Seconds span) {
    const Clock::time_point until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(span);
    while (Clock::now() < until && Pump(until)) {
    }
}

// Does not wait for the page's content to be ready: follow it with WaitFor. The answer has
// "errorText" when the address could not be opened.
void DevToolsClient::Navigate(const std::string& url) {
    const nlohmann::json answer = Call("Page.navigate", {{"url", url}});
    if (answer.contains("errorText")) {
        Fail("cannot open " + url + ": " + answer["errorText"].get<std::string>());
    }
}

void DevToolsClient::Reload(bool bypassCaches) {
    Call("Page.reload", {{"ignoreCache", bypassCaches}});
}

// Replaces the desktop viewport set in the constructor and turns on touch input for the page.
void DevToolsClient::Emulate(const Device& device) {
    Call("Emulation.setDeviceMetricsOverride", {{"width", device.width},
                                                {"height", device.height},
                                                {"deviceScaleFactor", device.scale},
                                                {"mobile", true}});
    Call("Emulation.setTouchEmulationEnabled", {{"enabled", true}, {"maxTouchPoints", 5}});
}

double DevToolsClient::CpuSeconds() const {
    // Each process's parent and its time, then the sum over the browser's descendants.
    std::map<pid_t, std::pair<pid_t, long long>> processes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream in(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The command name is in parentheses and may hold spaces: the fields start after it.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        pid_t parent = 0;
        long long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 4) {
                parent = std::stoi(field);
            } else if (i == 14) {
                utime = std::stoll(field);
            } else if (i == 15) {
                stime = std::stoll(field);
            }
        }
        processes[std::stoi(name)] = {parent, utime + stime};
    }
    long long ticks = 0;
    for (const auto& [pid, process] : processes) {
        for (pid_t up = pid; up > 1;) {
            if (up == _pid) {
                ticks += process.second;
                break;
            }
            const auto parent = processes.find(up);
            up = parent == processes.end() ? 0 : parent->second.first;
        }
    }
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void DevToolsClient::NextFrames(int frames) {
    try {
        Evaluate("new Promise(done => { let left = " + std::to_string(frames) +
                 "; const step = () => --left > 0 ? requestAnimationFrame(step) : done(true);"
                 " requestAnimationFrame(step); })");
    } catch (const std::runtime_error& e) {
        // A tap on a link leaves the page whose frames were awaited; on a slow machine the new
        // one comes first. Whoever tapped waits for the new page, so only that is no failure.
        if (std::string_view(e.what()).find("Inspected target navigated or closed") ==
            std::string_view::npos) {
            throw;
        }
    }
}

// A press or a held move has buttons 1 and names the left button. A release has buttons 0 yet must
// name the button that went up, hence the check of the type; a plain move names none.
void DevToolsClient::Mouse(const char* type, double x, double y, int buttons) {
    // The button that changes (press and release) or is held; `buttons` is the state after.
    const bool left = buttons != 0 || std::string_view(type) == "mouseReleased";
    Call("Input.dispatchMouseEvent", {{"type", type},
                                      {"x", x},
                                      {"y", y},
                                      {"button", left ? "left" : "none"},
                                      {"buttons", buttons},
                                      {"clickCount", 1}});
}

// Waits for a frame after each event, so that a page handling input once per frame sees the steps
// one by one and not as a jump.
void DevToolsClient::Drag(double fromX, double fromY, double toX, double toY, int moves) {
    Mouse("mouseMoved", fromX, fromY, 0);
    NextFrames();
    Mouse("mousePressed", fromX, fromY, 1);
    NextFrames();
    // With 4 moves t is 0.25, 0.5, 0.75 and 1: the pointer is on the target before the button goes
    // up.
    for (int i = 1; i <= moves; ++i) {
        const double t = static_cast<double>(i) / moves;
        Mouse("mouseMoved", fromX + (toX - fromX) * t, fromY + (toY - fromY) * t, 1);
        NextFrames();
    }
    Mouse("mouseReleased", toX, toY, 0);
    NextFrames();
}

void DevToolsClient::Tap(double x, double y) {
    Mouse("mouseMoved", x, y, 0);
    NextFrames();
    Mouse("mousePressed", x, y, 1);
    NextFrames();
    Mouse("mouseReleased", x, y, 0);
    NextFrames();
}

nlohmann::json DevToolsClient::Finger(double x, double y, int id) {
    return {{"x", x}, {"y", y}, {"id", id}};
}

// The list holds the fingers still on the screen after the event, so lifting the last one passes
// an empty list.
void DevToolsClient::Touch(const char* type, const std::vector<nlohmann::json>& fingers) {
    nlohmann::json points = nlohmann::json::array();
    for (const nlohmann::json& finger : fingers) {
        points.push_back(finger);
    }
    Call("Input.dispatchTouchEvent", {{"type", type}, {"touchPoints", points}});
    NextFrames();
}

// The id stays 1 throughout, which makes the points one finger's path and not several touches.
void DevToolsClient::TouchDrag(double fromX, double fromY, double toX, double toY, int moves) {
    Touch("touchStart", {Finger(fromX, fromY, 1)});
    for (int i = 1; i <= moves; ++i) {
        const double t = static_cast<double>(i) / moves;
        Touch("touchMove", {Finger(fromX + (toX - fromX) * t, fromY + (toY - fromY) * t, 1)});
    }
    // touchEnd carries no points: the last finger lifts.
    Touch("touchEnd", {});
}

void DevToolsClient::TouchFlick(double fromX, double fromY, double toX, double toY, int frames) {
    // DevTools' own touch events each wait for the page to take them, which lets a frame pass
    // between two; touch events made by the page itself, in one script, come in one task. The
    // finger is the element under the press, as a real one's target is.
    const auto point = [](double x, double y) {
        return std::to_string(x) + ", " + std::to_string(y);
    };
    Evaluate("(() => { const at = (x, y) => { const target = document.elementFromPoint(x, y);"
             " const t = new Touch({identifier: 7, target, clientX: x, clientY: y});"
             " return {target, t}; };"
             " const send = (type, x, y, down) => { const {target, t} = at(x, y);"
             " target.dispatchEvent(new TouchEvent(type, {bubbles: true, cancelable: true,"
             " touches: down ? [t] : [], targetTouches: down ? [t] : [], changedTouches: [t]}));"
             " };"
             " window.kolbriskFlick = send;"
             " send('touchstart', " + point(fromX, fromY) + ", true);"
             " send('touchmove', " + point(toX, toY) + ", true); return true; })()");
    NextFrames();
    for (int i = 0; i < frames; ++i) {
        Evaluate("window.kolbriskFlick('touchmove', " + point(toX, toY) + ", true); true");
        NextFrames();
    }
    Evaluate("window.kolbriskFlick('touchend', " + point(toX, toY) + ", false); true");
    NextFrames();
}

void DevToolsClient::TouchTap(double x, double y) {
    Touch("touchStart", {Finger(x, y, 1)});
    Touch("touchEnd", {});
}

void DevToolsClient::Screenshot(const std::filesystem::path& file) {
    const nlohmann::json shot = Call("Page.captureScreenshot", {{"format", "png"}});
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << Base64Decode(shot["data"].get<std::string>());
    // Checked after writing, so it also catches a file that could not be opened.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

std::string DevToolsClient::ConsoleLog() const {
    std::string log;
    for (const std::string& line : _console) {
        log += "  " + line + "\n";
    }
    return log.empty() ? "  (the page wrote nothing to its console)\n" : log;
}

// Always throws. The console log goes along because the cause of a timeout is often an error the
// page printed.
void DevToolsClient::Fail(const std::string& why) const {
    throw std::runtime_error(why + "\nThe page's console:\n" + ConsoleLog());
}

}  // namespace kolbrisk::test
