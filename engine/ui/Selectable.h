#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEventHandler.h"

namespace qv {

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// How a selectable shows its state on its target graphic.
enum class SelectableTransition { None, ColorTint, SpriteSwap };

struct SelectableColors {
    Color normal = Color::white();
    Color highlighted = Color(0.96f, 0.96f, 0.96f);
    Color pressed = Color(0.78f, 0.78f, 0.78f);
    Color selected = Color(0.96f, 0.96f, 0.96f);
    Color disabled = Color(0.78f, 0.78f, 0.78f, 0.5f);
    Color For(SelectionState state) const;
};

// Sprites for the sprite swap; a missing one shows the normal sprite.
struct SelectableSprites {
    const Sprite* highlighted = nullptr;
    const Sprite* pressed = nullptr;
    const Sprite* selected = nullptr;
    const Sprite* disabled = nullptr;
};

enum class NavigationMode {
    None,      // never reached by moving
    Automatic, // the nearest selectable in the direction
    Explicit,  // only the neighbours set below
};

// An interface element that can be pointed at, pressed and selected, and reached from its
// neighbours by moving up, down, left or right.
class Selectable : public Component, public UiEventHandler {
public:
    SelectableTransition transition = SelectableTransition::ColorTint;
    SelectableColors colors;
    SelectableSprites sprites;
    // Shows the state; the first graphic on this object when none is set.
    Ref<Graphic> targetGraphic;

    NavigationMode navigation = NavigationMode::Automatic;
    Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Interactable, enabled and active.
    bool IsInteractable() const;

    SelectionState state() const;
    // The neighbour a move in `direction` leads to, or none. With `within`, automatic
    // navigation looks only at selectables inside that object (a window that is open).
    Selectable* FindSelectable(MoveDirection direction, const GameObject* within = nullptr) const;
    // Makes this the event system's current selection.
    void Select();
    // Centre of the element on screen, in pixels.
    Vec2 ScreenCenter() const;

    void Awake() override;
    void OnEnable() override { ApplyState(); }
    void OnDisable() override;

    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void ApplyState();

private:
    Selectable* FindAutomatic(MoveDirection direction, const GameObject* within) const;
    Graphic* target() const;

    bool interactable_ = true;
    bool hovered_ = false;
    bool pressed_ = false;
    bool selected_ = false;
    const Sprite* normalSprite_ = nullptr;
    bool normalSpriteKnown_ = false;
};

} // namespace qv
