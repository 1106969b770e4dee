/*
 * Tracks whether an element is interactable, hovered, pressed and selected, and shows the result
 * on a graphic. Event handlers change one flag each and then call ApplyState, which reduces the
 * flags to a single state and tints the graphic or swaps its sprite. Moving between elements is
 * separate: FindSelectable follows the neighbours set by hand or scores the live candidates by
 * their screen position, and only returns the result without selecting it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace qv {

namespace {

Vec2 DirectionVector(MoveDirection direction) {
    switch (direction) {
    case MoveDirection::Left: return {-1, 0};
    case MoveDirection::Right: return {1, 0};
    case MoveDirection::Up: return {0, -1}; // screen y points down
    case MoveDirection::Down: return {0, 1};
    }
    return {};
}

} // namespace

Color SelectableColors::For(SelectionState state) const {
    switch (state) {
    case SelectionState::Normal: return normal;
    case SelectionState::Highlighted: return highlighted;
    case SelectionState::Pressed: return pressed;
    case SelectionState::Selected: return selected;
    case SelectionState::Disabled: return disabled;
    }
    return normal;
}

void Selectable::Awake() {
    // A graphic set beforehand is kept; otherwise the one on this object is remembered.
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
    ApplyState();
}

void Selectable::OnDisable() {
    // Drops the pointer flags, so that an element disabled under the pointer does not come back
    // looking hovered or pressed. `selected_` is kept, and the repaint waits for OnEnable.
    hovered_ = pressed_ = false;
}

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // A press under way ends here, so turning the element on again does not show it as pressed.
    if (!interactable) pressed_ = false;
    ApplyState();
}

bool Selectable::IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

// The order of the tests is the priority: an element both selected and hovered shows as Selected.
// Only the `interactable_` flag leads to Disabled here, while IsInteractable also asks for the
// component to be active and enabled.
SelectionState Selectable::state() const {
    if (!interactable_) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::target() const {
    if (targetGraphic) return targetGraphic.get();
    // The attachment test comes first because the lookup needs a game object.
    return isAttached() ? gameObject().GetComponent<Graphic>() : nullptr;
}

void Selectable::ApplyState() {
    Graphic* graphic = target();
    if (!graphic) return;
    SelectionState current = state();
    if (transition == SelectableTransition::ColorTint) {
        graphic->SetColor(colors.For(current));
        return;
    }
    if (transition != SelectableTransition::SpriteSwap) return;
    auto* image = dynamic_cast<UiImage*>(graphic);
    if (!image) return;
    // The image's own sprite is read once, before the first swap overwrites it; read later, it
    // could be a pressed or highlighted sprite. From then on the Normal state puts this one back.
    if (!normalSpriteKnown_) {
        normalSprite_ = image->sprite();
        normalSpriteKnown_ = true;
    }
    const Sprite* shown = nullptr;
    switch (current) {
    case SelectionState::Normal: break;
    case SelectionState::Highlighted: shown = sprites.highlighted; break;
    case SelectionState::Pressed: shown = sprites.pressed; break;
    case SelectionState::Selected: shown = sprites.selected; break;
    case SelectionState::Disabled: shown = sprites.disabled; break;
    }
    image->SetSprite(shown ? shown : normalSprite_);
}

Vec2 Selectable::ScreenCenter() const {
    Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    if (!canvas) return {};
    return canvas->CanvasToScreen(CanvasRectOf(gameObject()), CurrentScreenSize()).center();
}

Selectable* Selectable::FindSelectable(MoveDirection direction, const GameObject* within) const {
    switch (navigation) {
    case NavigationMode::None: return nullptr;
    case NavigationMode::Explicit: {
        const Ref<Selectable>* neighbour = direction == MoveDirection::Up     ? &selectOnUp
                                           : direction == MoveDirection::Down ? &selectOnDown
                                           : direction == MoveDirection::Left ? &selectOnLeft
                                                                              : &selectOnRight;
        Selectable* found = neighbour->get();
        // A neighbour that cannot be used ends the move; the search does not go on to the one
        // beyond it, and `within` is not looked at.
        return found && found->IsInteractable() ? found : nullptr;
    }
    case NavigationMode::Automatic: return FindAutomatic(direction, within);
    }
    return nullptr;
}

namespace {
// The root counts as being under itself.
bool IsUnder(const GameObject& object, const GameObject* root) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o == root) return true;
    return false;
}
} // namespace

// The best candidate lies well in the direction and close: the score grows with how straight
// ahead it is and falls with the square of its distance.
Selectable* Selectable::FindAutomatic(MoveDirection direction, const GameObject* within) const {
    Vec2 from = ScreenCenter();
    Vec2 dir = DirectionVector(direction);
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* candidate : GameObject::FindObjectsOfType<Selectable>()) {
        if (candidate == this || !candidate->IsInteractable()) continue;
        if (candidate->navigation == NavigationMode::None) continue;
        if (within && !IsUnder(candidate->gameObject(), within)) continue;
        Vec2 offset = candidate->ScreenCenter() - from;
        float ahead = offset.x * dir.x + offset.y * dir.y;
        // Drops whatever lies behind or exactly sideways, and also candidates at the same centre,
        // which would divide by zero below.
        if (ahead <= 0) continue;
        // This equals the cosine of the angle off the direction divided by the distance. Moving
        // right, an offset of (100, 0) scores 100 / 10000 = 0.01, while (100, 100) and (200, 0)
        // both score 0.005. On a tie the candidate met first stays.
        float score = ahead / (offset.x * offset.x + offset.y * offset.y);
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

void Selectable::Select() {
    // `selected_` is not touched here; it changes only in OnSelect and OnDeselect.
    if (EventSystem* events = EventSystem::current()) events->SetSelected(&gameObject());
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    hovered_ = true;
    ApplyState();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    hovered_ = false;
    ApplyState();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyState();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // Unlike the press, the release is taken even when the element is not interactable, so the
    // flag cannot stick.
    pressed_ = false;
    ApplyState();
}

void Selectable::OnSelect() {
    selected_ = true;
    ApplyState();
}

void Selectable::OnDeselect() {
    selected_ = false;
    ApplyState();
}

} // namespace qv
