#pragma once

#include <memory>

namespace toolkit::core {

// Tells code that runs later, or after a handler, whether an object it was
// given is still there: a handler may destroy the window, timer or button
// whose event it is handling.
class Liveness {
public:
    class Watch {
    public:
        bool alive() const { return !m_token.expired(); }

    private:
        friend class Liveness;
        explicit Watch(std::weak_ptr<const int> token)
            : m_token(std::move(token)) {}
        std::weak_ptr<const int> m_token;
    };

    Liveness() = default;
    // A copy is another object, with a life of its own.
    Liveness(const Liveness&)
        : Liveness() {}
    Liveness& operator=(const Liveness&) { return *this; }

    Watch watch() const { return Watch(m_token); }

private:
    std::shared_ptr<const int> m_token = std::make_shared<const int>(0);
};

} // namespace toolkit::core
