#pragma once

// A span of numbers, drawn from uniformly where it is used.
struct FloatRange {
    float min = 0;
    float max = 0;
};
