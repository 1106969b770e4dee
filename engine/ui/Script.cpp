/*
 * Sorts code points into writing systems by fixed ranges, tested in order with the first match
 * winning. Whatever no range claims is Common, so unlisted scripts end up there along with spaces,
 * digits and punctuation. Nothing is stored, and each result depends on its argument alone.
 */
#include "engine/ui/Script.h"

namespace qv {

namespace {

bool InRange(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

bool IsLatinLetter(char32_t c) {
    return InRange(c, 'A', 'Z') || InRange(c, 'a', 'z') || InRange(c, 0x00C0, 0x024F) ||
           InRange(c, 0x1E00, 0x1EFF);
}

} // namespace

Script ScriptOf(char32_t c) {
    if (c < 0x80) return IsLatinLetter(c) ? Script::Latin : Script::Common;
    // The multiplication and division signs lie inside the Latin range 0x00C0 to 0x024F, so they
    // must be taken out before the letter test below.
    if (c == 0x00D7 || c == 0x00F7) return Script::Common;
    if (IsLatinLetter(c)) return Script::Latin;
    if (InRange(c, 0x0400, 0x052F) || InRange(c, 0x1C80, 0x1C8F) || InRange(c, 0x2DE0, 0x2DFF) ||
        InRange(c, 0xA640, 0xA69F))
        return Script::Cyrillic;
    // The last range stops at 0xFEFE because 0xFEFF is the byte order mark, not a letter.
    if (InRange(c, 0x0600, 0x06FF) || InRange(c, 0x0750, 0x077F) || InRange(c, 0x08A0, 0x08FF) ||
        InRange(c, 0xFB50, 0xFDFF) || InRange(c, 0xFE70, 0xFEFE))
        return Script::Arabic;
    if (InRange(c, 0x0900, 0x097F) || InRange(c, 0xA8E0, 0xA8FF)) return Script::Devanagari;
    // Starts above the shared CJK punctuation, so the ideographic comma 0x3001 stays Common.
    if (InRange(c, 0x3040, 0x30FF) || InRange(c, 0x31F0, 0x31FF) || InRange(c, 0xFF66, 0xFF9F))
        return Script::Kana;
    if (InRange(c, 0xAC00, 0xD7AF) || InRange(c, 0x1100, 0x11FF) || InRange(c, 0x3130, 0x318F))
        return Script::Hangul;
    if (InRange(c, 0x4E00, 0x9FFF) || InRange(c, 0x3400, 0x4DBF) || InRange(c, 0xF900, 0xFAFF) ||
        InRange(c, 0x20000, 0x2FA1F))
        return Script::Han;
    return Script::Common;
}

bool IsCjk(Script script) {
    return script == Script::Han || script == Script::Kana || script == Script::Hangul;
}

const char* ScriptName(Script script) {
    switch (script) {
    case Script::Common: return "Common";
    case Script::Latin: return "Latin";
    case Script::Cyrillic: return "Cyrillic";
    case Script::Arabic: return "Arabic";
    case Script::Devanagari: return "Devanagari";
    case Script::Han: return "Han";
    case Script::Kana: return "Kana";
    case Script::Hangul: return "Hangul";
    }
    return "?";
}

} // namespace qv
