#pragma once

namespace qv {

enum class RumbleMotor { LowFrequency = 0, HighFrequency = 1 };

} // namespace qv
