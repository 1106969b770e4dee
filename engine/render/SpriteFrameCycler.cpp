/*
 * Plays a looping animation: Start looks up the renderer and frame list, Update turns accumulated
 * time into a frame index, and Show hands that sprite to the renderer.
 */
#include "engine/render/SpriteFrameCycler.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"

namespace qv {

void SpriteFrameCycler::Start() {
    renderer_ = gameObject().GetComponent<SpriteRenderer>();
    sprites_ = SpriteAtlas::Current().FindFrames(frames);
    if (!renderer_ || sprites_.empty()) {
        Log::Warning("SpriteFrameCycler on '" + name() + "': needs a SpriteRenderer and the frames of '" +
                     frames + "'");
        return;
    }
    Show(0);
}

void SpriteFrameCycler::Update() {
    if (!renderer_ || sprites_.empty() || framesPerSecond <= 0) return;
    clock_ += Time::deltaTime();
    // The remainder wraps the loop: at 8 frames per second with 4 sprites, 0.6 s gives 4.8,
    // floored to 4, so frame 0.
    int frame = static_cast<int>(std::floor(clock_ * framesPerSecond)) % static_cast<int>(sprites_.size());
    if (frame != current_) Show(frame);
}

void SpriteFrameCycler::Show(int frame) {
    current_ = frame;
    renderer_->SetSprite(sprites_[frame]);
}

} // namespace qv
