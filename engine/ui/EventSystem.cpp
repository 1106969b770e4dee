/*
 * Turns mouse, touch and navigation input into calls on UiEventHandler components. Update reads
 * both kinds of input. Pointers go through ProcessPointer, which casts a ray, finds the receiving
 * object and compares it with the pointer's stored track to choose between enter, exit, down,
 * drag, up and click. Navigation goes through Move and Submit, which act on the one selected
 * object that pointer presses also change. The tracks carry hover and press from frame to frame,
 * so a pointer must be fed again after its press before a drag, release or click can follow.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/ActionMap.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace qv {

EventSystem* EventSystem::current() {
    for (EventSystem* system : GameObject::FindObjectsOfType<EventSystem>())
        if (system->enabled()) return system;
    return nullptr;
}

template <class Call>
void EventSystem::Send(GameObject* object, Call call) {
    // Null is accepted so that callers can pass an empty selection, hover or press without testing
    // it first.
    if (!object) return;
    for (UiEventHandler* handler : object->GetComponents<UiEventHandler>()) call(*handler);
}

GameObject* EventSystem::HandlerObject(GameObject* hit) {
    // Starts at the hit object itself, so a label without a handler inside a button that has one
    // resolves to the button.
    for (GameObject* o = hit; o; o = o->parent())
        if (o->GetComponent<UiEventHandler>()) return o;
    return nullptr;
}

void EventSystem::SetSelected(GameObject* object) {
    GameObject* old = selected_.get();
    if (old == object) return;
    // The selection changes before either call goes out, so a handler that asks for
    // currentSelected() in OnDeselect already gets the new object.
    selected_ = object;
    Send(old, [](UiEventHandler& h) { h.OnDeselect(); });
    Send(object, [](UiEventHandler& h) { h.OnSelect(); });
}

void EventSystem::Move(MoveDirection direction) {
    GameObject* from = selected_.get();
    // An inactive selection counts as none: the move then only picks a starting object and its
    // direction is not used.
    if (!from || !from->activeInHierarchy()) {
        GameObject* first = firstSelected.get();
        if (!first || !first->activeInHierarchy()) {
            first = nullptr;
            for (Selectable* s : GameObject::FindObjectsOfType<Selectable>())
                if (s->IsInteractable()) {
                    first = &s->gameObject();
                    break;
                }
        }
        SetSelected(first);
        return;
    }
    bool used = false;
    // OnMove stands left of the || so that it runs for every handler on the object; the other way
    // round, the first handler to use the move would keep the later ones from seeing it.
    Send(from, [&](UiEventHandler& h) { used = h.OnMove(direction) || used; });
    if (used) return;
    if (auto* selectable = from->GetComponent<Selectable>())
        if (Selectable* next = selectable->FindSelectable(direction)) SetSelected(&next->gameObject());
}

void EventSystem::Submit() {
    Send(selected_.get(), [](UiEventHandler& h) { h.OnSubmit(); });
}

std::vector<RaycastHit> EventSystem::RaycastAll(Vec2 screenPoint) const {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : GameObject::FindObjectsOfType<Canvas>())
        if (canvas->enabled()) canvases.push_back(canvas);
    SortingLayers defaults;
    RenderSystem* render = Engine::Current().FindSystem<RenderSystem>();
    const SortingLayers& layers = render ? render->sortingLayers() : defaults;
    // Among equals a canvas later in the scene is drawn later, so it is on top: reverse the
    // scene order first and keep it through a stable sort.
    std::reverse(canvases.begin(), canvases.end());
    // Both comparisons put the larger value first. With canvases A, B, C in scene order and orders
    // 0, 0, 5 in one layer, the reversal gives C, B, A and the sort keeps that: C by its order,
    // then B over A by scene position.
    std::stable_sort(canvases.begin(), canvases.end(), [&](Canvas* a, Canvas* b) {
        int la = layers.IndexOf(a->sortingLayerName), lb = layers.IndexOf(b->sortingLayerName);
        if (la != lb) return la > lb;
        return a->sortingOrder > b->sortingOrder;
    });
    std::vector<RaycastHit> hits;
    Vec2 screen = CurrentScreenSize();
    for (Canvas* canvas : canvases) {
        // The point is converted again for each canvas, because hit tests work in that canvas's
        // own coordinates.
        Vec2 point = canvas->ScreenToCanvas(screenPoint, screen);
        std::vector<Graphic*> graphics = canvas->GraphicsInDrawOrder();
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
            if ((*it)->raycastTarget && (*it)->HitTest(point)) hits.push_back({*it, canvas});
    }
    return hits;
}

GameObject* EventSystem::hoveredBy(int pointerId) const {
    // Uses find rather than the index operator, which would create a track for a pointer that was
    // never fed.
    auto found = pointers_.find(pointerId);
    return found == pointers_.end() ? nullptr : found->second.hovered.get();
}

void EventSystem::ProcessPointer(const PointerState& pointer) {
    PointerTrack& track = pointers_[pointer.id];
    std::vector<RaycastHit> hits = RaycastAll(pointer.position);
    // Only the topmost hit counts. If neither it nor its parents have a handler, the target is
    // null, and graphics underneath are not tried.
    GameObject* target = hits.empty() ? nullptr : HandlerObject(&hits.front().graphic->gameObject());

    // Filled from the track before this frame's press is recorded, so exit and enter calls carry
    // the press that was already under way, if there was one.
    PointerEventData data{pointer.id, pointer.position, track.pressPosition, track.pressed.get()};
    if (target != track.hovered.get()) {
        Send(track.hovered.get(), [&](UiEventHandler& h) { h.OnPointerExit(data); });
        track.hovered = target;
        Send(target, [&](UiEventHandler& h) { h.OnPointerEnter(data); });
    }
    // Down now but not in the track means the press starts in this frame. Holding for three frames
    // gives one OnPointerDown, then drags for the frames in which the position changed.
    if (pointer.down && !track.down) {
        track.down = true;
        track.pressed = target;
        track.pressPosition = pointer.position;
        // The event data was built before the press, so it is brought up to date along with the
        // track.
        data.pressPosition = pointer.position;
        data.pressed = target;
        Send(target, [&](UiEventHandler& h) { h.OnPointerDown(data); });
        if (target)
            if (auto* selectable = target->GetComponent<Selectable>())
                if (selectable->IsInteractable()) SetSelected(target);
    } else if (pointer.down && track.pressed && pointer.position != track.lastPosition) {
        // Drags go to the object that was pressed, not the one under the pointer, so a slider
        // keeps following after the pointer leaves it.
        Send(track.pressed.get(), [&](UiEventHandler& h) { h.OnDrag(data); });
    } else if (!pointer.down && track.down) {
        Release(pointer.id, track, data, target);
    }
    // Stored last, because the drag test above needs the position of the previous call.
    track.lastPosition = pointer.position;
}

void EventSystem::Release(int, PointerTrack& track, PointerEventData& data, GameObject* target) {
    track.down = false;
    GameObject* pressed = track.pressed.get();
    // The track forgets the press before the handlers run; they still find the pressed object in
    // the event data, which was filled earlier.
    track.pressed.reset();
    Send(pressed, [&](UiEventHandler& h) { h.OnPointerUp(data); });
    // A click needs press and release on the same object. Pressing one button and releasing over
    // another gives the first an OnPointerUp and neither a click.
    if (pressed && pressed == target)
        Send(pressed, [&](UiEventHandler& h) { h.OnPointerClick(data); });
}

void EventSystem::Update() {
    // With reading switched off, ProcessPointer, Move and Submit still work when called directly.
    if (!readInput) return;
    ReadPointers();
    ReadNavigation();
}

void EventSystem::ReadPointers() {
    Input* input = Engine::Current().FindSystem<Input>();
    if (!input) return;
    if (input->touchCount() == 0) {
        Vec2 at = input->mousePosition();
        bool held = input->GetMouseButton(SDL_BUTTON_LEFT);
        // A press and a release in one frame still make a click.
        if (input->GetMouseButtonDown(SDL_BUTTON_LEFT) && !held) {
            ProcessPointer({kMousePointer, at, true});
            ProcessPointer({kMousePointer, at, false});
        } else {
            ProcessPointer({kMousePointer, at, held || input->GetMouseButtonDown(SDL_BUTTON_LEFT)});
        }
        return;
    }
    for (const Touch& touch : input->touches()) {
        int id = static_cast<int>(touch.fingerId);
        bool lifted = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        // The release runs while the track still exists, since it needs the pressed object; the
        // exit call and the erase follow. Erasing also lets a later finger with the same id start
        // from a fresh track.
        ProcessPointer({id, touch.position, !lifted});
        if (lifted) {
            // A lifted finger points at nothing any more.
            PointerTrack& track = pointers_[id];
            PointerEventData data{id, touch.position, track.pressPosition, nullptr};
            Send(track.hovered.get(), [&](UiEventHandler& h) { h.OnPointerExit(data); });
            pointers_.erase(id);
        }
    }
}

void EventSystem::ReadNavigation() {
    ActionMap* actions = Engine::Current().FindSystem<ActionMap>();
    if (!actions) return;
    auto pressed = [&](const std::string& name) {
        // The bound test comes first, so an unbound name is not queried.
        return actions->IsBound(name) && actions->GetActionRepeating(name);
    };
    if (pressed(upAction)) Move(MoveDirection::Up);
    if (pressed(downAction)) Move(MoveDirection::Down);
    if (pressed(leftAction)) Move(MoveDirection::Left);
    if (pressed(rightAction)) Move(MoveDirection::Right);
    // Read after the moves, so a submit in the same frame as a move reaches the newly selected
    // object.
    if (actions->IsBound(submitAction) && actions->GetActionDown(submitAction)) Submit();
}

void EventSystem::OnDisable() {
    for (auto& [id, track] : pointers_) {
        // No new position is at hand here, so the last one fed stands in for it.
        PointerEventData data{id, track.lastPosition, track.pressPosition, nullptr};
        Send(track.hovered.get(), [&](UiEventHandler& h) { h.OnPointerExit(data); });
    }
    pointers_.clear();
}

} // namespace qv
