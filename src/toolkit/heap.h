#pragma once

#include <cstddef>

namespace toolkit {

// A heap of blocks in size classes, powers of two: a request takes the
// smallest class that holds it and a freed block waits on its class's list
// for the next request of that class. Nothing goes back to where the memory
// came from: the page's peak is small and bounded, and the smallest heap that
// is sound keeps the wasm small. Every block is 16-byte aligned.
class Heap {
public:
    // One class for each power of two a size holds.
    static constexpr std::size_t kClasses = 8 * sizeof(std::size_t);

    // Where the heap gets more memory: `bytes` more (a multiple of 16), at a
    // 16-byte aligned address, or null when no more can be had.
    using More = void* (*)(std::size_t bytes);

    constexpr explicit Heap(More more)
        : m_more(more) {}

    // A distinct block even for 0 bytes; null when it cannot be had.
    void* allocate(std::size_t bytes);
    // `alignment` a power of two; null for any other.
    void* allocateAligned(std::size_t alignment, std::size_t bytes);
    // `count` × `size` bytes of zeros; null when that product overflows.
    void* allocateZeroed(std::size_t count, std::size_t size);
    // The block's first min(old, `bytes`) bytes in a block of `bytes`; on
    // failure null, and the old block stays as it was.
    void* resize(void* block, std::size_t bytes);
    void release(void* block);

    // The bytes a block holds, its class's less whatever its alignment took.
    static std::size_t capacity(const void* block);

private:
    void* allocateInClass(std::size_t sizeClass);

    More m_more;
    // The freed blocks of each class, each block holding the next one.
    void* m_free[kClasses] = {};
};

} // namespace toolkit
