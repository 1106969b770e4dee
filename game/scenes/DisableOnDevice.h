#pragma once

#include "engine/core/Component.h"

// Hides its object on phones and tablets, except on TV boxes; on computers it stays.
class DisableOnDevice : public qv::Component {
public:
    void Start() override;
};
