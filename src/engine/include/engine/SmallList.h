// A list that keeps up to N elements inside its owner and moves them all to the heap past that.
// For short lists read every frame through their owner (a widget tween's entries, the listeners
// of a fading group): the elements are then found at a fixed place in the owner, without the
// load of a heap pointer first.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

template <class T, std::size_t N>
class SmallList {
public:
    SmallList() = default;
    explicit SmallList(std::size_t count) { resize(count); }
    SmallList(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
    explicit SmallList(const std::vector<T>& values) { assign(values.begin(), values.end()); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    static constexpr std::size_t InlineCapacity() { return N; }
    // Whether the elements live on the heap (more than fit inside).
    bool Spilled() const { return size_ > N; }

    T* data() { return Spilled() ? spill_.data() : inline_.data(); }
    const T* data() const { return Spilled() ? spill_.data() : inline_.data(); }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }

    void resize(std::size_t count) {
        if (count <= N) {
            if (Spilled()) {
                for (std::size_t i = 0; i < count; ++i) inline_[i] = std::move(spill_[i]);
                spill_.clear();
            }
            // Slots past the end are left as new, so a list grown again starts from fresh elements.
            for (std::size_t i = count; i < N; ++i) inline_[i] = T{};
        } else if (!Spilled()) {
            spill_.clear();
            spill_.reserve(count);
            for (std::size_t i = 0; i < size_; ++i) spill_.push_back(std::move(inline_[i]));
            for (std::size_t i = 0; i < N; ++i) inline_[i] = T{};
            spill_.resize(count);
        } else {
            spill_.resize(count);
        }
        size_ = count;
    }
    void push_back(T value) {
        resize(size_ + 1);
        (*this)[size_ - 1] = std::move(value);
    }
    void clear() { resize(0); }
    // Removes element i, keeping the order of the rest.
    void erase(std::size_t i) {
        T* d = data();
        for (std::size_t j = i + 1; j < size_; ++j) d[j - 1] = std::move(d[j]);
        resize(size_ - 1);
    }

    template <class It>
    void assign(It first, It last) {
        clear();
        for (; first != last; ++first) push_back(*first);
    }
    std::vector<T> ToVector() const { return std::vector<T>(begin(), end()); }

    friend bool operator==(const SmallList& a, const SmallList& b) {
        if (a.size_ != b.size_) return false;
        for (std::size_t i = 0; i < a.size_; ++i) {
            if (!(a[i] == b[i])) return false;
        }
        return true;
    }

private:
    // The heap's part first: a reader of a short list then finds its count and elements together.
    std::vector<T> spill_;
    std::size_t size_ = 0;
    std::array<T, N> inline_{};
};

}  // namespace engine
