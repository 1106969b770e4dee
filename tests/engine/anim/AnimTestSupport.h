/*
 * Lets animation tests build controllers from JSON text without image files. ReadController parses
 * the text with the lookup from TestSprites, which makes a named, empty sprite for each new frame
 * name.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorControllerReader.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"

namespace qv::test {

// Sprites made on demand by name, so clips can name any frame.
class TestSprites {
public:
    // The same name gives the same pointer, which stays valid as long as this object lives.
    const Sprite* Get(std::string_view name) {
        auto& slot = sprites_[std::string(name)];
        if (!slot) {
            slot = std::make_unique<Sprite>();
            slot->name = std::string(name);
        }
        return slot.get();
    }
    SpriteLookup Lookup() {
        // The lookup captures this, so the TestSprites must outlive its use. Names starting with
        // "missing" give null; "strip" is the one name with a frame list.
        return {[this](std::string_view name) { return name.starts_with("missing") ? nullptr : Get(name); },
                [this](std::string_view name) {
                    std::vector<const Sprite*> frames;
                    if (name == "strip")
                        for (const char* n : {"strip_0", "strip_1", "strip_2"}) frames.push_back(Get(n));
                    return frames;
                }};
    }

private:
    std::map<std::string, std::unique_ptr<Sprite>> sprites_;
};

inline std::shared_ptr<const AnimatorController> ReadController(
    TestSprites& sprites, const std::string& text, const std::string& name = "test",
    AnimatorControllerReader::BaseLookup bases = {}) {
    AnimatorControllerReader reader(name + ".json", sprites.Lookup(), std::move(bases));
    auto controller = reader.Read(nlohmann::json::parse(text), name);
    // A failed read fails the test with the reader's message and returns null.
    EXPECT_NE(controller, nullptr) << reader.error().Text();
    return controller;
}

} // namespace qv::test
