/*
 * Carries out the three passes that turn one component's JSON fields into a live component. While
 * reading, each request goes through Take, which notes the key, and the results land in a
 * FieldValues: parsed values by key, and links as path text. Applying and linking work from that
 * FieldValues alone, without the JSON, so one read can serve many instances. Object and component
 * references wait for the linking pass, when ForEachLink walks each resolved path from the owner.
 * Reading and linking each keep their first error, which the caller collects through FinishReading
 * or FinishLinking after the component's function has run.
 */
#include "engine/content/FieldReader.h"

#include <nlohmann/json.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/JsonPointer.h"

namespace qv {

// Both arguments are kept as pointers, so they must outlive the reader.
FieldReader::FieldReader(const FieldReadContext& context, FieldValues& values)
    : pass_(Pass::Reading), context_(&context), reading_(&values) {
    // Linking has no context, so FailLink takes the file name for its message from here.
    values.file = context.file;
}

FieldReader::FieldReader(const FieldValues& values) : pass_(Pass::Applying), applied_(&values) {}

FieldReader::FieldReader(const FieldValues& values, GameObject& owner)
    : pass_(Pass::Linking), applied_(&values), owner_(&owner) {}

// Null means there is nothing to parse: the field is absent, or an earlier failure has stopped the
// reading.
const nlohmann::json* FieldReader::Take(std::string_view key, FieldPresence presence) {
    if (failed_) return nullptr;
    // Noted before the lookup, so an optional field missing from the file still appears among the
    // known fields in FinishReading's message.
    readKeys_.emplace(key);
    const nlohmann::json* fields = context_->fields;
    if (fields && fields->is_object()) {
        auto it = fields->find(key);
        if (it != fields->end()) return &*it;
    }
    if (presence == FieldPresence::Required) Fail(PointerOf(key), "required field is missing");
    return nullptr;
}

std::string FieldReader::PointerOf(std::string_view key) const {
    return JsonPointer::Child(context_->pointer, key);
}

void FieldReader::Fail(std::string pointer, std::string message) {
    if (failed_) return;
    failed_ = true;
    error_ = {context_->file, std::move(pointer), std::move(message)};
}

bool FieldReader::FinishReading() {
    const nlohmann::json* fields = context_->fields;
    // After a failure the noted keys are incomplete, because Take stops recording them, so valid
    // fields would look unknown.
    if (!failed_ && !allowUnknown_ && fields && fields->is_object()) {
        for (const auto& [key, value] : fields->items()) {
            if (readKeys_.contains(key)) continue;
            std::string known;
            // The set is sorted, so a component reading "speed" and "layer" reports "known fields:
            // layer, speed" for a misspelt "sped".
            for (const auto& name : readKeys_) known += (known.empty() ? "" : ", ") + name;
            Fail(PointerOf(key), known.empty() ? "unknown field (this component has no fields)"
                                               : "unknown field (known fields: " + known + ")");
            break;
        }
    }
    return !failed_;
}

bool FieldReader::FinishLinking(std::string& error) const {
    if (linkError_.empty()) return true;
    error = linkError_;
    return false;
}

void FieldReader::RequestLinks(std::string_view key, FieldPresence presence, bool list,
                               ComponentTypeCheck check) {
    const nlohmann::json* json = Take(key, presence);
    // A null field records no link, whereas a null inside a list reaches the string check below
    // and fails.
    if (!json || json->is_null()) return;
    auto request = [&](const nlohmann::json& item, const std::string& pointer) {
        if (!item.is_string()) {
            Fail(pointer, "expected a child path such as \"Child/Grandchild\", \"../Sibling\" or \".\"");
            return false;
        }
        reading_->links.push_back(
            {std::string(key), item.get<std::string>(), pointer, check.accepts, check.typeName, {}});
        return true;
    };
    std::string pointer = PointerOf(key);
    if (!list) {
        request(*json, pointer);
        return;
    }
    if (!json->is_array()) return Fail(pointer, "expected a list of child paths");
    for (size_t i = 0; i < json->size(); ++i)
        if (!request((*json)[i], JsonPointer::Child(pointer, i))) return;
}

// Calls `fill` for each link of `key` in the order written, so a list field gets its targets in
// file order. The result of `fill` is not used; a failing one has already recorded its error
// through FailLink.
void FieldReader::ForEachLink(std::string_view key,
                              const std::function<bool(const LinkRequest&, GameObject&)>& fill) {
    for (const LinkRequest& link : applied_->links) {
        if (link.key != key) continue;
        GameObject* target = link.resolved.Follow(*owner_);
        if (!target) {
            FailLink(link, "'" + link.pathText + "' leads nowhere");
            continue;
        }
        fill(link, *target);
    }
}

// Returns false in every case so that a fill function can return the call directly.
bool FieldReader::FailLink(const LinkRequest& link, const std::string& message) {
    if (linkError_.empty()) linkError_ = ContentError{applied_->file, link.pointer, message}.Text();
    return false;
}

void FieldReader::ReadObjectRef(std::string_view key, Ref<GameObject>& out, FieldPresence presence) {
    // The applying pass falls through both checks and leaves `out` alone, since the target may not
    // exist yet.
    if (pass_ == Pass::Reading) return RequestLinks(key, presence, false, {});
    if (pass_ != Pass::Linking) return;
    ForEachLink(key, [&](const LinkRequest&, GameObject& target) {
        out = &target;
        return true;
    });
}

void FieldReader::ReadObjectRef(std::string_view key, std::vector<Ref<GameObject>>& out,
                                FieldPresence presence) {
    if (pass_ == Pass::Reading) return RequestLinks(key, presence, true, {});
    if (pass_ != Pass::Linking) return;
    out.clear();
    ForEachLink(key, [&](const LinkRequest&, GameObject& target) {
        out.emplace_back(&target);
        return true;
    });
}

void FieldReader::ReadTemplate(std::string_view key, std::shared_ptr<const ObjectTemplate>& out,
                               FieldPresence presence) {
    Value(key, out, presence,
          [this](const nlohmann::json& json, std::shared_ptr<const ObjectTemplate>& v, ParseFailure& failure) {
              // Success with `v` still null stores a null pointer, so an explicit null replaces
              // the component's default, unlike an absent field.
              if (json.is_null()) return true;
              v = LoadTemplate(json, failure);
              return v != nullptr;
          });
}

void FieldReader::ReadTemplate(std::string_view key,
                               std::vector<std::shared_ptr<const ObjectTemplate>>& out,
                               FieldPresence presence) {
    using List = std::vector<std::shared_ptr<const ObjectTemplate>>;
    Value(key, out, presence, [this](const nlohmann::json& json, List& v, ParseFailure& failure) {
        return ValueParser::ParseList(
            json, v, failure,
            [this](const nlohmann::json& item, std::shared_ptr<const ObjectTemplate>& t, ParseFailure& f) {
                t = LoadTemplate(item, f);
                return t != nullptr;
            });
    });
}

std::shared_ptr<const ObjectTemplate> FieldReader::LoadTemplate(const nlohmann::json& json,
                                                                ParseFailure& failure) {
    std::string name;
    if (!ValueParser::Parse(json, name, failure)) {
        // Replaces just the message; the position set by the parser stays.
        failure.message = "expected a template name";
        return nullptr;
    }
    if (!context_->library) {
        failure = {"", "templates can't be named here"};
        return nullptr;
    }
    ContentError inner;
    auto found = context_->library->LoadTemplate(name, inner);
    // An empty file in `inner` marks a missing template, whose message stands by itself. Otherwise
    // the nested error is wrapped, giving "template 'spark' is broken: " followed by its own text.
    if (!found)
        failure = {"", inner.file.empty() ? inner.message
                                          : "template '" + name + "' is broken: " + inner.Text()};
    return found;
}

// The type is erased here and FindAssetResolver<A> casts it back, so the registry must return the
// resolver stored for exactly this type.
const void* FieldReader::FindAssetResolverByType(const std::type_info& type) const {
    return context_->registry ? context_->registry->FindAssetResolver(type) : nullptr;
}

std::string FieldReader::RegisteredName(const std::type_info& type) const {
    std::string name = context_->registry ? context_->registry->NameOf(type) : "";
    // The fallback is worded to fit LinkComponent's message, as in "no component of the wanted
    // type on 'Tower'".
    return name.empty() ? "component of the wanted type" : name;
}

} // namespace qv
