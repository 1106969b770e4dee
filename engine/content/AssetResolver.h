#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qv {

// Finds named assets of one kind for content files. `kind` names the kind in messages
// ("sprite", "sound"); `resolve` returns a value that tests false when there is no such asset.
template <class A>
struct AssetResolver {
    std::string kind;
    std::function<A(std::string_view name)> resolve;
};

} // namespace qv
