#pragma once

namespace qv {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

} // namespace qv
