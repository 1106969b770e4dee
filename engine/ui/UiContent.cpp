/*
 * Maps the fields of content data onto the interface components. RegisterComponents ties each
 * component's content name to a reader function, which the registry is given to fill a component
 * through a FieldReader. Readers for derived components first call the reader of what they share,
 * ReadGraphic or ReadSelectable, and then read their own fields. Public members are read in place,
 * while values behind a setter go through a local copy that starts from the current value.
 */
#include "engine/ui/UiContent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace qv {

namespace {

// These tables hold the spellings content uses for enum values. Renaming a string breaks content
// that uses it, and a new enum value needs an entry here before content can name it.
const EnumNames<CanvasRenderMode> kRenderModes{{"ScreenSpace", CanvasRenderMode::ScreenSpace},
                                               {"WorldSpace", CanvasRenderMode::WorldSpace}};
const EnumNames<TextAlignment> kAlignments{{"Left", TextAlignment::Left},
                                           {"Center", TextAlignment::Center},
                                           {"Right", TextAlignment::Right}};
const EnumNames<VerticalAlignment> kVerticalAlignments{{"Top", VerticalAlignment::Top},
                                                       {"Middle", VerticalAlignment::Middle},
                                                       {"Bottom", VerticalAlignment::Bottom}};
const EnumNames<SelectableTransition> kTransitions{{"None", SelectableTransition::None},
                                                   {"ColorTint", SelectableTransition::ColorTint},
                                                   {"SpriteSwap", SelectableTransition::SpriteSwap}};
const EnumNames<NavigationMode> kNavigation{{"None", NavigationMode::None},
                                            {"Automatic", NavigationMode::Automatic},
                                            {"Explicit", NavigationMode::Explicit}};

void ReadCanvas(Canvas& c, FieldReader& f) {
    f.ReadEnum("renderMode", c.renderMode, kRenderModes);
    f.Read("referenceHeight", c.referenceHeight);
    f.Read("worldSize", c.worldSize);
    f.Read("worldUnitsPerUnit", c.worldUnitsPerUnit);
    f.Read("sortingLayerName", c.sortingLayerName);
    f.Read("sortingOrder", c.sortingOrder);
}

void ReadRectTransform(RectTransform& c, FieldReader& f) {
    f.Read("anchorMin", c.anchorMin);
    f.Read("anchorMax", c.anchorMax);
    f.Read("pivot", c.pivot);
    f.Read("anchoredPosition", c.anchoredPosition);
    f.Read("sizeDelta", c.sizeDelta);
    // "rect": [x, y, width, height] pins the element to the parent's top-left corner.
    std::vector<float> rect;
    // Applied after the separate anchor and size fields, so whatever SetRect changes replaces what
    // they gave. Only a list of exactly four numbers counts: [10, 20, 200, 40] is passed on as x
    // 10, y 20, width 200, height 40, while a list of three leaves the fields above as they were
    // read.
    f.Read("rect", rect);
    if (rect.size() == 4) c.SetRect({rect[0], rect[1], rect[2], rect[3]});
}

// Shared by images and texts. The colour starts as the component's own, so if the read leaves the
// local untouched, the setter is handed the same colour back.
void ReadGraphic(Graphic& c, FieldReader& f) {
    Color color = c.color();
    f.Read("color", color);
    c.SetColor(color);
    f.Read("raycastTarget", c.raycastTarget);
}

void ReadImage(UiImage& c, FieldReader& f) {
    ReadGraphic(c, f);
    const Sprite* sprite = c.sprite();
    // Reads into a local pointer because the sprite is reached only through its getter and setter
    // here; starting from the current sprite keeps it when the read changes nothing.
    f.ReadAsset("sprite", sprite);
    c.SetSprite(sprite);
}

void ReadText(Text& c, FieldReader& f) {
    ReadGraphic(c, f);
    std::string text = c.text();
    f.Read("text", text);
    c.SetText(text);
    f.Read("fontSize", c.fontSize);
    f.ReadEnum("alignment", c.alignment, kAlignments);
    f.ReadEnum("verticalAlignment", c.verticalAlignment, kVerticalAlignments);
    f.Read("wrap", c.wrap);
    f.Read("richText", c.richText);
    f.Read("language", c.language);
}

// Shared by Selectable, Button and Slider, so a field added here becomes available to all three.
void ReadSelectable(Selectable& c, FieldReader& f) {
    bool interactable = c.interactable();
    f.Read("interactable", interactable);
    c.SetInteractable(interactable);
    f.ReadEnum("transition", c.transition, kTransitions);
    f.Read("normalColor", c.colors.normal);
    f.Read("highlightedColor", c.colors.highlighted);
    f.Read("pressedColor", c.colors.pressed);
    f.Read("selectedColor", c.colors.selected);
    f.Read("disabledColor", c.colors.disabled);
    f.ReadAsset("highlightedSprite", c.sprites.highlighted);
    f.ReadAsset("pressedSprite", c.sprites.pressed);
    f.ReadAsset("selectedSprite", c.sprites.selected);
    f.ReadAsset("disabledSprite", c.sprites.disabled);
    // References to other components of the content, unlike the sprites above, which are assets.
    f.ReadComponentRef("targetGraphic", c.targetGraphic);
    f.ReadEnum("navigation", c.navigation, kNavigation);
    f.ReadComponentRef("selectOnUp", c.selectOnUp);
    f.ReadComponentRef("selectOnDown", c.selectOnDown);
    f.ReadComponentRef("selectOnLeft", c.selectOnLeft);
    f.ReadComponentRef("selectOnRight", c.selectOnRight);
}

void ReadSlider(Slider& c, FieldReader& f) {
    ReadSelectable(c, f);
    f.Read("minValue", c.minValue);
    f.Read("maxValue", c.maxValue);
    f.Read("wholeNumbers", c.wholeNumbers);
    float value = c.value();
    f.Read("value", value);
    f.ReadComponentRef("fillRect", c.fillRect);
    f.ReadComponentRef("handleRect", c.handleRect);
    // The value is set last, once the range, wholeNumbers and both rects are in place, so the
    // setter works with the slider's final settings. With minValue 0, maxValue 10 and value 5, the
    // range is already 0 to 10 when 5 arrives.
    c.SetValueWithoutNotify(value);
}

void ReadEventSystem(EventSystem& c, FieldReader& f) {
    f.Read("readInput", c.readInput);
    // Refers to a whole object, not to one of its components as targetGraphic does.
    f.ReadObjectRef("firstSelected", c.firstSelected);
    f.Read("upAction", c.upAction);
    f.Read("downAction", c.downAction);
    f.Read("leftAction", c.leftAction);
    f.Read("rightAction", c.rightAction);
    f.Read("submitAction", c.submitAction);
}

} // namespace

void UiContent::RegisterComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>("Canvas", ReadCanvas);
    registry.Register<RectTransform>("RectTransform", ReadRectTransform);
    registry.Register<UiImage>("Image", ReadImage);
    registry.Register<Text>("Text", ReadText);
    registry.Register<Selectable>("Selectable", ReadSelectable);
    // A button has no content fields beyond the selectable ones; the lambda only gives the shared
    // reader a Button parameter.
    registry.Register<Button>("Button", [](Button& c, FieldReader& f) { ReadSelectable(c, f); });
    registry.Register<Slider>("Slider", ReadSlider);
    // Registered without a reader, so content can add the component but sets no fields on it
    // through this code.
    registry.Register<EventTrigger>("EventTrigger");
    registry.Register<EventSystem>("EventSystem", ReadEventSystem);
}

} // namespace qv
