#include "heap.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace toolkit {

namespace {

// Each block is the end of a chunk of 2^class bytes whose first 16 bytes keep
// its header, so that the block keeps the chunk's 16-byte alignment.
constexpr std::size_t kHeaderRoom = 16;
// 32-byte chunks: 16 bytes of header, 16 to hold.
constexpr std::size_t kSmallestClass = 5;
constexpr std::size_t kClasses = Heap::kClasses;

// Just before every block. An aligned block sits `shift` bytes past its
// chunk's own block, whose header stays as it was written; a freed block goes
// back from there.
struct Header {
    std::size_t shift;
    std::size_t sizeClass;
};
static_assert(sizeof(Header) <= kHeaderRoom);

// Through memcpy: the heap's bytes hold no objects of these types.
Header headerOf(const void* block) {
    Header header;
    std::memcpy(&header, static_cast<const unsigned char*>(block) - sizeof(Header), sizeof(Header));
    return header;
}

void setHeader(void* block, Header header) {
    std::memcpy(static_cast<unsigned char*>(block) - sizeof(Header), &header, sizeof(Header));
}

// The smallest class whose chunk holds `bytes` past its header; kClasses when
// none does.
std::size_t classFor(std::size_t bytes) {
    if (bytes > (std::size_t{1} << (kClasses - 1)) - kHeaderRoom)
        return kClasses;
    return std::max<std::size_t>(std::bit_width(bytes + kHeaderRoom - 1), kSmallestClass);
}

} // namespace

void* Heap::allocateInClass(std::size_t sizeClass) {
    if (sizeClass >= kClasses)
        return nullptr;
    void* block = m_free[sizeClass];
    if (block) {
        std::memcpy(&m_free[sizeClass], block, sizeof(void*));
        return block;
    }
    auto* chunk = static_cast<unsigned char*>(m_more(std::size_t{1} << sizeClass));
    if (!chunk)
        return nullptr;
    block = chunk + kHeaderRoom;
    setHeader(block, {0, sizeClass});
    return block;
}

void* Heap::allocate(std::size_t bytes) {
    return allocateInClass(classFor(bytes));
}

void* Heap::allocateAligned(std::size_t alignment, std::size_t bytes) {
    if (!std::has_single_bit(alignment))
        return nullptr;
    if (alignment <= kHeaderRoom)
        return allocate(bytes);
    // Room to move the block up to the alignment; a block moved is at least
    // 16 bytes up, room for its own header.
    const std::size_t slack = alignment - kHeaderRoom;
    if (bytes > std::numeric_limits<std::size_t>::max() - slack)
        return nullptr;
    auto* block = static_cast<unsigned char*>(allocate(bytes + slack));
    if (!block)
        return nullptr;
    const std::size_t shift = -reinterpret_cast<std::uintptr_t>(block) & (alignment - 1);
    if (shift != 0)
        setHeader(block + shift, {shift, headerOf(block).sizeClass});
    return block + shift;
}

void* Heap::allocateZeroed(std::size_t count, std::size_t size) {
    if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size)
        return nullptr;
    void* block = allocate(count * size);
    if (block)
        std::memset(block, 0, count * size);
    return block;
}

void* Heap::resize(void* block, std::size_t bytes) {
    if (!block)
        return allocate(bytes);
    const Header header = headerOf(block);
    const std::size_t sizeClass = classFor(bytes);
    // Kept where it is while its class is still the one asked for: a string
    // or a vector growing a byte at a time moves once per class.
    if (header.shift == 0 && sizeClass == header.sizeClass)
        return block;
    void* moved = allocateInClass(sizeClass);
    if (!moved)
        return nullptr;
    std::memcpy(moved, block, std::min(bytes, capacity(block)));
    release(block);
    return moved;
}

void Heap::release(void* block) {
    if (!block)
        return;
    const Header header = headerOf(block);
    void* own = static_cast<unsigned char*>(block) - header.shift;
    std::memcpy(own, &m_free[header.sizeClass], sizeof(void*));
    m_free[header.sizeClass] = own;
}

std::size_t Heap::capacity(const void* block) {
    const Header header = headerOf(block);
    return (std::size_t{1} << header.sizeClass) - kHeaderRoom - header.shift;
}

} // namespace toolkit
