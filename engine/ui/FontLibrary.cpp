/*
 * Resolves writing systems and single characters to font files, and opens those files on demand.
 * Role faces fill the first slots of faces_ and coverage_, two vectors that share the face id as
 * index, and fallback faces are appended behind them. A role is answered from the lookup cache if
 * possible and otherwise by fontconfig, whose answer is then stored. FaceFor picks the id for a
 * character, and Font turns an id and a size into an open font. Libraries, configuration and
 * SDL_ttf are each started at first need, and the outcome, failure included, is remembered.
 */
#include "engine/ui/FontLibrary.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/TextLibraries.h"

namespace qv {

namespace {

// Family and language form the fontconfig query and the cache key; shapingScript is not asked of
// fontconfig but copied into the resulting face.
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

// The characters of a fontconfig character set, as ranges.
CharCoverage CoverageOf(const FontconfigFunctions& fc, FcCharSet* charset) {
    std::vector<std::pair<char32_t, char32_t>> ranges;
    if (!charset) return {};
    FcChar32 map[FC_CHARSET_MAP_SIZE];
    FcChar32 next = 0;
    // fontconfig hands out the set page by page: a base code point and a bitmap of 32-bit words,
    // in ascending order.
    for (FcChar32 base = fc.CharSetFirstPage(charset, map, &next); base != FC_CHARSET_DONE;
         base = fc.CharSetNextPage(charset, map, &next))
        for (int word = 0; word < FC_CHARSET_MAP_SIZE; ++word)
            for (int bit = 0; map[word] && bit < 32; ++bit) {
                if (!(map[word] & (1u << bit))) continue;
                // For example, base 0, word 2 and bit 1 give 0 + 64 + 1 = 0x41, the letter A.
                const auto c = static_cast<char32_t>(base + static_cast<FcChar32>(word) * 32 + static_cast<FcChar32>(bit));
                // A character right after the last range extends it, so the ranges come out sorted
                // and with gaps between them, as CharCoverage::Has needs for its binary search.
                if (!ranges.empty() && ranges.back().second + 1 == c) ranges.back().second = c;
                else ranges.emplace_back(c, c);
            }
    return CharCoverage(std::move(ranges));
}

// What a role asks fontconfig, as the lookup cache knows it.
std::string QueryOf(const RoleQuery& query) {
    // The Sans role gives "Noto Sans; Regular; en". Changing this format or a family in the table
    // makes stored answers miss.
    return std::string(query.family) + "; Regular; " + query.language;
}

std::string StringOf(const FontconfigFunctions& fc, FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    // The string belongs to the pattern, so it is copied out before the caller destroys the
    // pattern.
    if (fc.PatternGetString(pattern, object, 0, &value) != FcResultMatch || !value) return {};
    return reinterpret_cast<const char*>(value);
}

} // namespace

FontLibrary& FontLibrary::Current() {
    Engine& engine = Engine::Current();
    // An engine that already has a font library keeps it; the cache path matters only when one is
    // created here.
    if (FontLibrary* fonts = engine.FindSystem<FontLibrary>()) return *fonts;
    return engine.System<FontLibrary>(LookupCacheIn(engine.application.persistentDataPath));
}

std::string FontLibrary::LookupCacheIn(const std::string& dataFolder) {
    return dataFolder.empty() ? std::string() : dataFolder + "/font-lookups.txt";
}

FontLibrary::FontLibrary(std::string lookupCacheFile) : FontLibrary(FontLookupCache(std::move(lookupCacheFile))) {}

FontLibrary::FontLibrary(FontLookupCache lookups) : lookups_(std::move(lookups)) {
    // All role slots exist from the start, so role ids are valid indexes before their lookup and
    // fallback ids begin after them.
    faces_.resize(std::size(kRoleQueries));
    coverage_.resize(std::size(kRoleQueries));
    roleLooked_.resize(std::size(kRoleQueries), false);
    // Without a Sans face the library stays not ready: Font gives nothing and FaceFor returns the
    // preferred face unchanged.
    ready_ = FindRole(FaceOf(FontRole::Sans));
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before SDL_ttf quits. An open font or a loaded configuration implies
    // that libraries_ is set, so neither line needs its own test.
    for (auto& [key, font] : openFonts_) ttf().CloseFont(font);
    if (config_) libraries_->fc.ConfigDestroy(config_);
    if (ttfStarted_) ttf().Quit();
}

const TextFunctions* FontLibrary::Libraries() const {
    if (!librariesAsked_) {
        librariesAsked_ = true;
        libraries_ = TextLibraries::Functions();
    }
    return libraries_;
}

// Dereferences libraries_ unchecked, so call it only once Libraries() has succeeded, as it has
// whenever Font() returned a font.
const TtfFunctions& FontLibrary::ttf() const { return libraries_->ttf; }

bool FontLibrary::StartTtf() {
    if (ttfAsked_) return ttfStarted_;
    // Set before the attempt, so a failed start is neither repeated nor logged again.
    ttfAsked_ = true;
    if (!Libraries()) return false;
    if (ttf().Init() != 0) {
        Log::Error(std::string("text: SDL_ttf failed to start: ") + TTF_GetError());
        return false;
    }
    ttfStarted_ = true;
    return true;
}

FcConfig* FontLibrary::Config() const {
    if (configLoaded_) return config_;
    configLoaded_ = true;
    if (!Libraries()) return nullptr;
    config_ = libraries_->fc.InitLoadConfigAndFonts();
    if (!config_) Log::Error("text: fontconfig found no configuration");
    return config_;
}

bool FontLibrary::FindRole(int faceId) const {
    // Ids outside the roles have nothing to look up: fallback faces are complete when they are
    // added. Callers check the range themselves.
    if (faceId < 0 || static_cast<size_t>(faceId) >= roleLooked_.size()) return true;
    const auto role = static_cast<size_t>(faceId);
    // An empty file name in a role already looked up marks a failed lookup.
    if (roleLooked_[role]) return !faces_[role].file.empty();
    roleLooked_[role] = true;
    const RoleQuery& query = kRoleQueries[role];
    FontLookupCache::Answer known;
    // A hit returns before Config(), which is what spares a start the loading of fontconfig's
    // configuration.
    if (lookups_.Find(QueryOf(query), known)) {
        faces_[role] = FontFace{known.file, known.index, known.family, query.shapingScript};
        coverage_[role] = std::move(known.coverage);
        return true;
    }
    if (!Config()) return false;
    const FontconfigFunctions& fc = libraries_->fc;
    FcPattern* pattern = fc.PatternCreate();
    fc.PatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(query.family));
    fc.PatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>("Regular"));
    FcLangSet* languages = fc.LangSetCreate();
    fc.LangSetAdd(languages, reinterpret_cast<const FcChar8*>(query.language));
    fc.PatternAddLangSet(pattern, FC_LANG, languages);
    // The pattern keeps its own copy of the language set, so this one can go at once.
    fc.LangSetDestroy(languages);
    Matched found;
    bool ok = FindMatch(pattern, query.shapingScript, found);
    fc.PatternDestroy(pattern);
    if (!ok) {
        Log::Error(std::string("text: no font for ") + query.family);
        return false;
    }
    // Stored before the moves below, which empty the result.
    lookups_.Store(QueryOf(query), {found.face.file, found.face.index, found.face.family, found.coverage});
    faces_[role] = std::move(found.face);
    coverage_[role] = std::move(found.coverage);
    return true;
}

// Matches `pattern`: the face fontconfig picks and its characters; false when fontconfig finds
// nothing.
bool FontLibrary::FindMatch(FcPattern* pattern, const std::string& shapingScript, Matched& out) const {
    if (!Config()) return false;
    const FontconfigFunctions& fc = libraries_->fc;
    // fontconfig requires both substitutions before a match, or the user's rules and the default
    // values would be left out of it.
    fc.ConfigSubstitute(config_, pattern, FcMatchPattern);
    fc.DefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The match is the closest installed font, not necessarily the family asked for, so its real
    // family and characters are read back from it.
    FcPattern* match = fc.FontMatch(config_, pattern, &result);
    if (!match) return false;
    out.face.file = StringOf(fc, match, FC_FILE);
    out.face.family = StringOf(fc, match, FC_FAMILY);
    fc.PatternGetInteger(match, FC_INDEX, 0, &out.face.index);
    out.face.shapingScript = shapingScript;
    FcCharSet* charset = nullptr;
    fc.PatternGetCharSet(match, FC_CHARSET, 0, &charset);
    out.coverage = CoverageOf(fc, charset);
    fc.PatternDestroy(match);
    return !out.face.file.empty();
}

// Matches `pattern` and keeps the result as a new face; -1 when fontconfig finds nothing.
int FontLibrary::AddMatchedFace(FcPattern* pattern, const std::string& shapingScript) {
    Matched found;
    if (!FindMatch(pattern, shapingScript, found)) return -1;
    // One font can serve many characters, so a file and index already kept as a fallback return
    // their old id. Role faces are not compared.
    for (size_t i = std::size(kRoleQueries); i < faces_.size(); ++i) {
        if (faces_[i].file == found.face.file && faces_[i].index == found.face.index) return static_cast<int>(i);
    }
    faces_.push_back(std::move(found.face));
    coverage_.push_back(std::move(found.coverage));
    return static_cast<int>(faces_.size() - 1);
}

bool FontLibrary::Covers(int faceId, char32_t codepoint) const {
    // May perform the role's first lookup; the coverage is empty until then.
    if (faceId < 0 || static_cast<size_t>(faceId) >= coverage_.size() || !FindRole(faceId)) return false;
    return coverage_[static_cast<size_t>(faceId)].Has(codepoint);
}

int FontLibrary::FaceFor(char32_t codepoint, int preferred) {
    if (!ready_) return preferred;
    if (Covers(preferred, codepoint)) return preferred;
    // Goes through the roles in order and can look up each one on the way, so a rare character may
    // cost several lookups the first time.
    for (size_t role = 0; role < std::size(kRoleQueries); ++role)
        if (Covers(static_cast<int>(role), codepoint)) return static_cast<int>(role);
    auto known = fallbackByCodepoint_.find(codepoint);
    if (known != fallbackByCodepoint_.end()) return known->second < 0 ? preferred : known->second;
    int found = FindFallbackFace(codepoint);
    // A failure is stored too, as -1, so fontconfig is asked at most once for each character.
    fallbackByCodepoint_[codepoint] = found;
    return found < 0 ? preferred : found;
}

int FontLibrary::FindFallbackFace(char32_t codepoint) {
    // Fallbacks found for other characters are tried first, which saves a match and keeps the
    // number of faces low.
    for (size_t i = std::size(kRoleQueries); i < faces_.size(); ++i)
        if (Covers(static_cast<int>(i), codepoint)) return static_cast<int>(i);
    if (!Config()) return -1;
    const FontconfigFunctions& fc = libraries_->fc;
    FcPattern* pattern = fc.PatternCreate();
    FcCharSet* wanted = fc.CharSetCreate();
    fc.CharSetAddChar(wanted, codepoint);
    fc.PatternAddCharSet(pattern, FC_CHARSET, wanted);
    fc.CharSetDestroy(wanted);
    fc.PatternAddBool(pattern, FC_SCALABLE, FcTrue);
    int id = AddMatchedFace(pattern, "");
    fc.PatternDestroy(pattern);
    // The closest match may still lack the character. The face then stays in the list for others,
    // but is not the answer for this one.
    if (id >= 0 && !Covers(id, codepoint)) return -1;
    return id;
}

TTF_Font* FontLibrary::Font(int faceId, int pixelSize) {
    if (!ready_ || faceId < 0 || static_cast<size_t>(faceId) >= faces_.size() || pixelSize <= 0 ||
        !FindRole(faceId) || !StartTtf())
        return nullptr;
    // Each size is opened separately, so face 0 at 16 and at 24 pixels makes two entries.
    auto key = std::make_pair(faceId, pixelSize);
    auto open = openFonts_.find(key);
    if (open != openFonts_.end()) return open->second;
    const FontFace& f = faces_[static_cast<size_t>(faceId)];
    TTF_Font* font = ttf().OpenFontIndex(f.file.c_str(), pixelSize, f.index);
    if (!font) {
        Log::Error("text: cannot open " + f.file + ": " + TTF_GetError());
        return nullptr;
    }
    // Arabic arrives already shaped and in visual order, so every face draws left to right;
    // Devanagari still needs HarfBuzz's reordering of vowel signs and conjuncts.
    ttf().SetFontDirection(font, TTF_DIRECTION_LTR);
    if (!f.shapingScript.empty()) ttf().SetFontScriptName(font, f.shapingScript.c_str());
    // Only a successful open is kept. The library owns the font and closes it in its destructor,
    // so callers must not.
    openFonts_[key] = font;
    return font;
}

} // namespace qv
