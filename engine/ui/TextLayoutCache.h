#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Image.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextLayout.h"

namespace qv {

class TextPictureCache;

// A label's layout and image, kept until the text or the settings change or a rebuild is
// asked for; asking again with the same text and settings costs nothing. Given a store of
// pictures kept from earlier runs, a label it holds is taken from it instead of being laid out,
// and a label laid out is offered to it.
class TextLayoutCache {
public:
    // True when it laid the text out again (or took it from `pictures`).
    bool Update(FontLibrary& fonts, std::string_view text, const TextSettings& settings,
                TextPictureCache* pictures = nullptr);
    void RequestRebuild() { dirty_ = true; }

    const TextLayout& layout() const { return layout_; }
    std::shared_ptr<const Image> image() const { return image_; }
    int rebuildCount() const { return rebuilds_; }

private:
    void SetPixels(Image pixels);

    std::string text_;
    TextSettings settings_;
    bool dirty_ = true;
    TextLayout layout_;
    std::shared_ptr<Image> image_;
    int rebuilds_ = 0;
};

} // namespace qv
