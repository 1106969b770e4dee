#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace qv::testing {

enum class Mood { Calm, Cross, Sleepy };

// An asset kind owned by someone else; the tests resolve it from a small list.
struct Sprite {
    std::string name;
};

// An asset kind nobody registered a resolver for.
struct Sound {};

// Holds one field of every plain kind, and notes when it wakes.
struct Gadget : Component {
    bool flag = false;
    int count = 0;
    uint8_t level = 0;
    float speed = 0;
    double precise = 0;
    std::string label = "unset";
    Vec2 offset;
    Vec3 point;
    Color tint;
    Mood mood = Mood::Calm;
    std::vector<int> counts;
    std::vector<bool> switches;
    std::vector<std::string> words;
    std::vector<Vec2> steps;
    std::vector<Vec3> path;
    std::vector<Color> palette;
    std::vector<Mood> moods;
    const Sprite* icon = nullptr;
    const Sprite* badge = nullptr; // through a resolver handed to the reader itself
    const Sound* sound = nullptr;
    std::shared_ptr<const ObjectTemplate> spawn;
    std::vector<std::shared_ptr<const ObjectTemplate>> spawns;
    bool awoke = false;

    void Awake() override { awoke = true; }
};

// A subclass registered under its own name: references to a Gadget may point at it.
struct FancyGadget : Gadget {
    int shine = 0;
};

// Holds references to other objects of its tree.
struct Linker : Component {
    Ref<GameObject> target;
    Ref<Gadget> gadget;
    std::vector<Ref<GameObject>> targets;
    std::vector<Ref<Gadget>> gadgets;
    bool targetSetInAwake = false;

    void Awake() override { targetSetInAwake = static_cast<bool>(target); }
};

// A field that must be given.
struct Needy : Component {
    int id = -1;
};

// Takes whatever fields a file gives it.
struct Loose : Component {
    int known = 0;
};

inline const EnumNames<Mood> kMoodNames = {
    {"Calm", Mood::Calm}, {"Cross", Mood::Cross}, {"Sleepy", Mood::Sleepy}};

inline void RegisterTestComponents(ComponentRegistry& registry, const std::vector<Sprite>& sprites) {
    auto findSprite = [&sprites](std::string_view name) -> const Sprite* {
        for (const Sprite& s : sprites)
            if (s.name == name) return &s;
        return nullptr;
    };
    registry.SetAssetResolver<const Sprite*>("sprite", findSprite);
    registry.Register<Gadget>("Gadget", [findSprite](Gadget& c, FieldReader& f) {
        f.Read("flag", c.flag);
        f.Read("count", c.count);
        f.Read("level", c.level);
        f.Read("speed", c.speed);
        f.Read("precise", c.precise);
        f.Read("label", c.label);
        f.Read("offset", c.offset);
        f.Read("point", c.point);
        f.Read("tint", c.tint);
        f.ReadEnum("mood", c.mood, {{"Calm", Mood::Calm}, {"Cross", Mood::Cross}, {"Sleepy", Mood::Sleepy}});
        f.Read("counts", c.counts);
        f.Read("switches", c.switches);
        f.Read("words", c.words);
        f.Read("steps", c.steps);
        f.Read("path", c.path);
        f.Read("palette", c.palette);
        f.ReadEnum("moods", c.moods, kMoodNames);
        f.ReadAsset("icon", c.icon);
        f.ReadAsset("badge", c.badge, findSprite, FieldPresence::Optional, "badge");
        f.ReadAsset("sound", c.sound);
        f.ReadTemplate("spawn", c.spawn);
        f.ReadTemplate("spawns", c.spawns);
    });
    registry.Register<FancyGadget>("FancyGadget", [](FancyGadget& c, FieldReader& f) {
        f.Read("label", c.label);
        f.Read("shine", c.shine);
    });
    registry.Register<Linker>("Linker", [](Linker& c, FieldReader& f) {
        f.ReadObjectRef("target", c.target);
        f.ReadComponentRef("gadget", c.gadget);
        f.ReadObjectRef("targets", c.targets);
        f.ReadComponentRef("gadgets", c.gadgets);
    });
    registry.Register<Needy>("Needy", [](Needy& c, FieldReader& f) {
        f.Read("id", c.id, FieldPresence::Required);
    });
    registry.Register<Loose>("Loose", [](Loose& c, FieldReader& f) {
        f.AllowUnknownFields();
        f.Read("known", c.known);
    });
}

inline std::string FixturePath(const std::string& relative) {
    return std::string(QUORVANE_TEST_DATA) + "/content/" + relative;
}

// An engine with the test components registered and the fixtures as the only content folder.
class ContentTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{.logToStderr = false}};
    CaptureSink& log = static_cast<CaptureSink&>(*engine.log.AddSink(std::make_unique<CaptureSink>()));
    ComponentRegistry& registry = engine.System<ComponentRegistry>();
    ContentLibrary& library = engine.System<ContentLibrary>();
    std::vector<Sprite> sprites{{"tower"}, {"house"}};

    void SetUp() override {
        RegisterTestComponents(registry, sprites);
        library.SetFolders({FixturePath("")});
    }

    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const LogLine& line : log.lines)
            if (line.level == LogLevel::Error) errors.push_back(line.text);
        return errors;
    }
};

} // namespace qv::testing
