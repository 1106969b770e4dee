/*
 * Stores the progress record as named, typed fields and reads it back by name. ReadField does each
 * lookup and tells a missing field, which is accepted, from one of another type, which is an
 * error; ReadList carries that difference over to the optional lists. Names and types are spelled
 * out in both ToBytes and FromBytes and must agree: a field renamed on one side only would read
 * back as missing.
 */
#include "game/progress/PlayerData.h"

#include <variant>

#include "engine/storage/RecordReader.h"
#include "engine/storage/RecordWriter.h"

namespace {

// Copies a field into `out` when present. A field that is there with another type means the
// record is not what we wrote: that is an error, not a default.
template <class T>
bool ReadField(const qv::RecordReader& record, const char* name, qv::FieldType expected, T& out,
               bool& present, std::string& error) {
    const qv::RecordValue* value = record.Find(name);
    present = value != nullptr;
    if (!value) return true;
    // T alone decides which type is accepted; `expected` only words the message, so the two must
    // be kept in step by the caller.
    if (const T* held = std::get_if<T>(value)) {
        out = *held;
        return true;
    }
    error = std::string("field '") + name + "' holds " + qv::FieldTypeName(qv::TypeOf(*value)) +
            ", not " + qv::FieldTypeName(expected);
    return false;
}

// For fields whose absence needs no action: `out` then keeps the value the caller gave it.
template <class T>
bool ReadField(const qv::RecordReader& record, const char* name, qv::FieldType expected, T& out,
               std::string& error) {
    bool present = false;
    return ReadField(record, name, expected, out, present, error);
}

// Keeps three outcomes apart: a stored empty list gives an optional holding an empty list, a
// missing field gives an unset optional, and a wrong type fails with `out` untouched.
bool ReadList(const qv::RecordReader& record, const char* name,
              std::optional<std::vector<int32_t>>& out, std::string& error) {
    std::vector<int32_t> list;
    bool present = false;
    if (!ReadField(record, name, qv::FieldType::Int32List, list, present, error)) return false;
    if (present) out = std::move(list);
    else out.reset();
    return true;
}

} // namespace

std::vector<uint8_t> PlayerData::ToBytes() const {
    qv::RecordWriter record(TYPE_NAME);
    record.WriteInt32List("towersUsedToWin", towersUsedToWin);
    // An unset list is left out and not written as empty, so that it is still unset when read
    // back.
    if (strawberryGot) record.WriteInt32List("strawberryGot", *strawberryGot);
    if (warpGot) record.WriteInt32List("warpGot", *warpGot);
    if (easterGot) record.WriteInt32List("easterGot", *easterGot);
    record.WriteInt32("languageChosen", languageChosen)
        .WriteInt32("ancientUpdateCheck", ancientUpdateCheck)
        .WriteBool("warpSwitchesUnlocked", warpSwitchesUnlocked)
        .WriteInt32("towersBuild", towersBuild)
        .WriteInt32("winterLevelUnlocked", winterLevelUnlocked)
        .WriteInt32("houseBuildingPack", houseBuildingPack)
        .WriteInt32("tileShiftingPack", tileShiftingPack);
    return record.Finish();
}

bool PlayerData::FromBytes(std::span<const uint8_t> bytes, PlayerData& out, std::string& error) {
    qv::RecordReader record;
    if (!qv::RecordReader::Parse(bytes, TYPE_NAME, record, error)) return false;
    using qv::FieldType;
    // Starting from a fresh record gives missing fields the class defaults, such as -1 for
    // languageChosen, and not whatever `out` held before.
    PlayerData data;
    bool hasTowers = false;
    // The chain stops at the first field that fails, so `error` describes that field and later
    // ones are not looked at.
    bool ok = ReadField(record, "towersUsedToWin", FieldType::Int32List, data.towersUsedToWin,
                        hasTowers, error) &&
              ReadList(record, "strawberryGot", data.strawberryGot, error) &&
              ReadList(record, "warpGot", data.warpGot, error) &&
              ReadList(record, "easterGot", data.easterGot, error) &&
              ReadField(record, "languageChosen", FieldType::Int32, data.languageChosen, error) &&
              ReadField(record, "ancientUpdateCheck", FieldType::Int32, data.ancientUpdateCheck,
                        error) &&
              ReadField(record, "warpSwitchesUnlocked", FieldType::Bool,
                        data.warpSwitchesUnlocked, error) &&
              ReadField(record, "towersBuild", FieldType::Int32, data.towersBuild, error) &&
              ReadField(record, "winterLevelUnlocked", FieldType::Int32, data.winterLevelUnlocked,
                        error) &&
              ReadField(record, "houseBuildingPack", FieldType::Int32, data.houseBuildingPack,
                        error) &&
              ReadField(record, "tileShiftingPack", FieldType::Int32, data.tileShiftingPack,
                        error);
    if (!ok) return false;
    // Only absence is refused here; a towersUsedToWin list that is present but empty passes.
    if (!hasTowers) {
        error = "the record has no field 'towersUsedToWin'";
        return false;
    }
    out = std::move(data);
    return true;
}
