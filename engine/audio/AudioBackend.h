#pragma once

namespace qv {

class Mixer;

// Where the mix goes: a sound device that pulls it in its own thread, or nowhere.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual int sampleRate() const = 0;
    // Starts feeding `mixer`, which must outlive the backend's use of it (until Close).
    virtual void Start(Mixer& mixer) = 0;
    virtual void Close() = 0;
    // The process ends next: stop feeding the mixer and leave the device for the operating
    // system to close, instead of waiting for the device to stop.
    virtual void CloseAtExit() { Close(); }
    // Called once a frame with the game seconds that passed. A device ignores it: it keeps
    // its own time.
    virtual void Advance(double seconds) = 0;
    // Whether positions follow game time (so they can be predicted for fast-forward).
    virtual bool followsGameTime() const = 0;
};

} // namespace qv
