/*
 * Teaches the component registry how to fill the audio player and its switch buttons from content.
 * Register hands over one reader per type; the one for Sounds links the audio sources through
 * ReadSources and then takes the track names, which KnownTrack checks against the clips of the
 * current engine. Those clips have to be loaded before content that names a track is read, or the
 * name is refused.
 */
#include "game/audio/SoundsComponents.h"

#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "game/audio/Sounds.h"
#include "game/audio/ToggleSFX.h"

namespace {

// Music is long: the player names its tracks and renders each only when it first plays, so a
// level or a test that never reaches a track never pays for it. The name must exist.
std::optional<std::string> KnownTrack(std::string_view name) {
    qv::AudioSystem* audio = qv::Engine::Current().FindSystem<qv::AudioSystem>();
    // With no audio system there is nothing to check a name against, so it counts as unknown, just
    // like a name the clip library lacks.
    if (!audio || !audio->clips().Has(std::string(name))) return std::nullopt;
    return std::string(name);
}

void ReadSources(Sounds& c, qv::FieldReader& f) {
    // Pairs a content key with the address of the member it fills. A new source in Sounds needs a
    // row here, or content cannot set it.
    const std::pair<const char*, Sounds::Source*> sources[] = {
        {"musicWarp", &c.musicWarp},     {"music", &c.music},
        {"kropka", &c.kropka},           {"winLvl", &c.winLvl},
        {"startLvl", &c.startLvl},       {"finalWin", &c.finalWin},
        {"btnClick", &c.btnClick},       {"btnChange", &c.btnChange},
        {"towerChange", &c.towerChange}, {"destroy", &c.destroy},
        {"towerBuilt", &c.towerBuilt},   {"takeTower", &c.takeTower},
        {"deny", &c.deny},               {"bubble", &c.bubble},
        {"powerUp", &c.powerUp},         {"waterUp", &c.waterUp},
        {"spikes", &c.spikes},           {"cover", &c.cover},
        {"wind", &c.wind},               {"rocket", &c.rocket},
        {"shift", &c.shift},             {"strawberry", &c.strawberry},
        {"endingbaby", &c.endingbaby},   {"wormmove", &c.wormmove},
        {"bomb", &c.bomb},               {"warpopen", &c.warpopen},
        {"warpenter", &c.warpenter},     {"warphitground", &c.warphitground},
        {"movepyramid", &c.movepyramid}, {"movepyramidDone", &c.movepyramidDone},
        {"pickup", &c.pickup},           {"doneHouse", &c.doneHouse},
    };
    for (const auto& [key, source] : sources) f.ReadComponentRef(key, *source);
}

} // namespace

void SoundsComponents::Register(qv::ComponentRegistry& registry) {
    registry.Register<Sounds>("Sounds", [](Sounds& c, qv::FieldReader& f) {
        ReadSources(c, f);
        f.ReadAssetList("musics", c.musicTracks, KnownTrack, qv::FieldPresence::Optional, "music track");
        f.ReadAsset("warpTrack", c.warpTrack, KnownTrack, qv::FieldPresence::Optional, "music track");
        f.ReadAsset("endingTrack", c.endingTrack, KnownTrack, qv::FieldPresence::Optional, "music track");
    });
    registry.Register<ToggleSFX>("ToggleSFX", [](ToggleSFX& c, qv::FieldReader& f) {
        f.ReadComponentRef("sounds", c.sounds);
        f.ReadAsset("on", c.on);
        f.ReadAsset("onPressed", c.onPressed);
        f.ReadAsset("off", c.off);
        f.ReadAsset("offPressed", c.offPressed);
        // This reference and the next may be left out: ToggleSFX::Start looks for an empty one on
        // its own game object.
        f.ReadComponentRef("button", c.button);
        f.ReadComponentRef("buttonBackground", c.buttonBackground);
        f.Read("isSoundButton", c.isSoundButton);
        f.Read("isMusicButton", c.isMusicButton);
    });
}
