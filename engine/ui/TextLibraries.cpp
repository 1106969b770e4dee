/*
 * Opens FriBidi, fontconfig and SDL_ttf at run time and fills tables of function pointers from
 * them. One shared state, made on first use, holds the tables, the errors and a once-flag per
 * library, so the worker and any other caller go through the same steps without opening anything
 * twice. Functions waits for all three and reports failures, Fribidi waits for its own library
 * alone, and Open fills a separate table outside the shared state.
 */
#include "engine/ui/TextLibraries.h"

#include <dlfcn.h>

#include <mutex>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/ThreadPlacement.h"

namespace qv {

namespace {

// One library opened by its name, its functions found one by one. The first failure is kept as
// a line naming the library, and nothing more is looked up.
class Library {
public:
    explicit Library(const std::string& name) : name_(name) {
        // RTLD_NOW resolves the library's symbols here, so an unresolved one fails the opening
        // instead of a later call. RTLD_LOCAL keeps its symbols out of the lookups of libraries
        // loaded afterwards.
        handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) Fail("cannot open " + name_);
    }

    template <class Function>
    void Find(const char* symbol, Function& slot) {
        // Also keeps dlsym from being called with the null handle of a failed opening, which would
        // not mean "no library" to it.
        if (!error_.empty()) return;
        void* found = dlsym(handle_, symbol);
        if (!found) {
            Fail(name_ + " lacks " + symbol);
            return;
        }
        slot = reinterpret_cast<Function>(found);
    }

    // Why the library cannot serve; empty when it can.
    const std::string& error() const { return error_; }

private:
    void Fail(const std::string& what) {
        // dlerror describes the latest failure and clears it when read, so this must run before
        // any other loader call on the thread.
        const char* why = dlerror();
        error_ = "text: " + what + (why ? std::string(": ") + why : std::string());
    }

    std::string name_;
    // Not closed when this object goes: the pointers handed out by Find stay valid only while the
    // library is loaded.
    void* handle_ = nullptr;
    std::string error_;
};

// Returns the first failure, or an empty string. After a failure the slots found earlier stay
// filled and the rest keep their null, so callers must go by the error and not by single pointers.
std::string OpenFribidi(const std::string& name, FribidiFunctions& f) {
    Library library(name);
    library.Find("fribidi_get_bidi_types", f.get_bidi_types);
    library.Find("fribidi_get_bracket_types", f.get_bracket_types);
    library.Find("fribidi_get_par_embedding_levels_ex", f.get_par_embedding_levels_ex);
    library.Find("fribidi_get_joining_types", f.get_joining_types);
    library.Find("fribidi_join_arabic", f.join_arabic);
    library.Find("fribidi_shape_arabic", f.shape_arabic);
    library.Find("fribidi_get_mirror_char", f.get_mirror_char);
    return library.error();
}

std::string OpenFontconfig(const std::string& name, FontconfigFunctions& f) {
    Library library(name);
    library.Find("FcInitLoadConfigAndFonts", f.InitLoadConfigAndFonts);
    library.Find("FcConfigDestroy", f.ConfigDestroy);
    library.Find("FcConfigSubstitute", f.ConfigSubstitute);
    library.Find("FcDefaultSubstitute", f.DefaultSubstitute);
    library.Find("FcFontMatch", f.FontMatch);
    library.Find("FcPatternCreate", f.PatternCreate);
    library.Find("FcPatternDestroy", f.PatternDestroy);
    library.Find("FcPatternAddString", f.PatternAddString);
    library.Find("FcPatternAddBool", f.PatternAddBool);
    library.Find("FcPatternAddLangSet", f.PatternAddLangSet);
    library.Find("FcPatternAddCharSet", f.PatternAddCharSet);
    library.Find("FcPatternGetString", f.PatternGetString);
    library.Find("FcPatternGetInteger", f.PatternGetInteger);
    library.Find("FcPatternGetCharSet", f.PatternGetCharSet);
    library.Find("FcLangSetCreate", f.LangSetCreate);
    library.Find("FcLangSetAdd", f.LangSetAdd);
    library.Find("FcLangSetDestroy", f.LangSetDestroy);
    library.Find("FcCharSetCreate", f.CharSetCreate);
    library.Find("FcCharSetAddChar", f.CharSetAddChar);
    library.Find("FcCharSetDestroy", f.CharSetDestroy);
    library.Find("FcCharSetFirstPage", f.CharSetFirstPage);
    library.Find("FcCharSetNextPage", f.CharSetNextPage);
    return library.error();
}

std::string OpenTtf(const std::string& name, TtfFunctions& f) {
    Library library(name);
    library.Find("TTF_Init", f.Init);
    library.Find("TTF_Quit", f.Quit);
    library.Find("TTF_OpenFontIndex", f.OpenFontIndex);
    library.Find("TTF_CloseFont", f.CloseFont);
    library.Find("TTF_SetFontDirection", f.SetFontDirection);
    library.Find("TTF_SetFontScriptName", f.SetFontScriptName);
    library.Find("TTF_FontAscent", f.FontAscent);
    library.Find("TTF_FontHeight", f.FontHeight);
    library.Find("TTF_FontLineSkip", f.FontLineSkip);
    library.Find("TTF_SizeUTF8", f.SizeUTF8);
    library.Find("TTF_RenderUTF8_Blended", f.RenderUTF8_Blended);
    return library.error();
}

// The process's one opening. Each library is opened once, by the worker or by the first thread
// that needs it, whichever comes first; a thread that needs one being opened waits for it.
struct ProcessLibraries {
    TextLibraries::Names names;
    TextFunctions functions;
    // One flag each, so a thread that needs FriBidi does not wait for the slower openings. Passing
    // through call_once also makes the table and error written by another thread visible to this
    // one.
    std::once_flag fribidiOnce, fontconfigOnce, ttfOnce;
    std::string fribidiError, fontconfigError, ttfError;

    std::once_flag reportOnce;
    // Set inside the reportOnce call and null until then; it stays null for good when any library
    // failed.
    const TextFunctions* usable = nullptr;

    std::mutex workerMutex;
    std::thread worker;

    ~ProcessLibraries() {
        // Destroying a joinable thread would terminate the program, and the worker writes into
        // this object's members.
        if (worker.joinable()) worker.join();
    }

    void OpenFribidiOnce() {
        std::call_once(fribidiOnce, [this] { fribidiError = OpenFribidi(names.fribidi, functions.fribidi); });
    }
    // FriBidi first: the translations need it as they are read, and it opens in a moment.
    void OpenEach() {
        OpenFribidiOnce();
        std::call_once(fontconfigOnce,
                       [this] { fontconfigError = OpenFontconfig(names.fontconfig, functions.fc); });
        std::call_once(ttfOnce, [this] { ttfError = OpenTtf(names.ttf, functions.ttf); });
    }
};

ProcessLibraries& Process() {
    static ProcessLibraries libraries;
    return libraries;
}

} // namespace

void TextLibraries::BeginOpening() {
    ProcessLibraries& process = Process();
    std::lock_guard lock(process.workerMutex);
    // The thread is joined only at destruction, so it stays joinable after its work is done and a
    // second worker is never started.
    if (process.worker.joinable()) return;
    try {
        // Capturing the reference is sound because the state is a static whose destructor joins
        // the worker.
        process.worker = std::thread([&process] { process.OpenEach(); });
        PlaceBesideThisThread(process.worker);
    } catch (const std::system_error&) {
        // No thread to spare: the first use opens them instead.
    }
}

const TextFunctions* TextLibraries::Functions() {
    ProcessLibraries& process = Process();
    // Opens whatever nobody has begun and waits for what is being opened, so the three errors are
    // final when they are read below.
    process.OpenEach();
    std::call_once(process.reportOnce, [&process] {
        bool found = true;
        for (const std::string* error : {&process.fribidiError, &process.fontconfigError, &process.ttfError})
            if (!error->empty()) {
                Log::Error(*error);
                found = false;
            }
        if (found) process.usable = &process.functions;
    });
    return process.usable;
}

// Leaves reportOnce alone, so a failure is not logged from whatever thread asks here.
const FribidiFunctions* TextLibraries::Fribidi() {
    ProcessLibraries& process = Process();
    process.OpenFribidiOnce();
    return process.fribidiError.empty() ? &process.functions.fribidi : nullptr;
}

TextLibraries::Opened TextLibraries::Open(const Names& names) {
    Opened opened;
    // The braced list is evaluated from left to right, so errors come in the order FriBidi,
    // fontconfig, SDL_ttf. One failure does not stop the others from being tried.
    for (const std::string& error : {OpenFribidi(names.fribidi, opened.functions.fribidi),
                                     OpenFontconfig(names.fontconfig, opened.functions.fc),
                                     OpenTtf(names.ttf, opened.functions.ttf)})
        if (!error.empty()) opened.errors.push_back(error);
    return opened;
}

} // namespace qv
