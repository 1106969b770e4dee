#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/ui/FontLookupCache.h"

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;
struct _FcConfig;
struct _FcPattern;

namespace qv {

struct TextFunctions;
struct TtfFunctions;

// The font each writing system is drawn with first. Latin and Cyrillic share one face; the
// four CJK roles are faces of one collection.
enum class FontRole { Sans, Arabic, Devanagari, Japanese, Korean, ChineseSimplified,
                      ChineseTraditional };

// A font file (and face within a collection) found through fontconfig.
struct FontFace {
    std::string file;
    int index = 0;
    std::string family;
    // The OpenType script SDL_ttf must shape this face with ("Deva"), or empty.
    std::string shapingScript;
};

// Finds fonts through fontconfig and keeps them open per face and pixel size. Faces have
// stable ids: the roles come first in FontRole order, fallbacks found later follow. The Sans
// role is found at start (no text is drawn without it); the other roles are looked up the first
// time a text needs them, since most screens show no other writing system and each look-up
// costs a start a millisecond or so. The roles' answers are kept in a lookup cache file (see
// FontLookupCache) when one is given: a start whose answers still hold loads no fontconfig
// configuration at all until a text needs a face beyond them. The text libraries
// (TextLibraries) are first asked for when a font is opened or fontconfig is needed.
class FontLibrary : public EngineSystem {
public:
    // `lookupCacheFile`: where the roles' answers are kept; empty for none.
    explicit FontLibrary(std::string lookupCacheFile = {});
    // With the answers kept of earlier runs read already (FontLookupCache(LookupCacheIn(...))).
    explicit FontLibrary(FontLookupCache lookups);
    ~FontLibrary() override;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The current engine's font library, keeping its lookups in the data folder.
    static FontLibrary& Current();
    // The lookup cache's file in a data folder (empty for none).
    static std::string LookupCacheIn(const std::string& dataFolder);

    bool ready() const { return ready_; }
    int FaceOf(FontRole role) const { return static_cast<int>(role); }
    const FontFace& face(int faceId) const {
        FindRole(faceId);
        return faces_.at(static_cast<size_t>(faceId));
    }
    size_t faceCount() const { return faces_.size(); }
    // How many faces are open at some size: none until a text is laid out or drawn.
    size_t openFontCount() const { return openFonts_.size(); }

    bool Covers(int faceId, char32_t codepoint) const;
    // A face that has the glyph: `preferred` when it does, then the role faces, then any
    // installed font fontconfig knows to have it. `preferred` when nothing has it.
    int FaceFor(char32_t codepoint, int preferred);

    // The face opened at a pixel size (SDL_ttf's point size at 72 dpi), or none on failure.
    TTF_Font* Font(int faceId, int pixelSize);
    // SDL_ttf's functions, for the fonts Font() gave.
    const TtfFunctions& ttf() const;

    void OnFrame(FramePhase, const TimeState&) override {}

private:
    struct Matched {
        FontFace face;
        CharCoverage coverage;
    };
    // The text libraries, asked for the first time they are needed; none when they are missing.
    const TextFunctions* Libraries() const;
    // SDL_ttf started the first time a font is opened; false when it cannot be.
    bool StartTtf();
    // fontconfig's configuration, loaded the first time a lookup needs it; none when it fails.
    _FcConfig* Config() const;
    // Looks up a role's face the first time it is asked for; false when it has none.
    bool FindRole(int faceId) const;
    bool FindMatch(_FcPattern* pattern, const std::string& shapingScript, Matched& out) const;
    int FindFallbackFace(char32_t codepoint);
    int AddMatchedFace(_FcPattern* pattern, const std::string& shapingScript);

    bool ready_ = false;
    mutable bool librariesAsked_ = false;
    mutable const TextFunctions* libraries_ = nullptr;
    bool ttfAsked_ = false;
    bool ttfStarted_ = false;
    mutable bool configLoaded_ = false;
    mutable _FcConfig* config_ = nullptr;
    mutable FontLookupCache lookups_;
    // A role's entries stay empty until it is first looked up (roleLooked_).
    mutable std::vector<FontFace> faces_;
    mutable std::vector<CharCoverage> coverage_;
    mutable std::vector<bool> roleLooked_;
    std::unordered_map<char32_t, int> fallbackByCodepoint_;
    std::map<std::pair<int, int>, TTF_Font*> openFonts_;
};

} // namespace qv
