#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// One paragraph run through FriBidi: embedding levels, and Arabic letters replaced by their
// joined presentation forms (one for one, so indices still match the input). Lines of it are
// then put in visual order, left to right as drawn.
class BidiParagraph {
public:
    explicit BidiParagraph(std::u32string_view logical);

    const std::u32string& logical() const { return logical_; }
    // The text with Arabic shaped; a lam-alef ligature leaves U+FEFF where the lam was.
    const std::u32string& shaped() const { return shaped_; }
    const std::vector<uint8_t>& levels() const { return levels_; }
    bool rightToLeft() const { return rightToLeft_; }
    bool IsRightToLeftAt(size_t index) const { return levels_[index] & 1; }

    // The indices of [start, end) in the order they are drawn from left to right. Combining
    // marks stay after the letter they sit on.
    std::vector<size_t> VisualOrder(size_t start, size_t end) const;
    // The character drawn at `index`: shaped, and mirrored ("(" for ")") where right to left.
    char32_t DrawnChar(size_t index) const;

private:
    void KeepMarksAfterTheirBase(std::vector<size_t>& order) const;

    std::u32string logical_;
    std::u32string shaped_;
    std::vector<uint8_t> levels_;
    std::vector<uint32_t> types_;
    bool rightToLeft_ = false;
};

} // namespace qv
