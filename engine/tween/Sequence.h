#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace qv {

// A timeline of tweens, intervals and callbacks played as one tween. It can only be built
// before its first update; changes after that are refused with a warning.
class Sequence : public Tween {
public:
    Sequence();
    ~Sequence() override;

    bool Append(const std::shared_ptr<Tween>& tween);
    bool Insert(double at, const std::shared_ptr<Tween>& tween);
    // Starts with the most recently added item.
    bool Join(const std::shared_ptr<Tween>& tween);
    bool Prepend(const std::shared_ptr<Tween>& tween);
    bool AppendInterval(double seconds);
    bool PrependInterval(double seconds);
    bool AppendCallback(std::function<void()> callback);
    bool InsertCallback(double at, std::function<void()> callback);
    bool PrependCallback(std::function<void()> callback);

    double Duration() const override { return delay_ + contentLength_; }
    size_t itemCount() const { return items_.size(); }

protected:
    void CaptureStart() override;
    void PlaceAt(double position, bool withCallbacks) override;
    void RewindForRestart() override;
    void CollectPassEvents(std::vector<double>& out) const override;
    bool delayIsInTimeline() const override { return true; }
    void KillChildren() override;

private:
    struct Item {
        double start = 0; // on the content timeline, before the sequence's delay
        double length = 0;
        std::shared_ptr<Tween> tween;
        std::function<void()> callback;
        double placed = std::numeric_limits<double>::quiet_NaN(); // NaN: never reached
        bool failed = false;
    };

    bool CanChange(const char* what) const;
    bool Adopt(const std::shared_ptr<Tween>& tween, const char* what);
    void AddTween(double at, const std::shared_ptr<Tween>& tween);
    void AddCallback(double at, std::function<void()> callback);
    void Shift(double seconds);
    void MoveHead(double to, bool withCallbacks);
    void MoveForward(double from, double to, bool withCallbacks);
    void MoveBackward(double from, double to, bool withCallbacks);
    void PlaceItem(Item& item, double local, bool withCallbacks);
    // The first pass position at which the eased head reaches `head`.
    double PassPositionOfHead(double head) const;

    std::vector<Item> items_;
    double contentLength_ = 0;
    double lastInsertTime_ = 0;
    double head_ = 0;
    bool fresh_ = true; // the head sits at a pass's start: callbacks at 0 are still due
};

} // namespace qv
