// A multicast event of the engine (the log-message event, low memory): handlers join and leave by
// token, also while the event is being raised; a handler added during a raise waits for the next.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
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
        handlers_.push_back({token, std::make_shared<const Handler>(std::move(handler))});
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
        // Handlers can add or remove handlers (themselves included) while it runs. The list stays
        // in token order, so the next handler to call is the first one after the last called,
        // found again after each call; one added during the raise has a token past `end`. Each
        // call holds its handler, so one that removes itself finishes its call.
        const Token end = nextToken_;
        Token last = 0;
        for (;;) {
            const auto next = std::upper_bound(handlers_.begin(), handlers_.end(), last,
                                               [](Token token, const Entry& e) { return token < e.token; });
            if (next == handlers_.end() || next->token >= end) return;
            last = next->token;
            const std::shared_ptr<const Handler> handler = next->handler;
            (*handler)(args...);
        }
    }

private:
    struct Entry {
        Token token;
        std::shared_ptr<const Handler> handler;
    };
    std::vector<Entry> handlers_;
    Token nextToken_ = 1;
};

}  // namespace engine
