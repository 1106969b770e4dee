#include "game/decoration/TeleporterScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/Tweens.h"

void TeleporterScript::Start() {
    if (path.empty()) {
        qv::Log::Error("Missing path!");
        return;
    }
    auto* animator = gameObject().GetComponent<qv::Animator>();
    if (!animator) {
        qv::Log::Error("Missing animator for random animation");
        return;
    }
    animator->SetInteger("idle", qv::Random::Range(0, 3));
    const int count = static_cast<int>(path.size());
    const int first = qv::Random::Range(0, count);
    // The way points are read before the teleporter moves: points placed below it would move
    // with it otherwise.
    std::vector<qv::Vec3> points;
    points.reserve(path.size());
    for (const qv::Ref<qv::GameObject>& p : path) points.push_back(p ? p->transform().position() : transform().position());
    auto pointAt = [&](int i) { return points[static_cast<size_t>(i % count)]; };
    transform().SetPosition(pointAt(first));
    // Each leg's time is drawn once, when the loop is made; the last leg closes the loop.
    qv::SequenceHandle loop = qv::Tweens::NewSequence().SetDelay(qv::Random::Range(0.0f, kStartDelay));
    for (int i = 1; i <= count; ++i)
        loop.Append(qv::Tweens::Move(transform(), pointAt(first + i), kLegTime + qv::Random::Range(0.0f, kLegTime))
                        .SetEase(qv::Ease::InOutSine));
    loop.SetLoops(-1).SetTarget(&gameObject());
}
