#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace qv {
struct Sprite;
}

// A picture that shows for `lifeTime` seconds and fades out over its last second, with the
// `tint` behind it; then the splash's behaviour removes itself and the faded sprites stay.
class SplashScript : public qv::Component {
public:
    std::vector<const qv::Sprite*> splashes;
    const qv::Sprite* endGameSplash = nullptr;
    float lifeTime = 5;
    qv::Ref<qv::GameObject> tint;

    void setSplash(int index);
    void setEndSplash();

    void Start() override;
    void Update() override;

private:
    float splashStartAlpha = 1;
    float tintStartAlpha = 1;
};
