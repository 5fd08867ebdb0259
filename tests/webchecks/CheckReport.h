// The outcome of every browser check, written to the page's console as it comes and, at the end,
// to `Module.kolbriskChecks` ({done, passed, failures}) for the native test that drives the page.
#pragma once

#include <string>
#include <vector>

namespace kolbrisk::webchecks {

class CheckReport {
public:
    // Records one outcome; `detail` says what was seen instead when it failed.
    void Expect(const std::string& name, bool ok, const std::string& detail = "");
    // Writes the summary; the page's script and its test read it from then on.
    void Publish() const;

private:
    int _passed = 0;
    std::vector<std::string> _failures;  // "name: detail"
};

}  // namespace kolbrisk::webchecks
