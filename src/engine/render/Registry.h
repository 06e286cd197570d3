// SPDX-License-Identifier: MIT
#pragma once
// Every live component of one kind, in creation order: the renderer and the UI find their
// components here instead of searching the scene.
//
// Removal is constant time (the slot is cleared and the list closed up at the next look), so a
// scene of tens of thousands of renderers is torn down in linear time.

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

template <class T>
class Registry {
public:
    static const std::vector<T*>& All() {
        if (holes_ > 0) Compact();
        return items_;
    }
    static void Add(T* item) {
        index_[item] = items_.size();
        items_.push_back(item);
    }
    static void Remove(T* item) {
        auto it = index_.find(item);
        if (it == index_.end()) return;
        items_[it->second] = nullptr;
        index_.erase(it);
        ++holes_;
    }

private:
    static void Compact() {
        std::erase(items_, nullptr);
        for (std::size_t i = 0; i < items_.size(); ++i) index_[items_[i]] = i;
        holes_ = 0;
    }

    static inline std::vector<T*> items_;
    static inline std::unordered_map<T*, std::size_t> index_;
    static inline std::size_t holes_ = 0;
};

}  // namespace engine
