#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace qv {
class SpriteRenderer;
class Text;
}

// The end screen after the last level: the ending's words and a thank-you; the place action (or
// a tap on its "play again" sign) goes back to the first level, once.
class EndScript : public qv::Component {
public:
    qv::Ref<qv::SpriteRenderer> endbg;
    qv::Ref<qv::GameObject> mobileReviewButton;
    qv::Ref<qv::GameObject> borderReview;
    qv::Ref<qv::Text> endline;
    qv::Ref<qv::Text> thank;
    qv::Ref<qv::Text> review;
    bool backing = false;
    // The game's page in the store; configuration.
    static constexpr const char* STORE_PAGE = "https://quorvane.example/store";

    void GoBack();
    void ShowStoreRatingDialog();

    void Start() override;
    void Update() override;
};
