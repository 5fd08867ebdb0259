/*
 * Counts passed checks, keeps the text of failed ones and prints a console line for each as it is
 * recorded. The closing call prints the totals, then hands the page the whole summary as JSON
 * text.
 */
#include "CheckReport.h"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

// clang-format off
EM_JS(void, kolbrisk_checks_line, (const char* line), {
    console.log(UTF8ToString(line));
});

// The object is assigned only after parsing, so a reader finds either no summary or a complete
// one.
EM_JS(void, kolbrisk_checks_publish, (const char* summary), {
    Module.kolbriskChecks = JSON.parse(UTF8ToString(summary));
});
// clang-format on

namespace kolbrisk::webchecks {

void CheckReport::Expect(const std::string& name, bool ok, const std::string& detail) {
    if (ok) {
        ++_passed;
        kolbrisk_checks_line(("check " + name + ": ok").c_str());
        return;
    }
    _failures.push_back(name + ": " + detail);
    kolbrisk_checks_line(("check " + name + ": FAILED: " + detail).c_str());
}

void CheckReport::Publish() const {
    const std::string line = "checks done: " + std::to_string(_passed) + " passed, " +
                             std::to_string(_failures.size()) + " failed";
    kolbrisk_checks_line(line.c_str());
    const nlohmann::json summary = {{"done", true}, {"passed", _passed}, {"failures", _failures}};
    kolbrisk_checks_publish(summary.dump().c_str());
}

}  // namespace kolbrisk::webchecks
