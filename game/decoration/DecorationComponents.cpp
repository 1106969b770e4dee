/*
 * Tells the component registry under which name each decoration component appears in content and
 * how its fields are filled. Register hands over a reader function for each type that has fields,
 * and most of these read straight into the component; FindClip serves the one whose names must
 * first be turned into animation clips.
 */
#include "game/decoration/DecorationComponents.h"

#include <string>
#include <vector>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/decoration/AddToTile.h"
#include "game/decoration/CloudMove.h"
#include "game/decoration/GroundSpawner.h"
#include "game/decoration/TeleporterScript.h"
#include "game/decoration/RandomAnimation.h"
#include "game/decoration/RandomCrystalCluster.h"
#include "game/decoration/RandomStartTime.h"
#include "game/decoration/RoundPosition.h"

namespace {

// "CONTROLLER:CLIP": a clip of an animator controller; it lives as long as the controller.
std::shared_ptr<const qv::AnimationClip> FindClip(const std::string& name) {
    // The first colon splits the name: "Bird:Fly" gives controller "Bird" and clip "Fly", and a
    // further colon would stay in the clip name. Without a colon there is no clip.
    const size_t colon = name.find(':');
    if (colon == std::string::npos) return nullptr;
    auto controller = qv::AnimationLibrary::Current().FindController(name.substr(0, colon));
    if (!controller) return nullptr;
    const qv::AnimationClip* clip = controller->FindClip(name.substr(colon + 1));
    if (!clip) return nullptr;
    // This shared_ptr points to the clip but shares ownership of the controller, so holding the
    // clip keeps the controller alive.
    return std::shared_ptr<const qv::AnimationClip>(controller, clip);
}

} // namespace

void DecorationComponents::Register(qv::ComponentRegistry& r) {
    r.Register<TeleporterScript>("TeleporterScript",
                                 [](TeleporterScript& c, qv::FieldReader& f) { f.ReadObjectRef("path", c.path); });
    // CloudMove's Start draws a random speed over the value read here.
    r.Register<CloudMove>("CloudMove", [](CloudMove& c, qv::FieldReader& f) { f.Read("speed", c.speed); });
    r.Register<GroundSpawner>("GroundSpawner", [](GroundSpawner& c, qv::FieldReader& f) {
        f.ReadTemplate("tiles", c.tiles);
        f.ReadTemplate("decals", c.decals);
        f.Read("decalCount", c.decalCount);
        f.ReadTemplate("particle", c.particle);
        f.Read("particleSpawnChance", c.particleSpawnChance);
        f.Read("multiplierDark", c.multiplierDark);
        f.Read("scaleVanishingPoint", c.scaleVanishingPoint);
        // The range travels as a vector, x for min and y for max. It starts with the current
        // values, so a read that leaves it alone changes nothing.
        qv::Vec2 frequency{c.spawnFrequency.min, c.spawnFrequency.max};
        f.Read("spawnFrequency", frequency);
        c.spawnFrequency = {frequency.x, frequency.y};
    });
    r.Register<RandomCrystalCluster>("RandomCrystalCluster", [](RandomCrystalCluster& c, qv::FieldReader& f) {
        f.ReadTemplate("prefab", c.prefab);
        f.Read("randomPositions", c.randomPositions);
        f.Read("minCrystalCount", c.minCrystalCount);
        f.Read("maxCrystalCount", c.maxCrystalCount);
        f.Read("randomSpread", c.randomSpread);
        f.Read("spread", c.spread);
    });
    r.Register<RandomAnimation>("RandomAnimation", [](RandomAnimation& c, qv::FieldReader& f) {
        std::vector<std::string> names;
        f.Read("animations", names);
        // The names are read in every pass, but the list is rebuilt only when applying; other
        // passes neither change it nor warn.
        if (f.pass() != qv::FieldReader::Pass::Applying) return;
        c.animations.clear();
        for (const std::string& name : names) {
            // An unknown name is skipped with a warning, so the list can be shorter than in
            // content and later clips move up.
            if (auto clip = FindClip(name)) c.animations.push_back(clip);
            else qv::Log::Warning("RandomAnimation: no animation clip '" + name + "' (CONTROLLER:CLIP)");
        }
    });
    r.Register<RandomStartTime>("RandomStartTime", [](RandomStartTime& c, qv::FieldReader& f) {
        f.ReadComponentRef("animators", c.animators);
    });
    r.Register<RoundPosition>("RoundPosition", [](RoundPosition& c, qv::FieldReader& f) { f.Read("ile", c.ile); });
    r.Register<AddToTile>("AddToTile");
}
