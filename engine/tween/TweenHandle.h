/*
 * Lets game code configure and control a tween without owning it. Every call first turns the weak
 * pointer into a live tween and falls back to nothing, false or 0 when there is none. The base
 * takes the derived handle as its template argument, so shared setters return the derived type and
 * a sequence handle can go on to its building calls after them.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace qv {

// A weak handle to a tween: it tests as none once the tween is dead (finished, killed or its
// target destroyed). Every call on a dead handle does nothing. Setters return the handle so
// they chain: tween.SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(...).
template <class Self>
class BasicTweenHandle {
public:
    BasicTweenHandle() = default;
    explicit BasicTweenHandle(const std::shared_ptr<Tween>& tween) : tween_(tween) {}

    // The live tween, or null.
    Tween* get() const {
        // The alive flag is tested too, since a killed tween can stay in memory until its owner
        // lets it go. The returned raw pointer keeps nothing alive, so use it at once and don't
        // store it.
        auto t = tween_.lock();
        return t && t->isAlive() ? t.get() : nullptr;
    }
    // Holds a share of the tween for the whole call, so it outlives any callback that makes its
    // owner drop it.
    std::shared_ptr<Tween> lock() const {
        auto t = tween_.lock();
        return t && t->isAlive() ? t : nullptr;
    }
    explicit operator bool() const { return IsActive(); }
    bool IsActive() const { return get() != nullptr; }
    bool IsPlaying() const {
        Tween* t = get();
        return t && t->isPlaying();
    }
    bool IsStarted() const {
        Tween* t = get();
        return t && t->isStarted();
    }
    // Seconds played since the delay, loops included; 0 when dead.
    double Elapsed() const {
        Tween* t = get();
        return t ? t->elapsed() : 0;
    }
    double Duration(bool withLoops = true) const {
        Tween* t = get();
        // Infinity for an endless tween with loops counted, so don't use the result as a finite
        // number unchecked.
        return !t ? 0 : withLoops ? t->TotalLength() : t->Duration();
    }

    Self SetEase(Ease ease, float overshoot = kDefaultOvershoot, float period = 0) const {
        return Apply([&](Tween& t) { t.SetEase(ease, overshoot, period); });
    }
    Self SetDelay(float seconds) const {
        return Apply([&](Tween& t) { t.SetDelay(seconds); });
    }
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const {
        return Apply([&](Tween& t) { t.SetLoops(loops, type); });
    }
    Self SetId(std::string id) const {
        // Moving out of the captured argument is fine because Apply runs the function at most
        // once.
        return Apply([&](Tween& t) { t.SetId(std::move(id)); });
    }
    Self SetTarget(const Object* target) const {
        return Apply([&](Tween& t) { t.SetTarget(target); });
    }
    template <class T>
    Self SetTarget(const Ref<T>& target) const {
        // The cast picks the plain pointer overload instead of this template, and makes T have to
        // derive from Object.
        return SetTarget(static_cast<const Object*>(target.get()));
    }
    Self SetIgnoreTimeScale(bool ignore = true) const {
        return Apply([&](Tween& t) { t.SetIgnoreTimeScale(ignore); });
    }
    Self SetTimeScale(float scale) const {
        return Apply([&](Tween& t) { t.SetTimeScale(scale); });
    }
    Self OnStart(std::function<void()> f) const {
        return Apply([&](Tween& t) { t.SetOnStart(std::move(f)); });
    }
    Self OnUpdate(std::function<void()> f) const {
        return Apply([&](Tween& t) { t.SetOnUpdate(std::move(f)); });
    }
    Self OnComplete(std::function<void()> f) const {
        return Apply([&](Tween& t) { t.SetOnComplete(std::move(f)); });
    }
    Self OnKill(std::function<void()> f) const {
        return Apply([&](Tween& t) { t.SetOnKill(std::move(f)); });
    }
    Self Pause() const {
        return Apply([](Tween& t) { t.SetPaused(true); });
    }
    Self Play() const {
        return Apply([](Tween& t) { t.SetPaused(false); });
    }

    // Stops the tween; completion runs only with `complete`.
    void Kill(bool complete = false) const {
        if (auto t = lock()) t->Kill(complete);
    }
    void Complete(bool withSequenceCallbacks = false) const {
        if (auto t = lock()) t->Complete(withSequenceCallbacks);
    }

    // Compares live tweens, so any two dead or empty handles are equal.
    bool operator==(const BasicTweenHandle& other) const { return get() == other.get(); }

protected:
    template <class F>
    Self Apply(F&& f) const {
        if (auto t = lock()) f(*t);
        // The cast relies on Self being the class that derives from this base. The handle is
        // returned even when the tween is dead, so a chain never breaks.
        return static_cast<const Self&>(*this);
    }

    std::weak_ptr<Tween> tween_;
};

// Adds nothing but the name that the setters return, and reuses the base constructors.
class TweenHandle : public BasicTweenHandle<TweenHandle> {
public:
    using BasicTweenHandle::BasicTweenHandle;
};

} // namespace qv
