#pragma once

// What the toolkit keeps to call later (a handler, a posted task, a clock), in
// place of std::function: the handlers here hold a pointer or two (`this`, a
// number, a reference), which live inside it and are copied as bytes; anything
// larger, or with a life of its own, is kept on the heap and copied as itself.
// A call is one indirect call, and the page carries no type information and
// no table of functions for each handler. Calling an empty one is a
// programming error.

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace toolkit {

template <class Signature> class Callback;

template <class Result> class Callback<Result()> {
public:
    Callback() = default;

    // Any callable that gives a Result, as std::function takes it.
    template <class Callable>
    requires(!std::is_same_v<std::remove_cvref_t<Callable>, Callback> &&
             std::is_invocable_r_v<Result, std::decay_t<Callable>&>)
        Callback(Callable&& callable) {        // NOLINT(google-explicit-constructor): as std::function
        using Stored = std::decay_t<Callable>; // a function, as its pointer
        if constexpr (kInPlace<Stored>) {
            ::new (static_cast<void*>(m_storage)) Stored(std::forward<Callable>(callable));
            m_call = [](void* storage) -> Result { return (*std::launder(static_cast<Stored*>(storage)))(); };
        } else {
            Stored* kept = new Stored(std::forward<Callable>(callable));
            std::memcpy(m_storage, &kept, sizeof kept);
            m_call = [](void* storage) -> Result { return (*held<Stored>(storage))(); };
            m_manage = [](void* to, const void* from) {
                if (from) {
                    Stored* copy = new Stored(*held<Stored>(const_cast<void*>(from)));
                    std::memcpy(to, &copy, sizeof copy);
                } else {
                    delete held<Stored>(to);
                }
            };
        }
    }

    Callback(const Callback& other)
        : m_call(other.m_call)
        , m_manage(other.m_manage) {
        if (m_manage)
            m_manage(m_storage, other.m_storage);
        else
            std::memcpy(m_storage, other.m_storage, sizeof m_storage);
    }
    // What is on the heap moves as its pointer.
    Callback(Callback&& other) noexcept
        : m_call(std::exchange(other.m_call, nullptr))
        , m_manage(std::exchange(other.m_manage, nullptr)) {
        std::memcpy(m_storage, other.m_storage, sizeof m_storage);
    }
    Callback& operator=(Callback other) noexcept {
        std::swap(m_call, other.m_call);
        std::swap(m_manage, other.m_manage);
        unsigned char mine[sizeof m_storage];
        std::memcpy(mine, m_storage, sizeof m_storage);
        std::memcpy(m_storage, other.m_storage, sizeof m_storage);
        std::memcpy(other.m_storage, mine, sizeof m_storage);
        return *this;
    }
    ~Callback() {
        if (m_manage)
            m_manage(m_storage, nullptr);
    }

    explicit operator bool() const { return m_call != nullptr; }
    Result operator()() const { return m_call(const_cast<unsigned char*>(m_storage)); }

private:
    static constexpr std::size_t kRoom = 2 * sizeof(void*);
    template <class Stored>
    static constexpr bool
        kInPlace = sizeof(Stored) <= kRoom && alignof(Stored) <= alignof(void*) &&
                   std::is_trivially_copyable_v<Stored>&& std::is_trivially_destructible_v<Stored>;
    template <class Stored> static Stored* held(void* storage) {
        Stored* kept;
        std::memcpy(&kept, storage, sizeof kept);
        return kept;
    }

    Result (*m_call)(void*) = nullptr;
    // Copies the heap's callable from `from` into `to`, or with no `from`
    // deletes the one in `to`; none for a callable kept in place.
    void (*m_manage)(void* to, const void* from) = nullptr;
    alignas(void*) unsigned char m_storage[kRoom] = {};
};

} // namespace toolkit
