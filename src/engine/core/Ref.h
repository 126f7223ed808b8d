#pragma once
// A reference that reads as null once its object is destroyed. Anything that can outlive
// its target (a pending reward action, a delayed call, a tween, a field pointing at a
// pooled object) holds one, so a late callback after a scene reload does nothing instead
// of touching freed memory.
#include <memory>

namespace engine {

// Shared by an object and every Ref to it; `alive` turns false when the object dies.
struct LifeToken {
    bool alive = true;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
    Ref(U* p) {  // NOLINT(google-explicit-constructor): refs read like pointers
        Reset(p);
    }
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), token_(other.token_) {}

    template <class U>
    Ref& operator=(U* p) {
        Reset(p);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        ptr_ = nullptr;
        token_.reset();
        return *this;
    }

    T* get() const {
        if (!ptr_) return nullptr;
        auto t = token_.lock();
        return (t && t->alive) ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    template <class U>
    friend class Ref;
    template <class U>
    void Reset(U* p);

    T* ptr_ = nullptr;
    std::weak_ptr<LifeToken> token_;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
template <class U>
void Ref<T>::Reset(U* p) {
    ptr_ = p;
    if (p) {
        token_ = LifeTokenOf(p);
    } else {
        token_.reset();
    }
}
}  // namespace engine
