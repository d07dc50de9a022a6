#pragma once

namespace toolkit::core {

// Tells code that runs later, or after a handler, whether an object it was
// given is still there: a handler may destroy the window, timer or button
// whose event it is handling.
//
// One small shared flag, counted by hand: every backend runs its handlers on
// one thread, and the page then carries none of the library's shared
// pointers, whose control blocks bring type information with them.
class Liveness {
    struct Token {
        bool alive = true;
        int holders = 1;
    };
    static void release(Token* token) {
        if (--token->holders == 0)
            delete token;
    }

public:
    class Watch {
    public:
        Watch(const Watch& other)
            : m_token(other.m_token) {
            ++m_token->holders;
        }
        Watch& operator=(const Watch&) = delete;
        ~Watch() { release(m_token); }
        bool alive() const { return m_token->alive; }

    private:
        friend class Liveness;
        explicit Watch(Token* token)
            : m_token(token) {
            ++m_token->holders;
        }
        Token* m_token;
    };

    Liveness() = default;
    // A copy is another object, with a life of its own.
    Liveness(const Liveness&)
        : Liveness() {}
    Liveness& operator=(const Liveness&) { return *this; }
    ~Liveness() {
        m_token->alive = false;
        release(m_token);
    }

    Watch watch() const { return Watch(m_token); }

private:
    Token* m_token = new Token;
};

} // namespace toolkit::core
