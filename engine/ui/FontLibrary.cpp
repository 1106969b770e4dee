#include "engine/ui/FontLibrary.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace qv {

namespace {

struct RoleQuery {
    FontRole role;
    const char* family;
    const char* language;
    const char* shapingScript;
};

// The order matches FontRole, so a role's face id is its enum value.
constexpr RoleQuery kRoleQueries[] = {
    {FontRole::Sans, "Noto Sans", "en", ""},
    {FontRole::Arabic, "Noto Sans Arabic", "ar", ""},
    {FontRole::Devanagari, "Noto Sans Devanagari", "hi", "Deva"},
    {FontRole::Japanese, "Noto Sans CJK JP", "ja", ""},
    {FontRole::Korean, "Noto Sans CJK KR", "ko", ""},
    {FontRole::ChineseSimplified, "Noto Sans CJK SC", "zh-cn", ""},
    {FontRole::ChineseTraditional, "Noto Sans CJK TC", "zh-tw", ""},
};

std::string StringOf(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value) return {};
    return reinterpret_cast<const char*>(value);
}

} // namespace

FontLibrary& FontLibrary::Current() { return Engine::Current().System<FontLibrary>(); }

FontLibrary::FontLibrary() {
    if (TTF_Init() != 0) {
        Log::Error(std::string("text: SDL_ttf failed to start: ") + TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    config_ = FcInitLoadConfigAndFonts();
    if (!config_) {
        Log::Error("text: fontconfig found no configuration");
        return;
    }
    faces_.resize(std::size(kRoleQueries));
    charsets_.resize(std::size(kRoleQueries), nullptr);
    roleLooked_.resize(std::size(kRoleQueries), false);
    ready_ = FindRole(FaceOf(FontRole::Sans));
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : openFonts_) TTF_CloseFont(font);
    for (FcCharSet* charset : charsets_)
        if (charset) FcCharSetDestroy(charset);
    if (config_) FcConfigDestroy(config_);
    if (ttfStarted_) TTF_Quit();
}

bool FontLibrary::FindRole(int faceId) const {
    if (faceId < 0 || static_cast<size_t>(faceId) >= roleLooked_.size()) return true;
    const auto role = static_cast<size_t>(faceId);
    if (roleLooked_[role]) return charsets_[role] != nullptr;
    roleLooked_[role] = true;
    const RoleQuery& query = kRoleQueries[role];
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(query.family));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>("Regular"));
    FcLangSet* languages = FcLangSetCreate();
    FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>(query.language));
    FcPatternAddLangSet(pattern, FC_LANG, languages);
    FcLangSetDestroy(languages);
    Matched found;
    bool ok = FindMatch(pattern, query.shapingScript, found);
    FcPatternDestroy(pattern);
    if (!ok) {
        Log::Error(std::string("text: no font for ") + query.family);
        return false;
    }
    faces_[role] = std::move(found.face);
    charsets_[role] = found.charset;
    return true;
}

// Matches `pattern`: the face fontconfig picks and a copy of its character set; false when
// fontconfig finds nothing.
bool FontLibrary::FindMatch(FcPattern* pattern, const std::string& shapingScript, Matched& out) const {
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config_, pattern, &result);
    if (!match) return false;
    out.face.file = StringOf(match, FC_FILE);
    out.face.family = StringOf(match, FC_FAMILY);
    FcPatternGetInteger(match, FC_INDEX, 0, &out.face.index);
    out.face.shapingScript = shapingScript;
    FcCharSet* charset = nullptr;
    FcPatternGetCharSet(match, FC_CHARSET, 0, &charset);
    out.charset = charset ? FcCharSetCopy(charset) : FcCharSetCreate();
    FcPatternDestroy(match);
    if (out.face.file.empty()) {
        FcCharSetDestroy(out.charset);
        out.charset = nullptr;
        return false;
    }
    return true;
}

// Matches `pattern` and keeps the result as a new face; -1 when fontconfig finds nothing.
int FontLibrary::AddMatchedFace(FcPattern* pattern, const std::string& shapingScript) {
    Matched found;
    if (!FindMatch(pattern, shapingScript, found)) return -1;
    for (size_t i = std::size(kRoleQueries); i < faces_.size(); ++i) {
        if (faces_[i].file == found.face.file && faces_[i].index == found.face.index) {
            FcCharSetDestroy(found.charset);
            return static_cast<int>(i);
        }
    }
    faces_.push_back(std::move(found.face));
    charsets_.push_back(found.charset);
    return static_cast<int>(faces_.size() - 1);
}

bool FontLibrary::Covers(int faceId, char32_t codepoint) const {
    if (faceId < 0 || static_cast<size_t>(faceId) >= charsets_.size() || !FindRole(faceId)) return false;
    return FcCharSetHasChar(charsets_[static_cast<size_t>(faceId)], codepoint);
}

int FontLibrary::FaceFor(char32_t codepoint, int preferred) {
    if (!ready_) return preferred;
    if (Covers(preferred, codepoint)) return preferred;
    for (size_t role = 0; role < std::size(kRoleQueries); ++role)
        if (Covers(static_cast<int>(role), codepoint)) return static_cast<int>(role);
    auto known = fallbackByCodepoint_.find(codepoint);
    if (known != fallbackByCodepoint_.end()) return known->second < 0 ? preferred : known->second;
    int found = FindFallbackFace(codepoint);
    fallbackByCodepoint_[codepoint] = found;
    return found < 0 ? preferred : found;
}

int FontLibrary::FindFallbackFace(char32_t codepoint) {
    for (size_t i = std::size(kRoleQueries); i < faces_.size(); ++i)
        if (Covers(static_cast<int>(i), codepoint)) return static_cast<int>(i);
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, codepoint);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcCharSetDestroy(wanted);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    int id = AddMatchedFace(pattern, "");
    FcPatternDestroy(pattern);
    if (id >= 0 && !Covers(id, codepoint)) return -1;
    return id;
}

TTF_Font* FontLibrary::Font(int faceId, int pixelSize) {
    if (!ready_ || faceId < 0 || static_cast<size_t>(faceId) >= faces_.size() || pixelSize <= 0 ||
        !FindRole(faceId))
        return nullptr;
    auto key = std::make_pair(faceId, pixelSize);
    auto open = openFonts_.find(key);
    if (open != openFonts_.end()) return open->second;
    const FontFace& f = faces_[static_cast<size_t>(faceId)];
    TTF_Font* font = TTF_OpenFontIndex(f.file.c_str(), pixelSize, f.index);
    if (!font) {
        Log::Error("text: cannot open " + f.file + ": " + TTF_GetError());
        return nullptr;
    }
    // Arabic arrives already shaped and in visual order, so every face draws left to right;
    // Devanagari still needs HarfBuzz's reordering of vowel signs and conjuncts.
    TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
    if (!f.shapingScript.empty()) TTF_SetFontScriptName(font, f.shapingScript.c_str());
    openFonts_[key] = font;
    return font;
}

} // namespace qv
