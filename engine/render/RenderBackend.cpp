/*
 * Logs an error and returns false for a backend without its own PNG writing.
 */
#include "engine/render/RenderBackend.h"

#include "engine/core/Log.h"

namespace qv {

bool RenderBackend::SavePng(const std::string& path) const {
    Log::Error(std::string("the ") + name() + " renderer cannot write " + path);
    return false;
}

} // namespace qv
