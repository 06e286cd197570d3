#pragma once
// Every live component of one kind, in creation order: the renderer and the UI find their
// components here instead of searching the scene.

#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class Registry {
public:
    static const std::vector<T*>& All() { return items_; }
    static void Add(T* item) { items_.push_back(item); }
    static void Remove(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it != items_.end()) items_.erase(it);
    }

private:
    static inline std::vector<T*> items_;
};

}  // namespace engine
