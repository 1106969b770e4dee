#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/content/AssetResolver.h"
#include "engine/content/ContentError.h"
#include "engine/content/FieldValues.h"
#include "engine/content/ValueParser.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace qv {

class ComponentRegistry;
class ContentLibrary;
struct ObjectTemplate;

enum class FieldPresence { Optional, Required };

// The names of an enum's values as written in content files.
template <class E>
using EnumNames = std::vector<std::pair<std::string_view, E>>;

// What a field reader needs while a file is read.
struct FieldReadContext {
    const nlohmann::json* fields = nullptr; // the component's "fields" object, or none
    std::string pointer;                    // JSON pointer of that object
    std::string file;
    ComponentRegistry* registry = nullptr;
    ContentLibrary* library = nullptr; // for fields naming other templates
};

// Hands a component's fields to it. A component type registers one function that calls the
// Read methods for each of its fields; the same function runs in three passes:
//   reading  - when a file is read: values are parsed and checked, errors name file and path;
//   applying - on each instantiation: the parsed values are copied into the new component;
//   linking  - once the whole new tree exists: references to objects of the tree are filled.
// Fields absent from the file keep the component's own defaults. Since the function runs in
// every pass, it must ask for the same fields each time and do nothing else.
class FieldReader {
public:
    enum class Pass { Reading, Applying, Linking };

    // The reading pass over one component's fields; the results go to `values`.
    FieldReader(const FieldReadContext& context, FieldValues& values);
    // The applying pass.
    explicit FieldReader(const FieldValues& values);
    // The linking pass for a component on `owner`.
    FieldReader(const FieldValues& values, GameObject& owner);

    Pass pass() const { return pass_; }

    // bool, any integer type, float, double, std::string, Vec2, Vec3, Color, and std::vector
    // of any of these.
    template <class V>
    void Read(std::string_view key, V& out, FieldPresence presence = FieldPresence::Optional) {
        Value(key, out, presence, [](const nlohmann::json& json, V& v, ParseFailure& failure) {
            return ValueParser::Parse(json, v, failure);
        });
    }

    // An enum written by name: f.ReadEnum("layer", c.layer, {{"Default", Layer::Default}, ...}).
    template <class E>
    void ReadEnum(std::string_view key, E& out, const EnumNames<std::type_identity_t<E>>& names,
                  FieldPresence presence = FieldPresence::Optional) {
        Value(key, out, presence, [&](const nlohmann::json& json, E& v, ParseFailure& failure) {
            return ParseEnum(json, v, names, failure);
        });
    }
    template <class E>
    void ReadEnum(std::string_view key, std::vector<E>& out,
                  const EnumNames<std::type_identity_t<E>>& names,
                  FieldPresence presence = FieldPresence::Optional) {
        Value(key, out, presence, [&](const nlohmann::json& json, std::vector<E>& v, ParseFailure& failure) {
            return ValueParser::ParseList(json, v, failure,
                                          [&](const nlohmann::json& item, E& e, ParseFailure& f) {
                                              return ParseEnum(item, e, names, f);
                                          });
        });
    }

    // Another object of the same tree, by child path: "Child/Grandchild" below the component's
    // object, "." for that object itself, "../Sibling" through its parent, "/Child" from the root
    // of the file's tree. null means none.
    void ReadObjectRef(std::string_view key, Ref<GameObject>& out,
                       FieldPresence presence = FieldPresence::Optional);
    void ReadObjectRef(std::string_view key, std::vector<Ref<GameObject>>& out,
                       FieldPresence presence = FieldPresence::Optional);

    // The first component of type T on the object at a child path (paths as for ReadObjectRef).
    template <class T>
    void ReadComponentRef(std::string_view key, Ref<T>& out,
                          FieldPresence presence = FieldPresence::Optional) {
        if (pass_ == Pass::Reading) return RequestLinks(key, presence, false, ComponentCheck<T>());
        if (pass_ != Pass::Linking) return;
        ForEachLink(key, [&](const LinkRequest& link, GameObject& target) {
            return LinkComponent(link, target, out);
        });
    }
    template <class T>
    void ReadComponentRef(std::string_view key, std::vector<Ref<T>>& out,
                          FieldPresence presence = FieldPresence::Optional) {
        if (pass_ == Pass::Reading) return RequestLinks(key, presence, true, ComponentCheck<T>());
        if (pass_ != Pass::Linking) return;
        out.clear();
        ForEachLink(key, [&](const LinkRequest& link, GameObject& target) {
            return LinkComponent(link, target, out.emplace_back());
        });
    }

    // Another template by name (templates/NAME.json), loaded through the content library.
    void ReadTemplate(std::string_view key, std::shared_ptr<const ObjectTemplate>& out,
                      FieldPresence presence = FieldPresence::Optional);
    void ReadTemplate(std::string_view key, std::vector<std::shared_ptr<const ObjectTemplate>>& out,
                      FieldPresence presence = FieldPresence::Optional);

    // A named asset through the resolver registered for type A with
    // ComponentRegistry::SetAssetResolver<A>.
    template <class A>
    void ReadAsset(std::string_view key, A& out, FieldPresence presence = FieldPresence::Optional) {
        if (pass_ != Pass::Reading) return Value(key, out, presence, NoParse<A>());
        const auto* resolver = FindAssetResolver<A>();
        if (!resolver) {
            if (Take(key, presence)) Fail(PointerOf(key), "no resolver is registered for this kind of asset");
            return;
        }
        ReadAsset(key, out, resolver->resolve, presence, resolver->kind);
    }

    // A named asset through the given resolver: `resolve(name)` returns the asset, or a value
    // that tests false (a null pointer, an empty optional) when there is no such asset.
    template <class A, class Resolve>
    void ReadAsset(std::string_view key, A& out, Resolve&& resolve,
                   FieldPresence presence = FieldPresence::Optional, std::string_view kind = "asset") {
        Value(key, out, presence, [&](const nlohmann::json& json, A& v, ParseFailure& failure) {
            return ResolveAsset(json, v, resolve, kind, failure);
        });
    }
    // A list of named assets through the given resolver, each as for ReadAsset.
    template <class A, class Resolve>
    void ReadAssetList(std::string_view key, std::vector<A>& out, Resolve&& resolve,
                   FieldPresence presence = FieldPresence::Optional, std::string_view kind = "asset") {
        Value(key, out, presence, [&](const nlohmann::json& json, std::vector<A>& v, ParseFailure& failure) {
            return ValueParser::ParseList(json, v, failure,
                                          [&](const nlohmann::json& item, A& a, ParseFailure& f) {
                                              return ResolveAsset(item, a, resolve, kind, f);
                                          });
        });
    }

    // Lets the file carry fields this reader does not know (for components that read a
    // changing set of keys); otherwise an unknown field is an error.
    void AllowUnknownFields() { allowUnknown_ = true; }

    // Reading pass: checks what the file holds that no Read asked for. False when any error
    // was found; `error()` tells which.
    bool FinishReading();
    // Linking pass: false, with the message in `error`, when a reference could not be filled.
    bool FinishLinking(std::string& error) const;
    const ContentError& error() const { return error_; }
    bool failed() const { return failed_; }

private:
    template <class V, class ParseFn>
    void Value(std::string_view key, V& out, FieldPresence presence, ParseFn parse) {
        if (pass_ == Pass::Applying) {
            if (const V* stored = applied_->Find<V>(key)) out = *stored;
            return;
        }
        if (pass_ != Pass::Reading) return;
        const nlohmann::json* json = Take(key, presence);
        if (!json) return;
        V parsed{};
        ParseFailure failure;
        if (!parse(*json, parsed, failure)) return Fail(PointerOf(key) + failure.at, failure.message);
        out = parsed;
        reading_->values[std::string(key)] = std::move(parsed);
    }

    template <class A, class Resolve>
    static bool ResolveAsset(const nlohmann::json& json, A& v, Resolve& resolve, std::string_view kind,
                             ParseFailure& failure) {
        std::string name;
        if (!ValueParser::Parse(json, name, failure)) return false;
        auto found = resolve(std::string_view(name));
        if (!found) {
            failure = {"", "there is no " + std::string(kind) + " named '" + name + "'"};
            return false;
        }
        if constexpr (std::is_assignable_v<A&, decltype(found)>) v = std::move(found);
        else v = std::move(*found);
        return true;
    }

    template <class A>
    static auto NoParse() {
        return [](const nlohmann::json&, A&, ParseFailure&) { return false; };
    }

    template <class E>
    static bool ParseEnum(const nlohmann::json& json, E& out, const EnumNames<E>& names,
                          ParseFailure& failure) {
        std::string name;
        if (ValueParser::Parse(json, name, failure)) {
            for (const auto& [text, value] : names) {
                if (text == name) {
                    out = value;
                    return true;
                }
            }
        }
        std::string known;
        for (const auto& entry : names) known += (known.empty() ? "" : ", ") + std::string(entry.first);
        failure = {"", "expected one of: " + known};
        return false;
    }

    struct ComponentTypeCheck {
        std::function<bool(const Component&)> accepts;
        std::string typeName;
    };
    template <class T>
    ComponentTypeCheck ComponentCheck() const {
        return {[](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
                RegisteredName(typeid(T))};
    }
    template <class T>
    bool LinkComponent(const LinkRequest& link, GameObject& target, Ref<T>& out) {
        T* component = target.GetComponent<T>();
        if (!component) return FailLink(link, "no " + link.componentTypeName + " on '" + target.name + "'");
        out = component;
        return true;
    }

    template <class A>
    const AssetResolver<A>* FindAssetResolver() const {
        return static_cast<const AssetResolver<A>*>(FindAssetResolverByType(typeid(A)));
    }

    const void* FindAssetResolverByType(const std::type_info& type) const;
    std::string RegisteredName(const std::type_info& type) const;
    const nlohmann::json* Take(std::string_view key, FieldPresence presence);
    std::string PointerOf(std::string_view key) const;
    void Fail(std::string pointer, std::string message);
    void RequestLinks(std::string_view key, FieldPresence presence, bool list, ComponentTypeCheck check);
    void ForEachLink(std::string_view key,
                     const std::function<bool(const LinkRequest&, GameObject&)>& fill);
    bool FailLink(const LinkRequest& link, const std::string& message);
    std::shared_ptr<const ObjectTemplate> LoadTemplate(const nlohmann::json& json, ParseFailure& failure);

    Pass pass_;
    const FieldReadContext* context_ = nullptr;
    FieldValues* reading_ = nullptr;
    const FieldValues* applied_ = nullptr;
    GameObject* owner_ = nullptr;
    std::set<std::string, std::less<>> readKeys_;
    bool allowUnknown_ = false;
    bool failed_ = false;
    ContentError error_;
    std::string linkError_;
};

} // namespace qv
