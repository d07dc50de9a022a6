// The page's malloc and the rest of its family, served by the toolkit's heap
// rather than the runtime's allocator: all the page needs, in less wasm.

#include "heap.h"
#include "page.h"

#include <bit>
#include <cerrno>
#include <cstdint>

// The linker lays out the data, then the stack, growing down towards it,
// then this: the heap's start, 16-byte aligned.
extern "C" unsigned char __heap_base;

namespace {

// The memory past the last chunk handed out. Constant-initialised, as the
// heap is, so that allocations made before any constructor runs find both.
unsigned char* top = &__heap_base;

// The memory grows through the page, which brings its views of the memory
// (HEAPU8 and the rest) to the new size too. The runtime caps the memory at
// 2 GiB, so its size in bytes fits the address type.
void* more(std::size_t bytes) {
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(top) + 15) & ~std::uintptr_t{15};
    const std::uintptr_t end = start + bytes;
    if (end < start)
        return nullptr;
    const std::uintptr_t size = __builtin_wasm_memory_size(0) * 65536;
    if (end > size && !toolkit::web::page_growMemory((end - size + 65535) / 65536))
        return nullptr;
    top = reinterpret_cast<unsigned char*>(end);
    return reinterpret_cast<void*>(start);
}

constinit toolkit::Heap heap{more};

} // namespace

extern "C" {

void* malloc(std::size_t bytes) {
    return heap.allocate(bytes);
}
void free(void* block) {
    heap.release(block);
}
void* calloc(std::size_t count, std::size_t size) {
    return heap.allocateZeroed(count, size);
}
void* realloc(void* block, std::size_t bytes) {
    return heap.resize(block, bytes);
}
void* aligned_alloc(std::size_t alignment, std::size_t bytes) {
    return heap.allocateAligned(alignment, bytes);
}
void* memalign(std::size_t alignment, std::size_t bytes) {
    return heap.allocateAligned(alignment, bytes);
}
int posix_memalign(void** block, std::size_t alignment, std::size_t bytes) {
    if (alignment % sizeof(void*) != 0 || !std::has_single_bit(alignment))
        return EINVAL;
    void* aligned = heap.allocateAligned(alignment, bytes);
    if (!aligned)
        return ENOMEM;
    *block = aligned;
    return 0;
}
std::size_t malloc_usable_size(void* block) {
    return block ? toolkit::Heap::capacity(block) : 0;
}

// The names the runtime's own libraries call the same heap by.
void* emscripten_builtin_malloc(std::size_t) __attribute__((alias("malloc")));
void emscripten_builtin_free(void*) __attribute__((alias("free")));
void* emscripten_builtin_memalign(std::size_t, std::size_t) __attribute__((alias("memalign")));
void* __libc_malloc(std::size_t) __attribute__((alias("malloc")));
void __libc_free(void*) __attribute__((alias("free")));
void* __libc_calloc(std::size_t, std::size_t) __attribute__((alias("calloc")));
void* __libc_realloc(void*, std::size_t) __attribute__((alias("realloc")));
}
