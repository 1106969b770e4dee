#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace qv {

// Draws one sprite at its object's transform (position at the sprite's pivot, rotation about
// z, scale), tinted by `color`, with this renderer's own material (see Material.h for the
// flash properties).
class SpriteRenderer : public Drawable {
public:
    const Sprite* sprite() const { return sprite_; }
    void SetSprite(const Sprite* sprite) { sprite_ = sprite; }

    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }

    bool flipX = false;
    bool flipY = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    Material& material() { return material_; }
    const Material& material() const { return material_; }

    // The world rectangle the sprite covers, ignoring rotation; empty with no sprite.
    Rect WorldBounds() const;

    void Collect(CollectContext& context) override;

private:
    const Sprite* sprite_ = nullptr;
    Color color_ = Color::white();
    Material material_;
};

} // namespace qv
