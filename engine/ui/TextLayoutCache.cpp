/*
 * Keeps one label's layout and pixels together with the text and settings they were made from.
 * Update compares the new request with those, then either takes a stored picture or lays out and
 * rasterizes, and SetPixels puts the result into the image.
 */
#include "engine/ui/TextLayoutCache.h"

#include "engine/ui/TextLayouter.h"
#include "engine/ui/TextPictureCache.h"
#include "engine/ui/TextRasterizer.h"

namespace qv {

bool TextLayoutCache::Update(FontLibrary& fonts, std::string_view text, const TextSettings& settings,
                             TextPictureCache* pictures) {
    if (!dirty_ && text == text_ && settings == settings_) return false;
    text_ = text;
    settings_ = settings;
    dirty_ = false;
    TextPictureCache::Picture kept;
    if (pictures && pictures->Find(fonts, text_, settings_, kept)) {
        layout_ = std::move(kept.layout);
        SetPixels(std::move(kept.image));
    } else {
        layout_ = TextLayouter(fonts).Build(text_, settings_);
        SetPixels(TextRasterizer(fonts).Rasterize(layout_));
        // Comes after SetPixels, which creates image_ on the first pass; before that there is
        // nothing to dereference.
        if (pictures) pictures->Store(fonts, text_, settings_, layout_, *image_);
    }
    ++rebuilds_;
    return true;
}

void TextLayoutCache::SetPixels(Image pixels) {
    if (image_) {
        // Same identity for the backends' texture caches; a new revision tells them to upload.
        uint64_t revision = image_->revision + 1;
        // Read before the assignment below, which overwrites the id and revision.
        uint64_t id = image_->id;
        *image_ = std::move(pixels);
        image_->id = id;
        image_->revision = revision;
    } else {
        image_ = std::make_shared<Image>(std::move(pixels));
    }
}

} // namespace qv
