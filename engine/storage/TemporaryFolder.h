#pragma once

#include <string>

namespace qv {

// A fresh folder under the system's temporary folder, named `prefix` and six random characters,
// removed with everything in it when this goes. `path()` is empty when it could not be made.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace qv
