// The honest player of the attack suite: submits a real, never-seen game every half second from
// its own address, with the game's own 5 s time-out, and keeps each answer's time and verdict
// under the attack that was running when it was sent.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kolbrisk::attack {

struct HonestResult {
    int window = 0;
    bool correct = false;  // 200 with a readable rank and a share id
    double milliseconds = 0;
};

class HonestClient {
public:
    HonestClient(int port, std::vector<std::string> bodies);
    ~HonestClient();

    // Submissions from now on count under `window`, until Pause.
    void Resume(int window);
    // Waits for the submission in flight, then sends none until Resume.
    void Pause();
    void Stop();

    std::vector<HonestResult> Results() const;
    // Bodies used up: the suite needs one never-seen game per submission.
    bool RanOut() const { return _ranOut; }

private:
    void Run();

    int _port;
    std::vector<std::string> _bodies;
    size_t _next = 0;
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    int _window = -1;
    bool _busy = false;
    bool _stopping = false;
    std::atomic<bool> _ranOut{false};
    std::vector<HonestResult> _results;
    std::thread _thread;
};

}  // namespace kolbrisk::attack
