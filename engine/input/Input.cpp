/*
 * Queues input events and, once per frame, turns them into the key, mouse, touch and text state
 * that queries read. OnFrame first clears what lasted only for the previous frame, then applies
 * the queue in order until an event asks to wait. Only ApplyTouch asks for that, to keep a
 * finger's down and lift in separate frames. Controller events bypass the queue and go straight to
 * the ControllerService.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/ControllerService.h"

namespace qv {

Input& Input::Current() { return Engine::Current().System<Input>(); }

void Input::HandleSdlEvent(const SDL_Event& event) {
    using Kind = QueuedEvent::Kind;
    switch (event.type) {
    case SDL_KEYDOWN:
        if (!event.key.repeat) queue_.emplace_back(Kind::KeyDown, event.key.keysym.sym);
        break;
    case SDL_KEYUP:
        queue_.emplace_back(Kind::KeyUp, event.key.keysym.sym);
        break;
    case SDL_MOUSEMOTION:
        InjectMouseMove(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Queued ahead of the button so that the click is applied with the pointer already at its
        // position.
        InjectMouseMove(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        queue_.emplace_back(event.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp,
                          event.button.button);
        break;
    case SDL_MOUSEWHEEL: {
        // SDL reports opposite signs under flipped (natural) scrolling; multiplying by -1 restores
        // the usual direction.
        float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        InjectMouseWheel(event.wheel.preciseX * flip, event.wheel.preciseY * flip);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        TouchPhase phase = event.type == SDL_FINGERDOWN   ? TouchPhase::Began
                           : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
        InjectTouch(event.tfinger.fingerId, phase, FingerToPixels(event.tfinger.x, event.tfinger.y),
                    event.tfinger.pressure);
        break;
    }
    case SDL_TEXTINPUT:
        InjectText(event.text.text);
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
        // Handed over at once rather than queued, so a press is latched before the service's next
        // sample; without an engine or service the event is dropped.
        if (auto* engine = Engine::TryCurrent())
            if (auto* controllers = engine->FindSystem<ControllerService>())
                controllers->HandleSdlEvent(event);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) InjectFocusLost();
        break;
    default:
        break;
    }
}

void Input::OnFrame(FramePhase phase, const TimeState&) {
    if (phase != FramePhase::Input) return;
    BeginFrame();
    size_t applied = 0;
    while (applied < queue_.size() && Apply(queue_[applied])) ++applied;
    // The refused event and everything behind it stay, so order is kept. With a finger's down, its
    // lift and a key press queued, the first frame applies the down; the lift and the key wait for
    // the next.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
}

void Input::InjectKeyDown(SDL_Keycode key) { queue_.emplace_back(QueuedEvent::Kind::KeyDown, key); }
void Input::InjectKeyUp(SDL_Keycode key) { queue_.emplace_back(QueuedEvent::Kind::KeyUp, key); }

void Input::InjectMouseMove(float x, float y) {
    queue_.emplace_back(QueuedEvent::Kind::MouseMove, 0, Vec2{x, y});
}

void Input::InjectMouseButtonDown(int button) {
    queue_.emplace_back(QueuedEvent::Kind::MouseDown, button);
}

void Input::InjectMouseButtonUp(int button) {
    queue_.emplace_back(QueuedEvent::Kind::MouseUp, button);
}

void Input::InjectMouseWheel(float dx, float dy) {
    queue_.emplace_back(QueuedEvent::Kind::Wheel, 0, Vec2{dx, dy});
}

void Input::InjectTouch(int64_t fingerId, TouchPhase phase, Vec2 position, float pressure) {
    if (phase == TouchPhase::Stationary) return;
    QueuedEvent event(QueuedEvent::Kind::Touch, fingerId, position);
    event.pressure = pressure;
    event.phase = phase;
    queue_.push_back(std::move(event));
}

void Input::InjectText(std::string_view text) {
    QueuedEvent event(QueuedEvent::Kind::Text);
    event.text = std::string(text);
    queue_.push_back(std::move(event));
}

void Input::InjectFocusLost() { queue_.emplace_back(QueuedEvent::Kind::FocusLost); }

void Input::BeginFrame() {
    keys_.BeginFrame();
    mouseButtons_.BeginFrame();
    scrollDelta_ = {};
    inputString_.clear();
    // Lifted touches stay listed through the frame that showed the lift and go here, which also
    // frees the finger id for a waiting Began.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& touch : touches_) {
        // Turns last frame's Began into Stationary, which is what lets a postponed lift through.
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }
}

bool Input::Apply(const QueuedEvent& event) {
    using Kind = QueuedEvent::Kind;
    switch (event.kind) {
    case Kind::KeyDown: keys_.Press(event.code); break;
    case Kind::KeyUp: keys_.Release(event.code); break;
    case Kind::MouseMove: mousePosition_ = event.position; break;
    case Kind::MouseDown: mouseButtons_.Press(event.code); break;
    case Kind::MouseUp: mouseButtons_.Release(event.code); break;
    case Kind::Wheel: scrollDelta_ += event.position; break;
    case Kind::Touch: return ApplyTouch(event);
    case Kind::Text: inputString_ += event.text; break;
    case Kind::FocusLost: CancelAll(); break;
    }
    return true;
}

bool Input::ApplyTouch(const QueuedEvent& event) {
    Touch* touch = FindTouch(event.code);
    // True only for a finger lifted or canceled earlier in this same frame, as BeginFrame removes
    // older ones.
    bool lifted = touch && (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled);
    switch (event.phase) {
    case TouchPhase::Began:
        if (lifted) return false; // the same finger again: show the lift first
        if (!touch) {
            touches_.push_back({event.code, TouchPhase::Began, event.position, {}, event.pressure});
            return true;
        }
        break; // a repeated down acts as a move
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        // A lift with no matching touch, such as after a focus loss, is consumed; returning false
        // would hold up the queue for good.
        if (!touch || lifted) return true;
        if (touch->phase == TouchPhase::Began) return false; // let the Began frame be seen
        touch->deltaPosition += event.position - touch->position;
        touch->position = event.position;
        touch->pressure = event.pressure;
        touch->phase = event.phase;
        return true;
    default:
        break;
    }
    if (!touch || lifted) return true;
    // Added, not assigned, so the frame's moves sum up: from (10,10) via (13,10) to (15,12) gives
    // (5,2).
    touch->deltaPosition += event.position - touch->position;
    touch->position = event.position;
    touch->pressure = event.pressure;
    // Began outranks Moved, so a finger that lands and moves within a frame still shows as new.
    if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
    return true;
}

void Input::CancelAll() {
    keys_.ReleaseAll();
    mouseButtons_.ReleaseAll();
    // A touch that began this frame turns Canceled too. Later moves and lifts of these fingers are
    // consumed without effect until a new Began.
    for (Touch& touch : touches_)
        if (touch.phase != TouchPhase::Ended) touch.phase = TouchPhase::Canceled;
}

// The pointer goes into touches_, so adding or erasing a touch invalidates it; ApplyTouch returns
// right after its push_back.
Touch* Input::FindTouch(int64_t fingerId) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == fingerId; });
    return it == touches_.end() ? nullptr : &*it;
}

Vec2 Input::FingerToPixels(float x, float y) {
    return {x * static_cast<float>(Screen::width()), y * static_cast<float>(Screen::height())};
}

} // namespace qv
