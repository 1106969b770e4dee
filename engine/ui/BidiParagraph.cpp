/*
 * Resolves a paragraph's direction and embedding levels once, in the constructor, and keeps the
 * results in arrays indexed like the input text. Ordering a line and choosing a drawn character
 * only read those arrays, so lines can be cut from the paragraph in any sequence. If FriBidi is
 * missing or fails, the arrays keep their initial values: unshaped text, all at level 0.
 */
#include "engine/ui/BidiParagraph.h"

#include <algorithm>

#include "engine/ui/TextLibraries.h"

namespace qv {

BidiParagraph::BidiParagraph(std::u32string_view logical)
    : logical_(logical), shaped_(logical), levels_(logical.size(), 0), types_(logical.size(), 0) {
    if (logical.empty()) return;
    // Without FriBidi the text stays as it is, left to right (its absence is logged where text
    // is drawn).
    const FribidiFunctions* fribidi = TextLibraries::Fribidi();
    if (!fribidi) return;
    auto length = static_cast<FriBidiStrIndex>(logical.size());
    // Shaping rewrites this buffer in place, so it works on a copy and the logical text stays
    // untouched.
    std::vector<FriBidiChar> chars(logical.begin(), logical.end());
    std::vector<FriBidiCharType> types(logical.size());
    std::vector<FriBidiBracketType> brackets(logical.size());
    std::vector<FriBidiLevel> levels(logical.size());
    std::vector<FriBidiJoiningType> joining(logical.size());
    std::vector<FriBidiArabicProp> arabic(logical.size());

    fribidi->get_bidi_types(chars.data(), length, types.data());
    fribidi->get_bracket_types(chars.data(), length, types.data(), brackets.data());
    // A neutral direction lets FriBidi decide from the first strong character and write the result
    // back here. The call returns zero on failure.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (!fribidi->get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                             levels.data()))
        return;
    fribidi->get_joining_types(chars.data(), length, joining.data());
    // The joining types are the input that the next call turns, in place, into the properties
    // shaping needs.
    std::copy(joining.begin(), joining.end(), arabic.begin());
    fribidi->join_arabic(types.data(), length, levels.data(), arabic.data());
    fribidi->shape_arabic(FRIBIDI_FLAGS_ARABIC, levels.data(), length, arabic.data(), chars.data());

    shaped_.assign(chars.begin(), chars.end());
    levels_.assign(levels.begin(), levels.end());
    types_.assign(types.begin(), types.end());
    rightToLeft_ = FRIBIDI_IS_RTL(direction);
}

// The range must lie within the paragraph, since levels are read without a bounds check.
std::vector<size_t> BidiParagraph::VisualOrder(size_t start, size_t end) const {
    std::vector<size_t> order;
    if (start >= end) return order;
    for (size_t i = start; i < end; ++i) order.push_back(i);
    uint8_t highest = 0;
    // Stays 255 when no level is odd, so the reversing loop is skipped and pure left-to-right text
    // keeps its order.
    uint8_t lowestOdd = 255;
    for (size_t i = start; i < end; ++i) {
        highest = std::max(highest, levels_[i]);
        if (levels_[i] & 1) lowestOdd = std::min(lowestOdd, levels_[i]);
    }
    // From the highest level down to the lowest odd one, reverse every stretch at or above it.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        // Levels 0 0 1 1 2 2 1 first become order 0 1 2 3 5 4 6, then 0 1 6 4 5 3 2: the level 2
        // run is reversed twice and reads forwards again. Levels are looked up through the order
        // because entries have already moved.
        size_t i = 0;
        while (i < order.size()) {
            if (levels_[order[i]] < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < order.size() && levels_[order[j]] >= level) ++j;
            std::reverse(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(j));
            i = j;
        }
    }
    KeepMarksAfterTheirBase(order);
    return order;
}

// Reversal puts a right-to-left mark before its letter; a left-to-right font draw needs the
// letter first.
void BidiParagraph::KeepMarksAfterTheirBase(std::vector<size_t>& order) const {
    // A letter at 0 with marks at 1 and 2 arrives as 2 1 0 and leaves as 0 2 1. Marks with no
    // entry after them stay where they are.
    size_t i = 0;
    while (i < order.size()) {
        size_t marks = i;
        while (marks < order.size() && types_[order[marks]] == FRIBIDI_TYPE_NSM &&
               IsRightToLeftAt(order[marks]))
            ++marks;
        if (marks > i && marks < order.size()) {
            std::rotate(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(marks),
                        order.begin() + static_cast<long>(marks) + 1);
            i = marks + 1;
        } else {
            // Moves on by at least one entry, even where no mark was found.
            i = std::max(marks, i + 1);
        }
    }
}

char32_t BidiParagraph::DrawnChar(size_t index) const {
    char32_t c = shaped_[index];
    if (IsRightToLeftAt(index)) {
        FriBidiChar mirrored = c;
        const FribidiFunctions* fribidi = TextLibraries::Fribidi();
        if (fribidi && fribidi->get_mirror_char(c, &mirrored)) return mirrored;
    }
    return c;
}

} // namespace qv
