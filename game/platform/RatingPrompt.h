#pragma once

#include <string>

// The texts of the in-app rating prompt, in the language in force.
struct RatingPrompt {
    std::string title;
    std::string message;
    std::string rate;
    std::string later;
    std::string no;
};
