#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Image.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextLayout.h"

namespace qv {

// A label's layout and image, kept until the text or the settings change or a rebuild is
// asked for; asking again with the same text and settings costs nothing.
class TextLayoutCache {
public:
    // True when it laid the text out again.
    bool Update(FontLibrary& fonts, std::string_view text, const TextSettings& settings);
    void RequestRebuild() { dirty_ = true; }

    const TextLayout& layout() const { return layout_; }
    std::shared_ptr<const Image> image() const { return image_; }
    int rebuildCount() const { return rebuilds_; }

private:
    std::string text_;
    TextSettings settings_;
    bool dirty_ = true;
    TextLayout layout_;
    std::shared_ptr<Image> image_;
    int rebuilds_ = 0;
};

} // namespace qv
