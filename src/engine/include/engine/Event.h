// A multicast event of the engine (the log-message event, low memory): handlers join and leave by
// token, also while the event is being raised; a handler added during a raise waits for the next.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    Token Add(Handler handler) {
        const Token token = nextToken_++;
        handlers_.push_back({token, std::move(handler)});
        return token;
    }
    bool Remove(Token token) {
        const auto it = std::find_if(handlers_.begin(), handlers_.end(),
                                     [token](const Entry& e) { return e.token == token; });
        if (it == handlers_.end()) return false;
        handlers_.erase(it);
        return true;
    }
    size_t Count() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

    void Raise(Args... args) const {
        // A copy, so handlers can add or remove handlers (themselves included) while it runs.
        const std::vector<Entry> snapshot = handlers_;
        for (const Entry& entry : snapshot) {
            if (Contains(entry.token)) entry.handler(args...);
        }
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    bool Contains(Token token) const {
        return std::any_of(handlers_.begin(), handlers_.end(),
                           [token](const Entry& e) { return e.token == token; });
    }
    std::vector<Entry> handlers_;
    Token nextToken_ = 1;
};

}  // namespace engine
