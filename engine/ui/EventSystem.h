#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEventHandler.h"

namespace qv {

class Canvas;
class GameObject;
class Graphic;

// One pointer's state in a frame: where it is and whether it is held down.
struct PointerState {
    int id = 0;
    Vec2 position{};
    bool down = false;
};

struct RaycastHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

// Routes pointers and navigation to the interface. Each Update it reads the mouse and the
// touches from Input (a touch frame ignores the mouse, which SDL also moves for fingers) and
// the navigation actions from the ActionMap, if one exists. Pointer events go to the nearest
// object, from the topmost hit up its parents, that has a UiEventHandler component.
// Pressing a selectable selects it; pressing nothing keeps the selection.
class EventSystem : public Component {
public:
    static constexpr int kMousePointer = -1;

    // The first active, enabled event system.
    static EventSystem* current();

    bool readInput = true;
    // Action names read for navigation; an unbound action is skipped.
    std::string upAction = "up", downAction = "down", leftAction = "left",
                rightAction = "right", submitAction = "submit";
    // Selected by the first move when nothing is selected.
    Ref<GameObject> firstSelected;

    GameObject* currentSelected() const { return selected_.get(); }
    void SetSelected(GameObject* object);

    // Moves the selection: the selected object may use the move itself (a slider), else its
    // selectable's neighbour in that direction is selected. With no selection it selects
    // `firstSelected` or the first interactable selectable.
    void Move(MoveDirection direction);
    // Sends submit to the selected object.
    void Submit();

    // The graphics under a screen point that take rays, topmost first: canvases by sorting
    // layer and order (higher first), then graphics later in the hierarchy first.
    std::vector<RaycastHit> RaycastAll(Vec2 screenPoint) const;

    // Feeds one pointer for this frame; pointers not fed keep their state.
    void ProcessPointer(const PointerState& pointer);
    // The object under a pointer that receives its events, if any.
    GameObject* hoveredBy(int pointerId) const;

    void Update() override;
    void OnDisable() override;

private:
    struct PointerTrack {
        Ref<GameObject> hovered;
        Ref<GameObject> pressed;
        Vec2 pressPosition{};
        Vec2 lastPosition{};
        bool down = false;
    };

    void ReadPointers();
    void ReadNavigation();
    void Release(int id, PointerTrack& track, PointerEventData& data, GameObject* target);
    static GameObject* HandlerObject(GameObject* hit);
    template <class Call>
    static void Send(GameObject* object, Call call);

    Ref<GameObject> selected_;
    std::map<int, PointerTrack> pointers_;
};

} // namespace qv
