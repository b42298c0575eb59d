// Calls into game code (component hooks, delayed calls, event handlers) go through here: an
// exception is logged as an engine exception and the frame goes on.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace engine {

// `describe` gives the text that names the call; it runs only when the call failed.
template <class Describe, class Call>
void CallGuardedAs(const Describe& describe, const Call& call) noexcept {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Exception(std::string(describe()) + ": " + e.what());
    } catch (...) {
        Log::Exception(std::string(describe()) + ": unknown exception");
    }
}

template <class Call>
void CallGuarded(std::string_view what, const Call& call) noexcept {
    CallGuardedAs([what] { return what; }, call);
}

}  // namespace engine
