#pragma once

namespace qv {

// The writing systems the game's text picks fonts for. Common covers spaces, digits and
// punctuation, which take the font of the text around them.
enum class Script { Common, Latin, Cyrillic, Arabic, Devanagari, Han, Kana, Hangul };

Script ScriptOf(char32_t codepoint);
bool IsCjk(Script script);
const char* ScriptName(Script script);

} // namespace qv
