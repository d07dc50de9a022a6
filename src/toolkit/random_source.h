#pragma once

#include <cstdint>
#include <random>

namespace toolkit {

// Where the deals get their randomness; tests swap in a fixed script.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void reseed() = 0;
    // A single-precision r with 0 <= r < 1.
    virtual float draw() = 0;
};

// Reseeds from the clock, so every game is a new deal. Every deal reseeds
// first, so the engine's first seed is never drawn from.
class ClockRandomSource : public RandomSource {
public:
    void reseed() override;
    float draw() override;

protected:
    std::mt19937 m_engine;
};

// Reseeds to the same seed every time, so each deal repeats: for demos and tests.
class SeededRandomSource : public ClockRandomSource {
public:
    explicit SeededRandomSource(std::uint32_t seed)
        : m_seed(seed) {}
    void reseed() override { m_engine.seed(m_seed); }

private:
    std::uint32_t m_seed;
};

} // namespace toolkit
