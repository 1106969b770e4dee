/*
 * Turns a sprite and its object's transform into one draw command, placed by WorldBounds and
 * queued under a key of sorting layer, sorting order and z.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/SortingLayers.h"

namespace qv {

Rect SpriteRenderer::WorldBounds() const {
    if (!sprite_) return {};
    Vec3 position = transform().position();
    Vec3 scale = transform().lossyScale();
    Vec2 size = sprite_->worldSize();
    float width = size.x * std::abs(scale.x);
    float height = size.y * std::abs(scale.y);
    // The pivot is a fraction of the size: with pivot.x 0.5, width 2 and position.x 10, the left
    // edge is at 9.
    return {position.x - sprite_->pivot.x * width, position.y - sprite_->pivot.y * height, width,
            height};
}

void SpriteRenderer::Collect(CollectContext& context) {
    if (!sprite_ || !sprite_->texture) return;
    float flashMix = material_.GetFloat("_FlashMix", 0);
    // A fully transparent sprite is still queued while its flash mix is above zero.
    if (color_.a <= 0 && flashMix <= 0) return;
    Vec3 scale = transform().lossyScale();
    if (scale.x == 0 || scale.y == 0) return;

    DrawCommand command;
    command.space = DrawSpace::World;
    command.rect = WorldBounds();
    command.texture = sprite_->texture;
    command.source = sprite_->rect;
    command.color = color_;
    // WorldBounds drops the scale's sign, so mirroring is carried here; flipX and a negative scale
    // cancel out.
    command.flipX = flipX != (scale.x < 0);
    command.flipY = flipY != (scale.y < 0);
    command.rotationDegrees = transform().eulerAngles().z;
    command.pivot = sprite_->pivot;
    if (flashMix > 0) {
        command.silhouette = sprite_->Silhouette();
        command.flashColor = material_.GetColor("_FlashColor", Color::white());
        command.flashMix = flashMix;
    }
    SortKey key{context.layers.IndexOf(sortingLayerName), sortingOrder, transform().position().z};
    context.queue.Add(key, std::move(command));
}

} // namespace qv
