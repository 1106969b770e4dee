/*
 * Keeps fontconfig's answers in a text file between runs and decides whether they still hold. The
 * constructor takes the file only if the environment recorded in it equals the present one and
 * every record parses. Find checks the font file behind an answer once more, and Store adds an
 * answer and rewrites the whole file. CharCoverage holds an answer's characters as sorted ranges
 * and converts them to and from the text form. The reading order in the constructor and the output
 * of Write must change together.
 */
#include "engine/ui/FontLookupCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/ui/CacheFile.h"

namespace qv {
namespace {

// A file whose first line differs is ignored, so a change of format needs a change here.
constexpr const char* kHeader = "font lookups 1";

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    // Unset and empty variables are treated alike.
    return value ? value : "";
}

// A base folder of the XDG layout: the variable when set, else the folder under home.
std::string XdgFolder(const char* variable, const std::string& home, const char* fallback) {
    std::string value = Variable(variable);
    if (!value.empty()) return value;
    return home.empty() ? std::string() : home + "/" + fallback;
}

bool ReadLine(std::istream& in, std::string& line) { return static_cast<bool>(std::getline(in, line)); }

// "name rest" into its two parts; false when the line does not start with `name `.
bool Field(const std::string& line, const char* name, std::string& value) {
    // The space is part of the prefix, so "index 3" yields "3", and "family " with nothing after
    // it is valid and yields an empty value.
    const std::string prefix = std::string(name) + " ";
    if (line.rfind(prefix, 0) != 0) return false;
    value = line.substr(prefix.size());
    return true;
}

} // namespace

// The ranges must be sorted and must not overlap; nothing here checks it, but Has relies on it.
CharCoverage::CharCoverage(std::vector<std::pair<char32_t, char32_t>> ranges) : ranges_(std::move(ranges)) {}

bool CharCoverage::Has(char32_t codepoint) const {
    // Finds the first range that starts after the character, so only the one before it can contain
    // the character. With 20-7e and a0-ff, 0x80 lands on a0-ff, and the range before ends at 7e,
    // so the answer is no.
    auto after = std::upper_bound(ranges_.begin(), ranges_.end(), codepoint,
                                  [](char32_t c, const std::pair<char32_t, char32_t>& r) { return c < r.first; });
    return after != ranges_.begin() && codepoint <= std::prev(after)->second;
}

std::string CharCoverage::Text() const {
    std::string text;
    char part[32];
    for (const auto& [first, last] : ranges_) {
        // Single characters are written without a dash: 0x20 to 0x7e followed by 0xa0 alone
        // becomes "20-7e a0".
        if (first == last) std::snprintf(part, sizeof part, "%s%x", text.empty() ? "" : " ", unsigned(first));
        else std::snprintf(part, sizeof part, "%s%x-%x", text.empty() ? "" : " ", unsigned(first), unsigned(last));
        text += part;
    }
    return text;
}

bool CharCoverage::Parse(const std::string& text, CharCoverage& out) {
    std::vector<std::pair<char32_t, char32_t>> ranges;
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        const size_t dash = item.find('-');
        const std::string firstText = item.substr(0, dash);
        const std::string lastText = dash == std::string::npos ? firstText : item.substr(dash + 1);
        char* end = nullptr;
        const unsigned long first = std::strtoul(firstText.c_str(), &end, 16);
        // A character left over after the hexadecimal number rejects the whole text; out is
        // assigned only at the end, so a failure leaves it as it was.
        if (firstText.empty() || *end) return false;
        const unsigned long last = std::strtoul(lastText.c_str(), &end, 16);
        if (lastText.empty() || *end || last < first || last > 0x10ffff) return false;
        // Ranges must ascend with a gap between them, as CoverageOf builds them: "20-7e 7f" is
        // refused because 7f directly follows 7e.
        if (!ranges.empty() && first <= ranges.back().second + 1) return false;
        ranges.emplace_back(static_cast<char32_t>(first), static_cast<char32_t>(last));
    }
    out = CharCoverage(std::move(ranges));
    return true;
}

std::string FontLookupCache::Environment() {
    const std::string home = Variable("HOME");
    const std::string config = XdgFolder("XDG_CONFIG_HOME", home, ".config");
    const std::string cache = XdgFolder("XDG_CACHE_HOME", home, ".cache");
    const std::string data = XdgFolder("XDG_DATA_HOME", home, ".local/share");
    // The result is compared as a whole, so one changed variable or stamp drops all stored
    // answers. Each line ends in a newline because the constructor rebuilds the recorded text in
    // that form.
    std::string text;
    for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME", "XDG_CONFIG_HOME",
                             "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        text += std::string("var ") + name + "=" + Variable(name) + "\n";
    std::vector<std::string> paths = {"/etc/fonts/fonts.conf", "/etc/fonts/conf.d", "/var/cache/fontconfig",
                                      "/usr/share/fonts", "/usr/local/share/fonts"};
    if (const std::string file = Variable("FONTCONFIG_FILE"); !file.empty()) paths.push_back(file);
    // An empty base means that neither the variable nor HOME is set; adding to it would give paths
    // under the root folder.
    if (!config.empty()) {
        paths.push_back(config + "/fontconfig");
        paths.push_back(config + "/fontconfig/fonts.conf");
        paths.push_back(config + "/fontconfig/conf.d");
    }
    if (!cache.empty()) paths.push_back(cache + "/fontconfig");
    if (!data.empty()) paths.push_back(data + "/fonts");
    if (!home.empty())
        for (const char* old : {"/.fonts.conf", "/.fonts.conf.d", "/.fontconfig", "/.fonts"}) paths.push_back(home + old);
    for (const std::string& path : paths) text += "stamp " + path + " " + FileStamp(path) + "\n";
    return text;
}

FontLookupCache::FontLookupCache(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    // Taken before the file is opened, since Write needs it even when there is no usable file yet.
    environment_ = Environment();
    std::ifstream in(path_);
    std::string line;
    if (!in || !ReadLine(in, line) || line != kHeader) return;
    std::string environment;
    while (ReadLine(in, line) && line != "end") environment += line + "\n";
    // Answers given under another configuration, other caches or other fonts are not taken.
    if (environment != environment_) return;
    // Records are collected aside and taken over only after the last one has parsed, so a damaged
    // file leaves the cache empty instead of half filled.
    std::map<std::string, Entry> read;
    while (ReadLine(in, line)) {
        std::string query, index, chars;
        Entry entry;
        if (!Field(line, "query", query)) return;
        if (!ReadLine(in, line) || !Field(line, "file", entry.answer.file)) return;
        if (!ReadLine(in, line) || !Field(line, "index", index)) return;
        if (!ReadLine(in, line) || !Field(line, "family", entry.answer.family)) return;
        if (!ReadLine(in, line) || !Field(line, "stamp", entry.fileStamp)) return;
        if (!ReadLine(in, line) || !Field(line, "chars", chars)) return;
        if (!ReadLine(in, line) || line != "end") return;
        char* end = nullptr;
        const long number = std::strtol(index.c_str(), &end, 10);
        // Rejects an empty value, trailing characters and numbers outside 0 to 65535 before the
        // conversion to int.
        if (index.empty() || *end || number < 0 || number > 65535) return;
        entry.answer.index = static_cast<int>(number);
        if (!CharCoverage::Parse(chars, entry.answer.coverage)) return;
        read[query] = std::move(entry);
    }
    entries_ = std::move(read);
}

bool FontLookupCache::Find(const std::string& query, Answer& out) const {
    auto found = entries_.find(query);
    if (found == entries_.end()) return false;
    const Entry& entry = found->second;
    // The environment covers folders, not each font file, so the file's own stamp is compared
    // here. A stale entry counts as a miss and is replaced when the new answer is stored.
    if (!IsRegularFile(entry.answer.file) || FileStamp(entry.answer.file) != entry.fileStamp) return false;
    out = entry.answer;
    return true;
}

void FontLookupCache::Store(const std::string& query, const Answer& answer) {
    if (path_.empty()) return;
    // The format is line based, so a newline within a value would break its record and make the
    // next start reject the whole file.
    for (const std::string* text : {&query, &answer.file, &answer.family})
        if (text->find('\n') != std::string::npos) return;
    // The stamp is taken now, for Find to compare with in this run and later ones.
    entries_[query] = Entry{answer, FileStamp(answer.file)};
    Write();
}

void FontLookupCache::Write() const {
    namespace fs = std::filesystem;
    // The error code overload keeps a file system failure from throwing; the folder then counts as
    // absent and nothing is written.
    std::error_code error;
    // A cache does not make the data folder: the game makes it when it first keeps progress.
    if (!fs::is_directory(fs::path(path_).parent_path(), error)) return;
    // The first "end" closes the environment block, and later ones close one record each.
    std::string text = std::string(kHeader) + "\n" + environment_ + "end\n";
    for (const auto& [query, entry] : entries_) {
        const Answer& a = entry.answer;
        text += "query " + query + "\nfile " + a.file + "\nindex " + std::to_string(a.index) + "\nfamily " + a.family +
                "\nstamp " + entry.fileStamp + "\nchars " + a.coverage.Text() + "\nend\n";
    }
    ReplaceCacheFile(path_, text);
}

} // namespace qv
