#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/FontLibrary.h"

namespace qv {

// Picks a face for every character of a paragraph: the face of its writing system, or for
// spaces, digits and punctuation the face of the text before (else after) them; any face that
// lacks a glyph gives way to one that has it.
class FontChooser {
public:
    explicit FontChooser(FontLibrary& fonts) : fonts_(fonts) {}

    // `logical` decides the writing system, `drawn` (same length; Arabic already shaped) the
    // glyph that must be covered. `language` ("ja", "zh_TW") chooses the CJK face for Han
    // characters when the paragraph has no kana or hangul to tell.
    std::vector<int> Assign(std::u32string_view logical, std::u32string_view drawn,
                            std::string_view language) const;

    static FontRole HanRole(std::u32string_view paragraph, std::string_view language);

private:
    FontLibrary& fonts_;
};

} // namespace qv
