#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayoutCache.h"

namespace qv {

enum class VerticalAlignment { Top, Middle, Bottom };

// A label: rich text (see RichTextParser) laid out in its rectangle, wrapped to the
// rectangle's width, at `fontSize` canvas units. The text is laid out again only when the
// text, a setting or the canvas's scale changes, or when Rebuild() is called.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    float fontSize = 24;
    TextAlignment alignment = TextAlignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
    bool wrap = true;
    bool richText = true;
    // Chooses the CJK face for Han characters; empty follows the system language.
    std::string language;

    // Lays the text out now, at the scale of its canvas, even if nothing changed.
    void Rebuild();
    // The laid-out lines, in pixels at the canvas's current scale.
    const TextLayout& layout() const { return cache_.layout(); }
    std::shared_ptr<const Image> image() const { return cache_.image(); }
    int rebuildCount() const { return cache_.rebuildCount(); }

    // Brings the layout up to date for `pixelsPerUnit` screen pixels per canvas unit.
    void Refresh(float pixelsPerUnit);
    void AddQuads(CanvasDrawList& list) override;

private:
    TextSettings Settings(float pixelsPerUnit) const;
    Rect PlaceImage(float pixelsPerUnit) const;

    std::string text_;
    TextLayoutCache cache_;
};

} // namespace qv
