#include "game/i18n/ArabicShaper.h"

#include "engine/ui/BidiParagraph.h"
#include "engine/ui/Utf8.h"

std::string ArabicShaper::Shape(std::string_view text) {
    qv::BidiParagraph paragraph(qv::DecodeUtf8(text));
    std::u32string shaped;
    // A lam-alef ligature leaves a zero-width no-break space behind: it has no place in a text.
    for (char32_t c : paragraph.shaped())
        if (c != U'\uFEFF') shaped += c;
    return qv::EncodeUtf8(shaped);
}
