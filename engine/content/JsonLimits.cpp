#include "engine/content/JsonLimits.h"

#include <fstream>

namespace qv {

namespace {

// Walks the text once, keeping only the current depth: strings (with their escapes) and,
// when allowed, comments are skipped, so brackets inside them are not counted.
class NestingScanner {
public:
    NestingScanner(std::string_view text, bool comments) : text_(text), comments_(comments) {}

    // The byte at which the nesting first goes deeper than `maxDepth`, or npos.
    size_t FirstTooDeep(int maxDepth) {
        int depth = 0;
        for (at_ = 0; at_ < text_.size(); ++at_) {
            char c = text_[at_];
            if (c == '"') SkipString();
            else if (c == '/' && comments_) SkipComment();
            else if (c == '[' || c == '{') {
                if (++depth > maxDepth) return at_;
            } else if (c == ']' || c == '}') {
                if (depth > 0) --depth;
            }
        }
        return std::string_view::npos;
    }

private:
    void SkipString() {
        for (++at_; at_ < text_.size() && text_[at_] != '"'; ++at_)
            if (text_[at_] == '\\') ++at_;
    }

    void SkipComment() {
        if (at_ + 1 >= text_.size()) return;
        char kind = text_[at_ + 1];
        if (kind == '/') {
            size_t end = text_.find('\n', at_);
            at_ = end == std::string_view::npos ? text_.size() : end;
        } else if (kind == '*') {
            size_t end = text_.find("*/", at_ + 2);
            at_ = end == std::string_view::npos ? text_.size() : end + 1;
        }
    }

    std::string_view text_;
    bool comments_;
    size_t at_ = 0;
};

} // namespace

std::string JsonLimits::TooLarge() const {
    return "is larger than the " + std::to_string(maxBytes) + " bytes allowed";
}

bool JsonLimits::ReadFile(const std::filesystem::path& path, std::string& text,
                          std::string& error) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "can't be read";
        return false;
    }
    std::error_code code;
    auto size = std::filesystem::file_size(path, code);
    if (!code && size > maxBytes) {
        error = TooLarge();
        return false;
    }
    // Read in chunks, never past the limit: the file may be no regular file or may grow.
    text.clear();
    char chunk[16384];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        size_t got = static_cast<size_t>(in.gcount());
        if (got > maxBytes - text.size()) {
            text.clear();
            error = TooLarge();
            return false;
        }
        text.append(chunk, got);
    }
    if (in.bad()) {
        error = "can't be read";
        return false;
    }
    return true;
}

bool JsonLimits::Check(std::string_view text, std::string& error) const {
    if (text.size() > maxBytes) {
        error = TooLarge();
        return false;
    }
    size_t at = NestingScanner(text, comments).FirstTooDeep(maxDepth);
    if (at == std::string_view::npos) return true;
    error = "is nested deeper than " + std::to_string(maxDepth) + " arrays and objects (at byte " +
            std::to_string(at) + ")";
    return false;
}

} // namespace qv
