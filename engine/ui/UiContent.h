#pragma once

namespace qv {

class ComponentRegistry;

// Makes the interface usable from content: registers Canvas, RectTransform, Image (UiImage),
// Text, Selectable, Button, Slider, EventTrigger and EventSystem with their fields
// (docs/text.md lists them). Sprites are named through the render module's sprite resolver.
class UiContent {
public:
    static void RegisterComponents(ComponentRegistry& registry);
};

} // namespace qv
