// Sharing in the browser: the system's share sheet where the browser has one, else the text goes
// to the clipboard. `done(shared, how)` follows once the browser has answered; `how` says which
// was used ("share" or "clipboard").
#pragma once

#include <functional>
#include <string>

namespace kolbrisk::engine {

class BrowserShare {
public:
    using Done = std::function<void(bool shared, const std::string& how)>;
    static void Share(const std::string& subject, const std::string& text, Done done);

    // Called from the page's script with the answer to request `id`.
    static void Answered(int id, bool shared, const std::string& how);
};

}  // namespace kolbrisk::engine
