#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Vector.h"
#include "engine/input/ButtonStateSet.h"
#include "engine/input/Touch.h"

namespace qv {

// Keys, mouse and touches as the game sees them in one frame.
//
// Events reach it through HandleSdlEvent (the window runner calls it for every SDL event it
// pumps) or through the Inject* calls (tests, tools). Either way they are queued, and the
// queue is applied at the start of the next frame, in FramePhase::Input; queries then answer
// for that whole frame.
//
// Conventions:
// - Keys are SDL keycodes (SDLK_a, SDLK_ESCAPE, ...): they follow the keyboard layout, so a
//   binding to SDLK_z is the key labelled Z. Key repeats from the OS are ignored.
// - Mouse buttons are SDL's numbers: SDL_BUTTON_LEFT (1), SDL_BUTTON_MIDDLE (2),
//   SDL_BUTTON_RIGHT (3). Mouse events that SDL synthesises from touches are kept, so a tap
//   also reads as a left click.
// - Positions are screen pixels with the origin at the top-left corner and y pointing down,
//   as SDL reports them. SDL finger positions (0 to 1) are scaled by the Screen size.
// - A press and a release that arrive in the same frame both show: GetKeyDown and GetKeyUp
//   are true in that frame and GetKey is false. A finger that touches and lifts within one
//   frame shows as Began in that frame and Ended in the next, so no tap is lost.
// - Losing window focus releases every key and button and cancels every touch.
// - Controller hot-plug and button-down events are handed on to the ControllerService, if
//   there is one.
class Input : public EngineSystem {
public:
    // The current engine's input system.
    static Input& Current();

    void HandleSdlEvent(const SDL_Event& event);
    void OnFrame(FramePhase phase, const TimeState& time) override;

    bool GetKey(SDL_Keycode key) const { return keys_.held(key); }
    bool GetKeyDown(SDL_Keycode key) const { return keys_.down(key); }
    bool GetKeyUp(SDL_Keycode key) const { return keys_.up(key); }
    bool anyKey() const { return keys_.anyHeld(); }
    bool anyKeyDown() const { return keys_.anyDown() || mouseButtons_.anyDown(); }
    // Every key that went down this frame (a key being chosen for a binding).
    std::vector<SDL_Keycode> keysDown() const {
        std::vector<SDL_Keycode> keys;
        for (int64_t code : keys_.downCodes()) keys.push_back(static_cast<SDL_Keycode>(code));
        return keys;
    }

    bool GetMouseButton(int button) const { return mouseButtons_.held(button); }
    bool GetMouseButtonDown(int button) const { return mouseButtons_.down(button); }
    bool GetMouseButtonUp(int button) const { return mouseButtons_.up(button); }
    Vec2 mousePosition() const { return mousePosition_; }
    // Wheel movement this frame: y > 0 is away from the user.
    Vec2 mouseScrollDelta() const { return scrollDelta_; }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    // The touches of this frame, in the order the fingers went down.
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    // Text typed this frame (UTF-8), when the window has text input on.
    const std::string& inputString() const { return inputString_; }

    // Test and tool injection: queued like SDL events, applied at the next frame.
    void InjectKeyDown(SDL_Keycode key);
    void InjectKeyUp(SDL_Keycode key);
    void InjectMouseMove(float x, float y);
    void InjectMouseButtonDown(int button = SDL_BUTTON_LEFT);
    void InjectMouseButtonUp(int button = SDL_BUTTON_LEFT);
    void InjectMouseWheel(float dx, float dy);
    // Began puts a finger down, Moved moves it, Ended and Canceled lift it. Stationary is
    // what an unmoved finger becomes by itself, so injecting it does nothing.
    void InjectTouch(int64_t fingerId, TouchPhase phase, Vec2 position, float pressure = 1);
    void InjectText(std::string_view text);
    void InjectFocusLost();

private:
    struct QueuedEvent {
        enum class Kind { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Wheel, Touch, Text, FocusLost };
        explicit QueuedEvent(Kind k, int64_t c = 0, Vec2 p = {}) : kind(k), code(c), position(p) {}
        Kind kind;
        int64_t code = 0; // key, mouse button or finger id
        Vec2 position{};
        float pressure = 1;
        TouchPhase phase = TouchPhase::Began;
        std::string text;
    };

    void BeginFrame();
    // False when the event must wait for the next frame.
    bool Apply(const QueuedEvent& event);
    bool ApplyTouch(const QueuedEvent& event);
    void CancelAll();
    Touch* FindTouch(int64_t fingerId);
    static Vec2 FingerToPixels(float x, float y);

    std::vector<QueuedEvent> queue_;
    ButtonStateSet keys_;
    ButtonStateSet mouseButtons_;
    Vec2 mousePosition_{};
    Vec2 scrollDelta_{};
    std::vector<Touch> touches_;
    std::string inputString_;
};

} // namespace qv
