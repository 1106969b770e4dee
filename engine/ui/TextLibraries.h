#pragma once

#include <string>
#include <vector>

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <fribidi/fribidi.h>

namespace qv {

// The functions of SDL_ttf the engine calls, by their names without the prefix.
struct TtfFunctions {
    decltype(&::TTF_Init) Init = nullptr;
    decltype(&::TTF_Quit) Quit = nullptr;
    decltype(&::TTF_OpenFontIndex) OpenFontIndex = nullptr;
    decltype(&::TTF_CloseFont) CloseFont = nullptr;
    decltype(&::TTF_SetFontDirection) SetFontDirection = nullptr;
    decltype(&::TTF_SetFontScriptName) SetFontScriptName = nullptr;
    decltype(&::TTF_FontAscent) FontAscent = nullptr;
    decltype(&::TTF_FontHeight) FontHeight = nullptr;
    decltype(&::TTF_FontLineSkip) FontLineSkip = nullptr;
    decltype(&::TTF_SizeUTF8) SizeUTF8 = nullptr;
    decltype(&::TTF_RenderUTF8_Blended) RenderUTF8_Blended = nullptr;
};

// The functions of fontconfig the engine calls, by their names without the prefix.
struct FontconfigFunctions {
    decltype(&::FcInitLoadConfigAndFonts) InitLoadConfigAndFonts = nullptr;
    decltype(&::FcConfigDestroy) ConfigDestroy = nullptr;
    decltype(&::FcConfigSubstitute) ConfigSubstitute = nullptr;
    decltype(&::FcDefaultSubstitute) DefaultSubstitute = nullptr;
    decltype(&::FcFontMatch) FontMatch = nullptr;
    decltype(&::FcPatternCreate) PatternCreate = nullptr;
    decltype(&::FcPatternDestroy) PatternDestroy = nullptr;
    decltype(&::FcPatternAddString) PatternAddString = nullptr;
    decltype(&::FcPatternAddBool) PatternAddBool = nullptr;
    decltype(&::FcPatternAddLangSet) PatternAddLangSet = nullptr;
    decltype(&::FcPatternAddCharSet) PatternAddCharSet = nullptr;
    decltype(&::FcPatternGetString) PatternGetString = nullptr;
    decltype(&::FcPatternGetInteger) PatternGetInteger = nullptr;
    decltype(&::FcPatternGetCharSet) PatternGetCharSet = nullptr;
    decltype(&::FcLangSetCreate) LangSetCreate = nullptr;
    decltype(&::FcLangSetAdd) LangSetAdd = nullptr;
    decltype(&::FcLangSetDestroy) LangSetDestroy = nullptr;
    decltype(&::FcCharSetCreate) CharSetCreate = nullptr;
    decltype(&::FcCharSetAddChar) CharSetAddChar = nullptr;
    decltype(&::FcCharSetDestroy) CharSetDestroy = nullptr;
    decltype(&::FcCharSetFirstPage) CharSetFirstPage = nullptr;
    decltype(&::FcCharSetNextPage) CharSetNextPage = nullptr;
};

// The functions of FriBidi the engine calls, by their names without the prefix.
struct FribidiFunctions {
    decltype(&::fribidi_get_bidi_types) get_bidi_types = nullptr;
    decltype(&::fribidi_get_bracket_types) get_bracket_types = nullptr;
    decltype(&::fribidi_get_par_embedding_levels_ex) get_par_embedding_levels_ex = nullptr;
    decltype(&::fribidi_get_joining_types) get_joining_types = nullptr;
    decltype(&::fribidi_join_arabic) join_arabic = nullptr;
    decltype(&::fribidi_shape_arabic) shape_arabic = nullptr;
    decltype(&::fribidi_get_mirror_char) get_mirror_char = nullptr;
};

struct TextFunctions {
    TtfFunctions ttf;
    FontconfigFunctions fc;
    FribidiFunctions fribidi;
};

// The text libraries (SDL_ttf with FreeType and HarfBuzz, fontconfig, FriBidi) are opened while
// the program runs rather than by the loader before it starts: together with the libraries they
// bring they are a dozen, a few milliseconds of every start. `play` begins opening them on a
// worker thread once its window is made (`sim` and `screenshot` as they start); a first use waits
// for that worker, or opens them itself when nobody began. They stay open until the process ends.
class TextLibraries {
public:
    // The libraries' names as the loader finds them.
    struct Names {
        std::string fribidi = "libfribidi.so.0";
        std::string fontconfig = "libfontconfig.so.1";
        std::string ttf = "libSDL2_ttf-2.0.so.0";
    };
    struct Opened {
        TextFunctions functions;
        // One line for each library that cannot be opened or lacks a function, naming it, with
        // the loader's reason; empty when every function was found.
        std::vector<std::string> errors;
    };

    // Starts opening the libraries on a worker thread and returns at once; does nothing when
    // they are opened or being opened.
    static void BeginOpening();
    // Every library's functions, once opened; none when one of them cannot be opened or lacks a
    // function, which the first call logs (on the main thread: it writes the engine's log).
    // Text is then drawn as nothing.
    static const TextFunctions* Functions();
    // FriBidi's functions alone, for any thread: they wait for FriBidi only, the first of the
    // three to be opened. None when it cannot be; Functions() reports why.
    static const FribidiFunctions* Fribidi();

    // Opens libraries of these names and finds their functions, the way the process's one
    // opening does, in a place of the caller's.
    static Opened Open(const Names& names);
};

} // namespace qv
