/*
 * Turns parsed JSON into object templates, in two passes per tree. ReadTree first lets ReadObject
 * recurse through the objects, while links found in component fields are gathered in pending_.
 * Once the tree is whole, ResolveLinks resolves them against it. A fault travels up as a false
 * return with its details in error_, which the two public calls copy out. Both members are shared
 * by all steps, so one reader can do several reads in turn but not at once.
 */
#include "engine/content/TemplateReader.h"

#include <nlohmann/json.hpp>

#include "engine/content/ChildPathResolver.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/JsonNumber.h"
#include "engine/content/JsonPointer.h"
#include "engine/content/ValueParser.h"

namespace qv {

namespace {

std::string KeyList(std::initializer_list<const char*> keys) {
    std::string list;
    for (const char* key : keys) list += (list.empty() ? "" : ", ") + std::string(key);
    return list;
}

// [x, y] or [x, y, z]; `missingZ` fills z for the short form.
bool ParsePoint(const nlohmann::json& json, float missingZ, Vec3& out) {
    if (!json.is_array() || json.size() < 2 || json.size() > 3) return false;
    // z keeps missingZ unless a third item overwrites it: with missingZ 1, [2, 3] gives (2, 3, 1).
    float v[3] = {0, 0, missingZ};
    for (size_t i = 0; i < json.size(); ++i)
        if (!FloatOf(json[i], v[i])) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

} // namespace

TemplateReader::TemplateReader(ComponentRegistry& registry, ContentLibrary* library, std::string file)
    : registry_(registry), library_(library), file_(std::move(file)) {}

// Returns false so that a check can record its fault and leave in one statement. Callers pass that
// false straight up, so the first fault is the one reported.
bool TemplateReader::Fail(std::string pointer, std::string message) {
    error_ = {file_, std::move(pointer), std::move(message)};
    return false;
}

bool TemplateReader::ReadTemplate(const nlohmann::json& json, const std::string& defaultName,
                                  ObjectTemplate& out, ContentError& error) {
    out = ObjectTemplate{};
    out.name = defaultName;
    bool ok = false;
    try {
        ok = ReadTree(json, "", out);
    } catch (const nlohmann::json::exception& e) {
        // A JSON access that throws becomes an ordinary error placed at the root.
        ok = Fail("", std::string("unreadable: ") + e.what());
    }
    if (!ok) error = error_;
    return ok;
}

bool TemplateReader::ReadScene(const nlohmann::json& json, const std::string& name, SceneTemplate& out,
                               ContentError& error) {
    out = SceneTemplate{name, {}};
    auto read = [&] {
        if (!json.is_object()) return Fail("", "expected an object with a list of \"objects\"");
        if (!CheckKeys(json, "", {"objects"})) return false;
        auto objects = json.find("objects");
        if (objects == json.end()) return Fail("/objects", "required key is missing");
        if (!objects->is_array()) return Fail("/objects", "expected a list of objects");
        for (size_t i = 0; i < objects->size(); ++i) {
            ObjectTemplate root;
            // Each root is a tree of its own: its links are resolved before the next root is read
            // and can't reach into another root. Roots read before a fault stay in out, so use it
            // only when the call returns true.
            if (!ReadTree((*objects)[i], JsonPointer::Child("/objects", i), root)) return false;
            out.objects.push_back(std::move(root));
        }
        return true;
    };
    bool ok = false;
    try {
        ok = read();
    } catch (const nlohmann::json::exception& e) {
        ok = Fail("", std::string("unreadable: ") + e.what());
    }
    if (!ok) error = error_;
    return ok;
}

bool TemplateReader::ReadTree(const nlohmann::json& json, const std::string& pointer, ObjectTemplate& out) {
    // A read that failed part way leaves entries in pending_; without this clear they would be
    // resolved against the wrong tree.
    pending_.clear();
    return ReadObject(json, pointer, {}, out) && ResolveLinks(out);
}

// json must be an object, which the callers check first. An unknown key is an error, so a misspelt
// "postion" is reported with the keys allowed there.
bool TemplateReader::CheckKeys(const nlohmann::json& json, const std::string& pointer,
                               std::initializer_list<const char*> known) {
    for (const auto& [key, value] : json.items()) {
        bool isKnown = false;
        for (const char* k : known) isKnown = isKnown || key == k;
        if (!isKnown) return Fail(JsonPointer::Child(pointer, key), "unknown key (known keys: " + KeyList(known) + ")");
    }
    return true;
}

// indexPath holds the child indices from the root to this object, empty for the root itself.
// pointer gives the object's place in the file, and the two can differ when a base template brings
// children.
bool TemplateReader::ReadObject(const nlohmann::json& json, const std::string& pointer,
                                const std::vector<size_t>& indexPath, ObjectTemplate& out) {
    if (!json.is_object()) return Fail(pointer, "expected an object");
    if (!CheckKeys(json, pointer, {"template", "name", "tag", "active", "transform", "components", "children"}))
        return false;
    // ReadBase must run first, because a named template replaces the whole of out. The later steps
    // then change the transform and append to the components and children it brought.
    return ReadBase(json, pointer, out) && ReadTransform(json, pointer, out) &&
           ReadComponents(json, pointer, indexPath, out) && ReadChildren(json, pointer, indexPath, out);
}

// The object's own keys, over the template it starts from when it names one.
bool TemplateReader::ReadBase(const nlohmann::json& json, const std::string& pointer, ObjectTemplate& out) {
    if (auto base = json.find("template"); base != json.end()) {
        std::string at = JsonPointer::Child(pointer, "template");
        if (!base->is_string()) return Fail(at, "expected a template name");
        if (!library_) return Fail(at, "templates can't be named here");
        ContentError inner;
        auto found = library_->LoadTemplate(base->get<std::string>(), inner);
        if (!found)
            return Fail(at, inner.file.empty() ? inner.message
                                               : "template '" + base->get<std::string>() + "' is broken: " + inner.Text());
        // The keys below change this copy, and a key that is absent keeps the template's value.
        out = *found;
    }
    ParseFailure failure;
    if (auto name = json.find("name"); name != json.end() && !ValueParser::Parse(*name, out.name, failure))
        return Fail(JsonPointer::Child(pointer, "name"), failure.message);
    if (auto tag = json.find("tag"); tag != json.end() && !ValueParser::Parse(*tag, out.tag, failure))
        return Fail(JsonPointer::Child(pointer, "tag"), failure.message);
    if (auto active = json.find("active"); active != json.end() && !ValueParser::Parse(*active, out.active, failure))
        return Fail(JsonPointer::Child(pointer, "active"), failure.message);
    return true;
}

bool TemplateReader::ReadTransform(const nlohmann::json& json, const std::string& pointer, ObjectTemplate& out) {
    auto transform = json.find("transform");
    if (transform == json.end()) return true;
    std::string at = JsonPointer::Child(pointer, "transform");
    if (!transform->is_object()) return Fail(at, "expected an object with position, rotation and scale");
    if (!CheckKeys(*transform, at, {"position", "rotation", "scale"})) return false;
    if (auto position = transform->find("position"); position != transform->end()) {
        if (!ParsePoint(*position, 0, out.position))
            return Fail(JsonPointer::Child(at, "position"), "expected [x, y] or [x, y, z]");
    }
    if (auto rotation = transform->find("rotation"); rotation != transform->end()) {
        float degrees = 0;
        // A plain number turns about z: 90 gives (0, 0, 90). ParsePoint would also take [x, y], so
        // the list form has its size checked as well.
        if (FloatOf(*rotation, degrees)) out.eulerAngles = {0, 0, degrees};
        else if (!ParsePoint(*rotation, 0, out.eulerAngles) || rotation->size() != 3)
            return Fail(JsonPointer::Child(at, "rotation"), "expected degrees about z, or [x, y, z] in degrees");
    }
    if (auto scale = transform->find("scale"); scale != transform->end()) {
        float factor = 1;
        // A plain number scales the axes alike. In the short list form z becomes 1, not 0, so [2,
        // 3] leaves depth unscaled.
        if (FloatOf(*scale, factor)) out.scale = Vec3::one() * factor;
        else if (!ParsePoint(*scale, 1, out.scale))
            return Fail(JsonPointer::Child(at, "scale"), "expected a number, [x, y] or [x, y, z]");
    }
    return true;
}

bool TemplateReader::ReadComponents(const nlohmann::json& json, const std::string& pointer,
                                    const std::vector<size_t>& indexPath, ObjectTemplate& out) {
    auto components = json.find("components");
    if (components == json.end()) return true;
    std::string at = JsonPointer::Child(pointer, "components");
    if (!components->is_array()) return Fail(at, "expected a list of components");
    for (size_t i = 0; i < components->size(); ++i)
        if (!ReadComponent((*components)[i], JsonPointer::Child(at, i), indexPath, out)) return false;
    return true;
}

bool TemplateReader::ReadComponent(const nlohmann::json& json, const std::string& pointer,
                                   const std::vector<size_t>& indexPath, ObjectTemplate& out) {
    if (!json.is_object()) return Fail(pointer, "expected an object with a \"type\"");
    if (!CheckKeys(json, pointer, {"type", "enabled", "fields"})) return false;
    auto typeName = json.find("type");
    std::string typeAt = JsonPointer::Child(pointer, "type");
    if (typeName == json.end()) return Fail(typeAt, "required key is missing");
    if (!typeName->is_string()) return Fail(typeAt, "expected a component type name");
    const ComponentType* type = registry_.Find(typeName->get<std::string>());
    if (!type) return Fail(typeAt, "unknown component type '" + typeName->get<std::string>() + "'");

    bool enabled = true;
    ParseFailure failure;
    if (auto flag = json.find("enabled"); flag != json.end() && !ValueParser::Parse(*flag, enabled, failure))
        return Fail(JsonPointer::Child(pointer, "enabled"), failure.message);

    FieldReadContext context;
    context.pointer = JsonPointer::Child(pointer, "fields");
    if (auto fields = json.find("fields"); fields != json.end()) {
        if (!fields->is_object()) return Fail(context.pointer, "expected an object of field values");
        context.fields = &*fields;
    }
    context.file = file_;
    context.registry = &registry_;
    context.library = library_;
    // Shared because links are resolved only after the whole tree is read: read gets this pointer,
    // and pending_ keeps the same FieldValues for ResolveLinks to work on later.
    auto values = std::make_shared<FieldValues>();
    FieldReader reader(context, *values);
    std::optional<ComponentTemplate> component = type->read(reader, values);
    if (!component) {
        error_ = reader.error();
        return false;
    }
    if (!enabled) {
        // Wraps the original create so that each component built from this template starts
        // disabled. The old function is moved into the lambda before the assignment replaces it,
        // and a null result is passed on as it is.
        component->create = [create = std::move(component->create)](GameObject& object) {
            Component* made = create(object);
            if (made) made->SetEnabled(false);
            return made;
        };
    }
    // The owner is kept as an index path, not a pointer: out is still being filled and may be
    // moved into its parent's list afterwards, so its address would not last.
    if (!values->links.empty()) pending_.push_back({indexPath, values});
    out.components.push_back(std::move(*component));
    return true;
}

bool TemplateReader::ReadChildren(const nlohmann::json& json, const std::string& pointer,
                                  const std::vector<size_t>& indexPath, ObjectTemplate& out) {
    auto children = json.find("children");
    if (children == json.end()) return true;
    std::string at = JsonPointer::Child(pointer, "children");
    if (!children->is_array()) return Fail(at, "expected a list of objects");
    // Children of the template this object starts from come first.
    size_t first = out.children.size();
    for (size_t i = 0; i < children->size(); ++i) {
        std::vector<size_t> childPath = indexPath;
        // With 2 inherited children, the file's first child gets index 2 while its JSON pointer
        // ends in /children/0. Appending leaves the indices of the inherited children unchanged.
        childPath.push_back(first + i);
        ObjectTemplate child;
        if (!ReadObject((*children)[i], JsonPointer::Child(at, i), childPath, child)) return false;
        out.children.push_back(std::move(child));
    }
    return true;
}

// Runs once the whole tree exists, since a link may lead to an object that comes later in the
// file. The first link that leads nowhere, or to an object without the component it asks for,
// fails the read.
bool TemplateReader::ResolveLinks(const ObjectTemplate& root) {
    ChildPathResolver resolver(root);
    for (PendingLinks& pending : pending_) {
        for (LinkRequest& link : pending.values->links) {
            std::string message;
            const ObjectTemplate* target = resolver.Resolve(pending.owner, link.pathText, link.resolved, message);
            if (!target) return Fail(link.pointer, message);
            if (link.accepts && !TargetHasComponent(*target, link))
                return Fail(link.pointer, "'" + link.pathText + "' leads to '" + target->name + "', which has no " +
                                              link.componentTypeName);
        }
    }
    pending_.clear();
    return true;
}

// A component template holds no live component to test, so a detached sample of its type is made,
// put to link.accepts and destroyed again. Types the registry doesn't know are passed over.
bool TemplateReader::TargetHasComponent(const ObjectTemplate& target, const LinkRequest& link) const {
    for (const ComponentTemplate& component : target.components) {
        const ComponentType* type = registry_.Find(component.type);
        if (!type) continue;
        std::unique_ptr<Component> sample = type->makeDetached();
        if (link.accepts(*sample)) return true;
    }
    return false;
}

} // namespace qv
