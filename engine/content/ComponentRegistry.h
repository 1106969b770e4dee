#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content/AssetResolver.h"
#include "engine/content/ComponentType.h"
#include "engine/content/FieldReader.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"

namespace qv {

// The component types content files may name, and the resolvers for named assets. One per
// engine: qv::Engine::Current().System<ComponentRegistry>(). Each module registers its types
// at start-up:
//
//   registry.Register<SpriteRenderer>("SpriteRenderer", [](SpriteRenderer& c, FieldReader& f) {
//       f.Read("sortingOrder", c.sortingOrder);
//       f.Read("color", c.color);
//       f.ReadAsset("sprite", c.sprite);
//   });
class ComponentRegistry : public EngineSystem {
public:
    template <class T>
    using FieldFunction = std::function<void(T& component, FieldReader& fields)>;

    void OnFrame(FramePhase, const TimeState&) override {}

    // Registers T under `name`; `readFields` reads its fields (none for a type without fields).
    // Registering a name again replaces the earlier type. While files are read, T is also made
    // on its own, outside any object (to check values and what references point at), so its
    // constructor should do no more than set defaults.
    template <class T>
    void Register(std::string name, FieldFunction<T> readFields = {}) {
        static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
        auto fields = std::make_shared<const FieldFunction<T>>(std::move(readFields));
        ComponentType type;
        type.name = name;
        type.cppType = typeid(T);
        type.makeDetached = [] { return std::make_unique<T>(); };
        type.read = [name, fields](FieldReader& reader, std::shared_ptr<FieldValues> values)
            -> std::optional<ComponentTemplate> {
            auto scratch = std::make_unique<T>();
            if (*fields) (*fields)(*scratch, reader);
            if (!reader.FinishReading()) return std::nullopt;
            return MakeTemplate<T>(name, fields, std::move(values));
        };
        Add(std::move(type));
    }

    // The type registered under `name`, or none.
    const ComponentType* Find(std::string_view name) const;
    // The name T was registered under, or empty.
    std::string NameOf(const std::type_info& type) const;
    std::vector<std::string> Names() const;

    // Lets fields of type A name assets: f.ReadAsset("sprite", c.sprite) then asks `resolve`.
    // `kind` names the kind in messages ("there is no sprite named 'x'").
    template <class A>
    void SetAssetResolver(std::string kind, std::function<A(std::string_view name)> resolve) {
        auto resolver = std::make_shared<AssetResolver<A>>(AssetResolver<A>{std::move(kind), std::move(resolve)});
        resolvers_[typeid(A)] = std::shared_ptr<const void>(resolver, resolver.get());
    }
    // The AssetResolver<A> registered for typeid(A), or none.
    const void* FindAssetResolver(const std::type_info& type) const;

private:
    template <class T>
    static ComponentTemplate MakeTemplate(const std::string& name,
                                          std::shared_ptr<const FieldFunction<T>> fields,
                                          std::shared_ptr<FieldValues> values) {
        ComponentTemplate tpl;
        tpl.type = name;
        tpl.create = [fields, values](GameObject& object) -> Component* {
            T* component = object.AddComponent<T>();
            FieldReader reader(*values);
            if (*fields) (*fields)(*component, reader);
            return component;
        };
        if (!values->links.empty()) {
            tpl.link = [fields, values](Component& component, GameObject&, std::string& error) {
                FieldReader reader(*values, component.gameObject());
                (*fields)(static_cast<T&>(component), reader);
                return reader.FinishLinking(error);
            };
        }
        return tpl;
    }

    void Add(ComponentType type);

    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::type_index, std::shared_ptr<const void>> resolvers_;
};

} // namespace qv
