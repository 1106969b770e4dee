#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace qv {

class SpriteRenderer;

// A stand-in animation for scenes without an Animator: cycles the SpriteRenderer on the same
// object through the frames of one pixel map (NAME_0, NAME_1, ...) at a fixed rate, forever.
class SpriteFrameCycler : public Component {
public:
    std::string frames;          // the pixel map's name
    float framesPerSecond = 8;

    void Start() override;
    void Update() override;

    int currentFrame() const { return current_; }

private:
    void Show(int frame);

    std::vector<const Sprite*> sprites_;
    SpriteRenderer* renderer_ = nullptr;
    float clock_ = 0;
    int current_ = 0;
};

} // namespace qv
