// A vector lent for the length of one call out of a per-thread stock of earlier ones: the walks
// and gatherings the frame runs over and over (activating a subtree, delivering a message, a
// search under an object) find their room already made, and allocate only the first few times.
// A call that runs again inside itself (a callback that activates another object) is lent
// another vector, so the stock grows to the deepest nesting seen and stays there.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class Scratch {
    // Lent vectors come back cleared but not freed: elements that own memory would give theirs up
    // on the way, so the stock is kept for plain values (pointers, handles, ids).
    static_assert(std::is_trivially_destructible_v<T>, "Scratch keeps plain values only");

public:
    Scratch() : items_(Take()) {}
    ~Scratch() {
        items_.clear();
        // A thread's stock goes at its exit; a walk after that (a static object destroyed late)
        // keeps its vector to itself.
        if (Stock* stock = TheStock()) stock->lent.push_back(std::move(items_));
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::vector<T>& operator*() { return items_; }
    std::vector<T>* operator->() { return &items_; }

private:
    struct Stock {
        std::vector<std::vector<T>> lent;
        ~Stock() { gone = true; }
    };
    static inline thread_local bool gone = false;

    static Stock* TheStock() {
        if (gone) return nullptr;
        static thread_local Stock stock;
        return &stock;
    }
    static std::vector<T> Take() {
        Stock* stock = TheStock();
        if (stock == nullptr || stock->lent.empty()) return {};
        std::vector<T> items = std::move(stock->lent.back());
        stock->lent.pop_back();
        return items;
    }

    std::vector<T> items_;
};

}  // namespace engine
