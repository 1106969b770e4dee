#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/FieldValues.h"
#include "engine/content/SceneTemplate.h"
#include "engine/core/ObjectTemplate.h"

namespace qv {

class ComponentRegistry;
class ContentLibrary;

// Turns the JSON of one template or scene file into templates Instantiate builds from.
// Stops at the first fault and reports it with the file and the JSON path.
class TemplateReader {
public:
    // `library` serves templates the file names (none: naming templates is an error).
    TemplateReader(ComponentRegistry& registry, ContentLibrary* library, std::string file);

    // A template file: one object tree. `defaultName` names the root when the file does not.
    bool ReadTemplate(const nlohmann::json& json, const std::string& defaultName, ObjectTemplate& out,
                      ContentError& error);
    // A scene file: {"objects": [...]}, each root its own tree.
    bool ReadScene(const nlohmann::json& json, const std::string& name, SceneTemplate& out,
                   ContentError& error);

private:
    struct PendingLinks {
        std::vector<size_t> owner;
        std::shared_ptr<FieldValues> values;
    };

    bool ReadTree(const nlohmann::json& json, const std::string& pointer, ObjectTemplate& out);
    bool ReadObject(const nlohmann::json& json, const std::string& pointer,
                    const std::vector<size_t>& indexPath, ObjectTemplate& out);
    bool ReadBase(const nlohmann::json& json, const std::string& pointer, ObjectTemplate& out);
    bool ReadTransform(const nlohmann::json& json, const std::string& pointer, ObjectTemplate& out);
    bool ReadComponents(const nlohmann::json& json, const std::string& pointer,
                        const std::vector<size_t>& indexPath, ObjectTemplate& out);
    bool ReadComponent(const nlohmann::json& json, const std::string& pointer,
                       const std::vector<size_t>& indexPath, ObjectTemplate& out);
    bool ReadChildren(const nlohmann::json& json, const std::string& pointer,
                      const std::vector<size_t>& indexPath, ObjectTemplate& out);
    bool ResolveLinks(const ObjectTemplate& root);
    bool TargetHasComponent(const ObjectTemplate& target, const LinkRequest& link) const;
    bool CheckKeys(const nlohmann::json& json, const std::string& pointer,
                   std::initializer_list<const char*> known);
    bool Fail(std::string pointer, std::string message);

    ComponentRegistry& registry_;
    ContentLibrary* library_;
    std::string file_;
    std::vector<PendingLinks> pending_;
    ContentError error_;
};

} // namespace qv
