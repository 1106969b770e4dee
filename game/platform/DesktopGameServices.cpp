/*
 * Keeps the unlocked ids as a JSON list in the persistent folder and reads the file afresh on each
 * call, with no copy in memory. ReadIds checks the file's shape for both methods. On a bad file,
 * unlocking tries to move it aside and starts a new list, while listing returns nothing and leaves
 * the file alone.
 */
#include "game/platform/DesktopGameServices.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/PersistentFolder.h"

namespace {

// The ids in the file; false (with the reason) when it exists but is not a list of texts.
bool ReadIds(const qv::PersistentFolder& folder, std::vector<std::string>& ids, std::string& error) {
    ids.clear();
    // No file yet counts as an empty list, not an error, so the first unlock can create it.
    if (!folder.Exists(DesktopGameServices::FILE_NAME)) return true;
    std::string text;
    if (!folder.ReadText(DesktopGameServices::FILE_NAME, text, error)) return false;
    // With false as the last argument, parse does not throw on malformed text but returns a
    // discarded value, which is tested next.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("unlocked") || !json["unlocked"].is_array()) {
        error = "expected {\"unlocked\": [ids]}";
        return false;
    }
    for (const auto& id : json["unlocked"]) {
        if (!id.is_string()) {
            error = "unlocked: every id must be a text";
            return false;
        }
        ids.push_back(id.get<std::string>());
    }
    return true;
}

} // namespace

void DesktopGameServices::UnlockAchievement(const std::string& id) {
    qv::PersistentFolder folder;
    std::vector<std::string> ids;
    std::string error;
    if (!ReadIds(folder, ids, error)) {
        std::string keptAs, moveError;
        if (folder.MoveAside(FILE_NAME, keptAs, moveError))
            qv::Log::Error(std::string("Achievements file ") + FILE_NAME + " is broken (" + error + "); kept as '" +
                           keptAs + "'");
        else
            qv::Log::Error(std::string("Achievements file ") + FILE_NAME + " is broken (" + error +
                           ") and could not be moved aside (" + moveError + ")");
        // ReadIds may have collected ids before it met a bad one: for ["a", 5] the list already
        // holds "a".
        ids.clear();
    }
    // An id already listed ends the call here, without rewriting the file.
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return;
    ids.push_back(id);
    nlohmann::json json = {{"unlocked", ids}};
    if (!folder.WriteText(FILE_NAME, json.dump(2) + "\n", error))
        qv::Log::Error(std::string("Failed to save achievements ") + error);
}

std::vector<std::string> DesktopGameServices::UnlockedAchievements() const {
    std::vector<std::string> ids;
    std::string error;
    if (!ReadIds(qv::PersistentFolder(), ids, error)) return {};
    return ids;
}
