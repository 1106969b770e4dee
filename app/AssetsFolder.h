#pragma once

#include <string>

// Where the game's content is: beside an installed program, share/quorvane/assets under its
// prefix (bin/quorvane -> share/quorvane/assets); otherwise the source tree's assets the program
// was built from. Either way it does not depend on the working folder.
class AssetsFolder {
public:
    static std::string Default();
};
