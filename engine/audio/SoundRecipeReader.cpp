/*
 * Turns JSON into a SoundRecipe: a file is read to text, the text parsed, and the parsed value
 * checked field by field into layers. The FieldReaders of one recipe share a single error string
 * by reference; while it is empty no fault has been found, and the first fault recorded in it
 * stays. Reading therefore carries on past a bad field, and a layer is refused by one check at its
 * end. Optional fields that are absent keep the defaults of the recipe's structs.
 */
#include "engine/audio/SoundRecipeReader.h"

#include <initializer_list>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/NoteName.h"
#include "engine/audio/SourceFile.h"

namespace qv {

namespace {

using nlohmann::json;

// Reads fields of one JSON object, remembering the first fault with where it was found.
class FieldReader {
public:
    // Keeps references to the object and the error string, so both must outlive the reader. The
    // error must be empty at the start, or every later fault is dropped.
    FieldReader(const json& object, std::string path, std::string& error)
        : object_(object), path_(std::move(path)), error_(error) {}

    bool ok() const { return error_.empty(); }
    const json& object() const { return object_; }
    // Paths grow with nesting: "layers[0]" and "envelope" give "layers[0].envelope", while the
    // root's empty path leaves the key alone.
    std::string Where(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
    void Fail(const std::string& key, const std::string& what) {
        if (ok()) error_ = Where(key) + ": " + what;
    }

    // Catches misspelt fields, which would otherwise be passed over and leave a default in place
    // without notice.
    void OnlyKeys(std::initializer_list<const char*> keys) {
        std::set<std::string> known(keys.begin(), keys.end());
        for (auto it = object_.begin(); it != object_.end(); ++it)
            if (!known.count(it.key())) Fail(it.key(), "unknown field");
    }

    // Both limits are allowed values. An absent field or a faulty one leaves `out` as it was, so
    // the caller's default stands.
    void Number(const char* key, double& out, double low, double high) {
        // The const operator[] must not be asked for an absent key, so this check has to come
        // first.
        if (!object_.contains(key)) return;
        const json& value = object_[key];
        if (!value.is_number() || value.get<double>() < low || value.get<double>() > high) {
            std::ostringstream what;
            what << "must be a number from " << low << " to " << high;
            Fail(key, what.str());
            return;
        }
        out = value.get<double>();
    }

    // Null means either absent or of the wrong type, and only the second records a fault; a caller
    // that must tell them apart checks ok(). The pointer leads into the JSON being read and is not
    // owned.
    const json* Object(const char* key) {
        if (!object_.contains(key)) return nullptr;
        if (!object_[key].is_object()) {
            Fail(key, "must be an object");
            return nullptr;
        }
        return &object_[key];
    }

    const json* Array(const char* key) {
        if (!object_.contains(key)) return nullptr;
        if (!object_[key].is_array()) {
            Fail(key, "must be a list");
            return nullptr;
        }
        return &object_[key];
    }

private:
    const json& object_;
    std::string path_;
    std::string& error_;
};

constexpr double kLong = 60;       // seconds: no effect or note lasts longer
constexpr double kSemitones = 96;  // pitch offsets, either way

// An absent wave counts as success and keeps the default. ReadLayer ignores the result and relies
// on the fault recorded by Fail.
bool ReadWave(FieldReader& in, Waveform& out) {
    if (!in.object().contains("wave")) return true;
    static const std::pair<const char*, Waveform> kWaves[] = {
        {"square", Waveform::Square}, {"saw", Waveform::Saw}, {"triangle", Waveform::Triangle},
        {"sine", Waveform::Sine}, {"noise", Waveform::Noise}};
    const json& value = in.object()["wave"];
    // A value that is not a string matches no entry, so it ends in the same message as an unknown
    // name.
    for (const auto& [name, wave] : kWaves)
        if (value.is_string() && value.get<std::string>() == name) {
            out = wave;
            return true;
        }
    in.Fail("wave", "must be one of square, saw, triangle, sine, noise");
    return false;
}

// Pitch comes as a frequency in Hz or as a note name. Giving both is refused, since neither has
// precedence.
void ReadPitch(FieldReader& in, SoundLayer& layer) {
    in.Number("frequency", layer.frequency, 10, 20000);
    if (!in.object().contains("note")) return;
    if (in.object().contains("frequency")) {
        in.Fail("note", "give either note or frequency, not both");
        return;
    }
    const json& note = in.object()["note"];
    auto midi = note.is_string() ? ParseNoteName(note.get<std::string>()) : std::nullopt;
    if (!midi) {
        in.Fail("note", "must be a note name such as \"C4\" or \"F#5\"");
        return;
    }
    // No range check is needed: the lowest name, Cb0 (MIDI 11), is about 15.4 Hz and the highest,
    // B#9 (132), about 16744 Hz, both inside the limits for a written frequency.
    layer.frequency = NoteFrequency(*midi);
}

// Fields left out of the object keep their own defaults, so a recipe can change the release alone.
// An attack of 0 is accepted but raised to 0.001.
void ReadEnvelope(FieldReader& parent, Envelope& envelope, std::string& error) {
    const json* object = parent.Object("envelope");
    if (!object) return;
    FieldReader in(*object, parent.Where("envelope"), error);
    in.OnlyKeys({"attack", "decay", "sustain", "hold", "release"});
    in.Number("attack", envelope.attack, 0, kLong);
    in.Number("decay", envelope.decay, 0, kLong);
    in.Number("sustain", envelope.sustain, 0, 1);
    in.Number("hold", envelope.hold, 0, kLong);
    in.Number("release", envelope.release, 0, kLong);
    // A sound that starts at full volume clicks.
    envelope.attack = std::max(envelope.attack, 0.001);
}

void ReadFilter(FieldReader& parent, const char* key, FilterSettings& filter, std::string& error) {
    const json* object = parent.Object(key);
    if (!object) return;
    FieldReader in(*object, parent.Where(key), error);
    in.OnlyKeys({"cutoff", "sweep", "resonance"});
    // The range starts at 10 because a cutoff of 0 means no filter; to have none, a recipe leaves
    // the whole object out.
    in.Number("cutoff", filter.cutoff, 10, 20000);
    in.Number("sweep", filter.sweep, -20, 20);
    in.Number("resonance", filter.resonance, 0.1, 10);
    // Without a cutoff the filter would stay off and its other settings would silently do nothing.
    if (!object->contains("cutoff")) in.Fail("cutoff", "is missing");
}

// Depth and rate both default to 0, and the vibrato is heard only when both are set: with a rate
// of 0 the sine stays at 0.
void ReadVibrato(FieldReader& parent, Vibrato& vibrato, std::string& error) {
    const json* object = parent.Object("vibrato");
    if (!object) return;
    FieldReader in(*object, parent.Where("vibrato"), error);
    in.OnlyKeys({"depth", "rate", "delay"});
    in.Number("depth", vibrato.depth, 0, 12);
    in.Number("rate", vibrato.rate, 0, 100);
    in.Number("delay", vibrato.delay, 0, kLong);
}

// Jumps need not be in order of time, because PitchOffset adds up every jump whose time has come.
void ReadJumps(FieldReader& parent, std::vector<PitchJump>& jumps, std::string& error) {
    const json* list = parent.Array("jumps");
    if (!list) return;
    // parent.ok() sees faults recorded by the readers made in this loop, as they write to the same
    // string. It also means the direct assignment below never overwrites an earlier fault.
    for (size_t i = 0; i < list->size() && parent.ok(); ++i) {
        std::string where = parent.Where("jumps") + "[" + std::to_string(i) + "]";
        if (!(*list)[i].is_object()) {
            error = where + ": must be an object";
            return;
        }
        FieldReader in((*list)[i], where, error);
        in.OnlyKeys({"at", "semitones"});
        PitchJump jump;
        in.Number("at", jump.at, 0, kLong);
        in.Number("semitones", jump.semitones, -kSemitones, kSemitones);
        jumps.push_back(jump);
    }
}

void ReadArpeggio(FieldReader& parent, Arpeggio& arpeggio, std::string& error) {
    const json* object = parent.Object("arpeggio");
    if (!object) return;
    FieldReader in(*object, parent.Where("arpeggio"), error);
    in.OnlyKeys({"interval", "semitones"});
    in.Number("interval", arpeggio.interval, 0.001, kLong);
    const json* steps = in.Array("semitones");
    // Past this check a null `steps` can only mean that the list is absent, which the next test
    // reports.
    if (!in.ok()) return;
    // PitchOffset skips an arpeggio with no interval or no steps, so a half-written one is refused
    // here instead of being ignored.
    if (!object->contains("interval") || !steps || steps->empty()) {
        in.Fail("semitones", "an arpeggio needs an interval and at least one step");
        return;
    }
    for (const json& step : *steps) {
        if (!step.is_number() || std::abs(step.get<double>()) > kSemitones) {
            in.Fail("semitones", "must be a list of numbers from -96 to 96");
            return;
        }
        arpeggio.semitones.push_back(step.get<double>());
    }
}

void ReadSeed(FieldReader& in, uint32_t& seed) {
    if (!in.object().contains("seed")) return;
    const json& value = in.object()["seed"];
    // A whole number written as 1.0 is refused, since JSON parsing makes it a float. One of 2^63
    // or more turns negative as int64_t and fails the lower limit.
    if (!value.is_number_integer() || value.get<int64_t>() < 1 || value.get<int64_t>() > 0xffffffffLL) {
        in.Fail("seed", "must be a whole number from 1 to 4294967295");
        return;
    }
    seed = static_cast<uint32_t>(value.get<int64_t>());
}

// One list serves both uses in ReadLayer, so a new layer field is added here once, beside the line
// that reads it.
#define QV_LAYER_KEYS                                                                        \
    "wave", "frequency", "note", "slide", "slideAccel", "vibrato", "duty", "dutySweep",      \
        "envelope", "lowPass", "highPass", "jumps", "arpeggio", "volume", "delay", "seed"

std::optional<SoundLayer> ReadLayer(const json& object, const std::string& path, std::string& error,
                                    bool allowRecipeKeys) {
    FieldReader in(object, path, error);
    // "comment" is a key of the whole sound, so it is allowed only where the layer object is also
    // the root.
    if (allowRecipeKeys) in.OnlyKeys({QV_LAYER_KEYS, "comment"});
    else in.OnlyKeys({QV_LAYER_KEYS});
    SoundLayer layer;
    ReadWave(in, layer.wave);
    ReadPitch(in, layer);
    in.Number("slide", layer.slide, -1000, 1000);
    in.Number("slideAccel", layer.slideAccel, -10000, 10000);
    in.Number("duty", layer.duty, 0, 1);
    in.Number("dutySweep", layer.dutySweep, -10, 10);
    in.Number("volume", layer.volume, 0, 2);
    in.Number("delay", layer.delay, 0, kLong);
    ReadSeed(in, layer.seed);
    ReadVibrato(in, layer.vibrato, error);
    ReadEnvelope(in, layer.envelope, error);
    ReadFilter(in, "lowPass", layer.lowPass, error);
    ReadFilter(in, "highPass", layer.highPass, error);
    ReadJumps(in, layer.jumps, error);
    ReadArpeggio(in, layer.arpeggio, error);
    // Every reader above reports through the shared error, so this one check covers them all,
    // nested objects included.
    if (!in.ok()) return std::nullopt;
    return layer;
}

std::optional<SoundRecipe> ReadRecipe(const json& root, const std::string& name, std::string& error) {
    if (!root.is_object()) {
        error = "a sound must be a JSON object";
        return std::nullopt;
    }
    SoundRecipe recipe;
    recipe.name = name;
    // Short form: the root is itself the only layer. Its "volume" then sets the layer's volume,
    // and the recipe's stays at 1.
    if (!root.contains("layers")) {
        auto layer = ReadLayer(root, "", error, true);
        if (!layer) return std::nullopt;
        recipe.layers.push_back(*layer);
        return recipe;
    }
    // In the long form, layer fields beside "layers" are refused as unknown; they belong inside an
    // entry of the list.
    FieldReader in(root, "", error);
    in.OnlyKeys({"layers", "volume", "comment"});
    in.Number("volume", recipe.volume, 0, 2);
    const json* layers = in.Array("layers");
    // Array gives null here only after recording a fault, because the key is known to exist, so
    // `layers` can be used after this check.
    if (!in.ok()) return std::nullopt;
    if (layers->empty()) {
        error = "layers: a sound needs at least one layer";
        return std::nullopt;
    }
    for (size_t i = 0; i < layers->size(); ++i) {
        std::string where = "layers[" + std::to_string(i) + "]";
        if (!(*layers)[i].is_object()) {
            error = where + ": must be an object";
            return std::nullopt;
        }
        auto layer = ReadLayer((*layers)[i], where, error, false);
        if (!layer) return std::nullopt;
        recipe.layers.push_back(*layer);
    }
    return recipe;
}

} // namespace

std::optional<SoundRecipe> SoundRecipeReader::ReadJson(const json& json, const std::string& name,
                                                       const std::string& source, std::string& error) {
    // Starts from a fresh string because the caller's `error` may hold older text, which the
    // readers would take for a fault. On success `error` is left untouched.
    std::string fault;
    auto recipe = ReadRecipe(json, name, fault);
    if (!recipe) error = source + ": " + fault;
    return recipe;
}

std::optional<SoundRecipe> SoundRecipeReader::ReadText(const std::string& text, const std::string& name,
                                                       const std::string& source, std::string& error) {
    // The false turns exceptions off, so broken text comes back as a discarded value.
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        error = source + ": not valid JSON";
        return std::nullopt;
    }
    return ReadJson(parsed, name, source, error);
}

std::optional<SoundRecipe> SoundRecipeReader::ReadFile(const std::string& path, const std::string& name,
                                                       std::string& error) {
    auto text = ReadSourceFile(path, error);
    if (!text) return std::nullopt;
    return ReadText(*text, name, path, error);
}

} // namespace qv
