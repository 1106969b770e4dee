#pragma once

#include <cstdint>
#include <set>
#include <vector>

namespace qv {

// Which buttons (keys, mouse buttons) are held, and which went down or up this frame.
class ButtonStateSet {
public:
    void Press(int64_t code);
    void Release(int64_t code);
    void ReleaseAll();
    // Forgets this frame's downs and ups; held buttons stay held.
    void BeginFrame();

    bool held(int64_t code) const { return held_.contains(code); }
    bool down(int64_t code) const { return down_.contains(code); }
    bool up(int64_t code) const { return up_.contains(code); }
    bool anyDown() const { return !down_.empty(); }
    bool anyHeld() const { return !held_.empty(); }
    // The codes that went down this frame, in ascending order.
    std::vector<int64_t> downCodes() const { return {down_.begin(), down_.end()}; }

private:
    std::set<int64_t> held_;
    std::set<int64_t> down_;
    std::set<int64_t> up_;
};

} // namespace qv
