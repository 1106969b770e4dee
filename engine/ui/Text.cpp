/*
 * Draws a label as one textured quad. At drawing time AddQuads refreshes the cached layout and
 * image for the draw list's scale, places the image in the label's rectangle and adds the quad.
 * Whatever the layout depends on goes through Settings, which turns canvas units into pixels, and
 * a difference there is what makes the cache work again.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextPictureCache.h"

namespace qv {

TextSettings Text::Settings(float pixelsPerUnit) const {
    TextSettings settings;
    settings.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelsPerUnit)));
    Color tint = color();
    // Opacity is applied when drawing, so fading a label does not lay it out again.
    settings.color = Color(tint.r, tint.g, tint.b, 1);
    settings.alignment = alignment;
    settings.richText = richText;
    settings.language = language.empty() ? Application::locale() : language;
    // Kept at 1 or more, because a width of 0 would mean no wrapping at all.
    if (wrap) settings.maxWidth = std::max(1, static_cast<int>(std::lround(canvasRect().width * pixelsPerUnit)));
    return settings;
}

void Text::Refresh(float pixelsPerUnit) {
    cache_.Update(FontLibrary::Current(), text_, Settings(pixelsPerUnit), &TextPictureCache::Current());
}

void Text::Rebuild() {
    cache_.RequestRebuild();
    Canvas* owner = canvas();
    Refresh(owner ? owner->PixelsPerUnit(CurrentScreenSize()) : 1);
}

Rect Text::PlaceImage(float pixelsPerUnit) const {
    Rect box = canvasRect();
    const Image& image = *cache_.image();
    float width = static_cast<float>(image.width) / pixelsPerUnit;
    float height = static_cast<float>(image.height) / pixelsPerUnit;
    float x = box.x;
    // A wrapped layout spans the wrap width with its lines already aligned inside it, so only an
    // unwrapped image is shifted: 60 units wide, centred in a box of 100, it starts 20 in.
    if (!wrap) {
        if (alignment == TextAlignment::Center) x = box.x + (box.width - width) / 2;
        if (alignment == TextAlignment::Right) x = box.x + box.width - width;
    }
    float y = box.y;
    if (verticalAlignment == VerticalAlignment::Middle) y = box.y + (box.height - height) / 2;
    if (verticalAlignment == VerticalAlignment::Bottom) y = box.y + box.height - height;
    // Whole pixels keep the glyphs sharp.
    x = std::round(x * pixelsPerUnit) / pixelsPerUnit;
    y = std::round(y * pixelsPerUnit) / pixelsPerUnit;
    return {x, y, width, height};
}

void Text::AddQuads(CanvasDrawList& list) {
    if (text_.empty() || list.pixelsPerUnit <= 0) return;
    Refresh(list.pixelsPerUnit);
    if (!cache_.image()) return;
    CanvasQuad quad;
    quad.rect = PlaceImage(list.pixelsPerUnit);
    quad.texture = cache_.image();
    // The label's tint is already in the pixels, so the quad is white and carries only the
    // opacity.
    quad.color = Color(1, 1, 1, color().a);
    list.quads.push_back(std::move(quad));
}

} // namespace qv
