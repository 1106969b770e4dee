#pragma once

#include "engine/ui/Graphic.h"

namespace qv {

// A rectangle of the interface filled with a sprite of the atlas (tinted by the colour) or,
// with no sprite, with the colour alone. Content names it "Image".
class UiImage : public Graphic {
public:
    const Sprite* sprite() const { return sprite_; }
    void SetSprite(const Sprite* sprite) { sprite_ = sprite; }

    void AddQuads(CanvasDrawList& list) override;

private:
    const Sprite* sprite_ = nullptr;
};

} // namespace qv
