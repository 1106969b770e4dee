#pragma once

#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"

namespace qv {

// The values of every EngineWide field, owned by one engine and gone with it.
class EngineWideValues : public EngineSystem {
public:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class T>
    struct Value : Slot {
        explicit Value(T v) : value(std::move(v)) {}
        T value;
    };

    void OnFrame(FramePhase, const TimeState&) override {}

    template <class T>
    T& Get(const void* field, const T& initial) {
        auto it = slots_.find(field);
        if (it == slots_.end()) it = slots_.emplace(field, std::make_unique<Value<T>>(initial)).first;
        return static_cast<Value<T>&>(*it->second).value;
    }

private:
    std::unordered_map<const void*, std::unique_ptr<Slot>> slots_;
};

// A class-wide field whose value belongs to the current engine, not to the program: every
// engine starts from the initial value and nothing of it outlives the engine, so tests need
// no hand resets and tools can run two engines side by side. It reads and writes like the
// plain field it stands for; `->` reaches the members of a value of class type.
template <class T>
class EngineWide {
public:
    explicit EngineWide(T initial = T{}) : initial_(std::move(initial)) {}
    EngineWide(const EngineWide&) = delete;

    T& value() const {
        if (Engine* engine = Engine::TryCurrent()) return engine->System<EngineWideValues>().Get(this, initial_);
        // Between engines there is nothing to keep: every use starts from the initial value.
        detached_ = initial_;
        return detached_;
    }
    operator T&() const { return value(); }
    T* operator->() const { return &value(); }

    EngineWide& operator=(const T& v) {
        value() = v;
        return *this;
    }
    EngineWide& operator=(const EngineWide& other) {
        value() = other.value();
        return *this;
    }
    T& operator++() { return ++value(); }
    T operator++(int) { return value()++; }
    T& operator--() { return --value(); }
    T operator--(int) { return value()--; }
    template <class U>
    T& operator+=(const U& v) { return value() += v; }
    template <class U>
    T& operator-=(const U& v) { return value() -= v; }
    template <class U>
    T& operator*=(const U& v) { return value() *= v; }

private:
    T initial_;
    mutable T detached_{};
};

} // namespace qv
