/*
 * Holds a queue of binary request bodies, oldest first, and mirrors it in a JSON file as hex
 * strings. The constructor fills the queue from the file; after that memory leads, and a change to
 * the queue rewrites the whole file through Save. The calls that take, replace or remove the
 * oldest or newest body do not check for an empty queue, so the caller must know that it holds
 * one.
 */
#include "scores/PendingScores.h"

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/Storage.h"

namespace kolbrisk::scores {

namespace {

constexpr const char* HEX = "0123456789abcdef";

// High half first: 0x3F becomes "3f".
std::string ToHex(const std::vector<uint8_t>& bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const uint8_t b : bytes) {
        text += HEX[b >> 4];
        text += HEX[b & 15];
    }
    return text;
}

// None for an odd length or for a character outside HEX, capital letters included.
std::optional<std::vector<uint8_t>> FromHex(const std::string& text) {
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        const char* high = std::strchr(HEX, text[i]);
        const char* low = std::strchr(HEX, text[i + 1]);
        // strchr also matches the terminator, so a zero character in the text gives a pointer to
        // the end of HEX; the dereference rejects it before it counts as digit 16.
        if (!high || !low || !*high || !*low) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<uint8_t>((high - HEX) << 4 | (low - HEX)));
    }
    return bytes;
}

}  // namespace

PendingScores::PendingScores(engine::Storage& storage) : _storage(storage) {
    const std::optional<std::string> text = _storage.Read(FILE_NAME);
    if (!text) {
        return;
    }
    // With exceptions off, malformed text gives a discarded value, which is no object and so ends
    // in the unreadable branch below.
    const nlohmann::json file = nlohmann::json::parse(*text, nullptr, false);
    const nlohmann::json* submissions =
        file.is_object() && file.contains("Submissions") ? &file["Submissions"] : nullptr;
    if (!submissions || !submissions->is_array()) {
        engine::Log("The unsent scores file is unreadable; it is dropped");
        return;
    }
    for (const nlohmann::json& entry : *submissions) {
        std::optional<std::vector<uint8_t>> body =
            entry.is_string() ? FromHex(entry.get<std::string>()) : std::nullopt;
        // A bad entry is skipped alone and the rest still load.
        if (body && !body->empty() && _bodies.size() < MAX_KEPT) {
            _bodies.push_back(std::move(*body));
        }
    }
}

void PendingScores::Add(std::vector<uint8_t> body) {
    // Makes room first: at 200 bodies the front one goes and the new one becomes the 200th.
    if (_bodies.size() >= MAX_KEPT) {
        _bodies.erase(_bodies.begin());
    }
    _bodies.push_back(std::move(body));
    Save();
}

void PendingScores::ReplaceNewest(std::vector<uint8_t> body) {
    _bodies.back() = std::move(body);
    Save();
}

void PendingScores::RemoveOldest() {
    _bodies.erase(_bodies.begin());
    Save();
}

void PendingScores::RemoveNewest() {
    _bodies.pop_back();
    Save();
}

bool PendingScores::Remove(const std::vector<uint8_t>& body) {
    const auto found = std::find(_bodies.begin(), _bodies.end(), body);
    if (found == _bodies.end()) {
        return false;
    }
    _bodies.erase(found);
    Save();
    return true;
}

void PendingScores::Save() {
    // With no file left, the next start simply begins empty.
    if (_bodies.empty()) {
        _storage.Delete(FILE_NAME);
        return;
    }
    nlohmann::json submissions = nlohmann::json::array();
    for (const std::vector<uint8_t>& body : _bodies) {
        submissions.push_back(ToHex(body));
    }
    // After a failed write the bodies stay in memory, and the next change tries the full list
    // again.
    if (!_storage.Write(FILE_NAME, nlohmann::json{{"Submissions", submissions}}.dump())) {
        engine::Log("Cannot keep the unsent scores in the data folder");
    }
}

}  // namespace kolbrisk::scores
