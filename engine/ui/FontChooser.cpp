/*
 * Assigns a face id to each character of a paragraph in two passes. The first gives characters
 * with a writing system of their own the face of that system's role; the second lets neutral
 * characters borrow a neighbour's face. FontLibrary has the last word in both, replacing a face
 * that lacks the drawn glyph.
 */
#include "engine/ui/FontChooser.h"

#include "engine/ui/Script.h"

namespace qv {

namespace {

constexpr int kUnset = -1;

FontRole RoleOf(Script script, FontRole hanRole) {
    switch (script) {
    case Script::Arabic: return FontRole::Arabic;
    case Script::Devanagari: return FontRole::Devanagari;
    case Script::Kana: return FontRole::Japanese;
    case Script::Hangul: return FontRole::Korean;
    case Script::Han: return hanRole;
    default: return FontRole::Sans;
    }
}

} // namespace

FontRole FontChooser::HanRole(std::u32string_view paragraph, std::string_view language) {
    // The first kana or hangul decides for the whole paragraph and outranks the language: Han
    // characters beside kana get the Japanese face even under "zh_TW".
    for (char32_t c : paragraph) {
        Script script = ScriptOf(c);
        if (script == Script::Kana) return FontRole::Japanese;
        if (script == Script::Hangul) return FontRole::Korean;
    }
    if (language.starts_with("ja")) return FontRole::Japanese;
    if (language.starts_with("ko")) return FontRole::Korean;
    if (language.starts_with("zh_TW") || language.starts_with("zh-TW") ||
        language.starts_with("zh_HK") || language.starts_with("zh-HK") ||
        language.starts_with("zh-Hant"))
        return FontRole::ChineseTraditional;
    return FontRole::ChineseSimplified;
}

std::vector<int> FontChooser::Assign(std::u32string_view logical, std::u32string_view drawn,
                                     std::string_view language) const {
    FontRole hanRole = HanRole(logical, language);
    // Entries still unset after the first pass are exactly the neutral characters.
    std::vector<int> faces(logical.size(), kUnset);
    for (size_t i = 0; i < logical.size(); ++i) {
        Script script = ScriptOf(logical[i]);
        if (script == Script::Common) continue;
        faces[i] = fonts_.FaceFor(drawn[i], fonts_.FaceOf(RoleOf(script, hanRole)));
    }
    // Neutral characters follow the text before them, or the text after at the start.
    int previous = kUnset;
    for (size_t i = 0; i < logical.size(); ++i) {
        if (faces[i] != kUnset && ScriptOf(logical[i]) != Script::Common) {
            previous = faces[i];
            continue;
        }
        int neighbour = previous;
        // When the face before is missing or lacks the glyph, the next character with a writing
        // system supplies the candidate; without one, the earlier face stays the candidate.
        if (neighbour == kUnset || !fonts_.Covers(neighbour, drawn[i])) {
            for (size_t j = i + 1; j < logical.size(); ++j) {
                if (ScriptOf(logical[j]) != Script::Common) {
                    neighbour = faces[j];
                    break;
                }
            }
        }
        if (neighbour == kUnset) neighbour = fonts_.FaceOf(FontRole::Sans);
        faces[i] = fonts_.FaceFor(drawn[i], neighbour);
        // Carrying the result on keeps a run of neutrals, such as a comma and a space, in one face
        // where it covers them.
        previous = faces[i];
    }
    return faces;
}

} // namespace qv
