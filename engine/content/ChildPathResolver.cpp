/*
 * Walks a textual path through the template tree, then expresses the place reached relative to the
 * owner. The walk keeps a stack of child indexes instead of node pointers, so ".." only has to pop
 * one entry. `way` is written only on success.
 */
#include "engine/content/ChildPathResolver.h"

namespace qv {

const ObjectTemplate* ChildPathResolver::NodeAt(const std::vector<size_t>& indexPath) const {
    const ObjectTemplate* node = &root_;
    for (size_t index : indexPath) {
        if (index >= node->children.size()) return nullptr;
        node = &node->children[index];
    }
    return node;
}

const ObjectTemplate* ChildPathResolver::Resolve(const std::vector<size_t>& owner,
                                                 std::string_view text, ObjectPath& way,
                                                 std::string& error) const {
    if (text.empty()) {
        error = "empty path (write null for no reference, \".\" for this object)";
        return nullptr;
    }
    std::vector<size_t> at = owner;
    std::string_view rest = text;
    // A lone "/" leaves no steps to take and so resolves to the root itself.
    if (rest.front() == '/') {
        at.clear();
        rest.remove_prefix(1);
    }
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view step = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        // Refuses "A//B", while "A/" passes because nothing is left to read after its slash.
        if (step.empty()) {
            error = "'" + std::string(text) + "' has an empty step";
            return nullptr;
        }
        if (step == ".") continue;
        if (step == "..") {
            if (at.empty()) {
                error = "'" + std::string(text) + "' climbs above the root of the tree";
                return nullptr;
            }
            at.pop_back();
            continue;
        }
        const ObjectTemplate* node = NodeAt(at);
        size_t found = 0;
        while (found < node->children.size() && node->children[found].name != step) ++found;
        if (found == node->children.size()) {
            error = "'" + std::string(text) + "' leads nowhere: '" + node->name + "' has no child named '" +
                    std::string(step) + "'";
            return nullptr;
        }
        at.push_back(found);
    }
    // The leading indexes both places share are dropped. From owner {0, 2} to target {0, 1, 3} one
    // index is common, which gives up 1 and down {1, 3}.
    size_t common = 0;
    while (common < owner.size() && common < at.size() && owner[common] == at[common]) ++common;
    way.up = static_cast<int>(owner.size() - common);
    way.down.assign(at.begin() + static_cast<std::ptrdiff_t>(common), at.end());
    return NodeAt(at);
}

} // namespace qv
