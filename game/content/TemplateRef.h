#pragma once

#include <memory>

#include "engine/core/ObjectTemplate.h"

// How game content holds an object template: shared, read-only, alive as long as anyone holds it.
using TemplateRef = std::shared_ptr<const qv::ObjectTemplate>;
