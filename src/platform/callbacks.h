// SPDX-License-Identifier: MIT
#pragma once
// Multicast callback lists. A subscription is tied to its subscriber: it ends when the subscriber
// unsubscribes or is deleted, so an invoke never calls into a destroyed component.

#include <functional>
#include <memory>
#include <vector>

#include "platform/object.h"

template <class... Args>
class CallbackList {
public:
    void Subscribe(const Object* subscriber, std::function<void(Args...)> fn) {
        entries_.push_back(std::make_shared<Entry>(Entry{subscriber, subscriber->LifeToken(), std::move(fn)}));
    }
    template <class C>
    void Subscribe(C* subscriber, void (C::*method)(Args...)) {
        Subscribe(subscriber, [subscriber, method](Args... args) { (subscriber->*method)(args...); });
    }
    /// Removes every subscription of `subscriber`; safe during an invoke.
    void Unsubscribe(const Object* subscriber) {
        for (auto& e : entries_)
            if (e->subscriber == subscriber) e->removed = true;
        Compact();
    }
    bool Empty() const {
        for (auto& e : entries_)
            if (e->Live()) return false;
        return true;
    }
    int Count() const {
        int n = 0;
        for (auto& e : entries_) n += e->Live() ? 1 : 0;
        return n;
    }
    /// Calls every live subscriber in subscription order; does nothing when there is none.
    /// Subscribers added during the call are first called by the next invoke.
    void Invoke(Args... args) {
        if (Empty()) return;
        const auto snapshot = entries_;
        ++depth_;
        for (auto& e : snapshot)
            if (e->Live()) e->fn(args...);
        --depth_;
        Compact();
    }

private:
    struct Entry {
        const Object* subscriber;
        std::weak_ptr<const void> token;
        std::function<void(Args...)> fn;
        bool removed = false;
        bool Live() const { return !removed && !token.expired(); }
    };
    void Compact() {
        if (depth_ > 0) return;
        std::erase_if(entries_, [](const auto& e) { return !e->Live(); });
    }
    std::vector<std::shared_ptr<Entry>> entries_;
    int depth_ = 0;
};
