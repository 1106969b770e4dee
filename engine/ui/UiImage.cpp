/*
 * Appends one quad to the canvas draw list; without a sprite, CanvasQuad's initial texture and
 * source stay.
 */
#include "engine/ui/UiImage.h"

namespace qv {

void UiImage::AddQuads(CanvasDrawList& list) {
    CanvasQuad quad;
    quad.rect = canvasRect();
    quad.color = color();
    if (sprite_) {
        quad.texture = sprite_->texture;
        quad.source = sprite_->rect;
    }
    list.quads.push_back(std::move(quad));
}

} // namespace qv
