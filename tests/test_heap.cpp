#include "heap.h"

#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// The memory the heap under test grows into: the first `limit` bytes of a
// fixed arena, handed out in order. It starts 16 or 32 bytes past a page:
// chunks come in multiples of 32 bytes, so the first puts every block at a
// multiple of 32 and the second at an odd multiple of 16, and an aligned
// request finds its block at every distance from its alignment.
constexpr std::size_t kArenaBytes = std::size_t{8} << 20;
alignas(4096) unsigned char storage[kArenaBytes + 32];
unsigned char* arena = storage;
std::size_t used = 0;
std::size_t limit = 0;

void* more(std::size_t bytes) {
    if (bytes > limit - used)
        return nullptr;
    void* start = arena + used;
    used += bytes;
    return start;
}

// One request of a script, on one of a few slots each holding at most one
// block. `where` is what it must give: kAny block, kNull, or the block a
// slot held last (its own, for a block resized in place).
enum class Op { Allocate, Aligned, Zeroed, Resize, Release };
constexpr int kAny = -1;
constexpr int kNull = -2;
struct Step {
    Op op;
    int slot;
    std::size_t bytes;     // for Zeroed, the count
    std::size_t extra = 0; // for Aligned the alignment, for Zeroed each one's size
    int where = kAny;
};
using Script = std::vector<Step>;

Step allocate(int slot, std::size_t bytes, int where = kAny) {
    return {Op::Allocate, slot, bytes, 0, where};
}
Step aligned(int slot, std::size_t alignment, std::size_t bytes, int where = kAny) {
    return {Op::Aligned, slot, bytes, alignment, where};
}
Step zeroed(int slot, std::size_t count, std::size_t size, int where = kAny) {
    return {Op::Zeroed, slot, count, size, where};
}
Step resize(int slot, std::size_t bytes, int where = kAny) {
    return {Op::Resize, slot, bytes, 0, where};
}
Step release(int slot) {
    return {Op::Release, slot, 0};
}

constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();

// A slot's block, filled with bytes that tell it from every other fill.
struct Slot {
    unsigned char* block = nullptr;
    std::size_t bytes = 0;
    std::size_t alignment = 16;
    unsigned char fill = 0;
    unsigned char* last = nullptr;

    unsigned char expected(std::size_t i) const { return static_cast<unsigned char>(fill + i * 7 + i / 251); }
    void refill(unsigned char next) {
        fill = next;
        for (std::size_t i = 0; i < bytes; ++i)
            block[i] = expected(i);
    }
    // The first bytes kept of the fill.
    bool holds(std::size_t count) const {
        for (std::size_t i = 0; i < count; ++i)
            if (block[i] != expected(i))
                return false;
        return true;
    }
};

} // namespace

Q_DECLARE_METATYPE(Script)

class TestHeap : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void script_data();
    void script();
};

void TestHeap::script_data() {
    QTest::addColumn<std::size_t>("start");
    QTest::addColumn<std::size_t>("arenaBytes");
    QTest::addColumn<Script>("steps");

    const std::size_t start = 16;
    const std::size_t k64 = 64 << 10;
    const std::size_t mib = 1 << 20;

    // Around every class boundary (a chunk of 2^n holds 2^n - 16): each in a
    // block of its own, none over another.
    Script sizes;
    int slot = 0;
    for (std::size_t bytes : {0, 0, 1, 15, 16, 17, 31, 32, 33, 48, 49, 112, 113, 1000, 4080, 4081, 5000})
        sizes.push_back(allocate(slot++, bytes));
    QTest::newRow("sizes across the classes, 0 bytes too") << start << k64 << sizes;

    QTest::newRow("a freed block serves the next request of its class")
        << start << k64
        << Script{allocate(0, 40), allocate(1, 40),    release(0),         allocate(2, 48, 0), release(1),
                  release(2),      allocate(3, 33, 2), allocate(4, 40, 1), allocate(5, 40)};
    QTest::newRow("a freed block is kept from the other classes")
        << start << k64
        << Script{allocate(0, 40), release(0), allocate(1, 49), allocate(2, 16), allocate(3, 40, 0)};

    QTest::newRow("blocks of 0 bytes, freed, leave their neighbours whole")
        << start << k64 << Script{allocate(0, 0), allocate(1, 0), allocate(2, 1),    release(0),
                                  release(1),     release(2),     allocate(3, 1, 2), allocate(4, 0, 1)};

    QTest::newRow("resizing keeps the bytes, growing and shrinking")
        << start << k64 << Script{allocate(0, 10), resize(0, 100), resize(0, 5000), allocate(1, 7),
                                  resize(0, 3),    resize(1, 0),   resize(2, 20),   resize(2, 30, 2)};
    QTest::newRow("a block resized within its class stays")
        << start << k64 << Script{allocate(0, 17), resize(0, 48, 0), resize(0, 20, 0), resize(0, 49)};

    QTest::newRow("zeroed from a reused block")
        << start << k64 << Script{allocate(0, 100), release(0), zeroed(1, 10, 10, 0), zeroed(2, 0, kMax)};
    // (2^63 + 1) × 2 wraps to 2.
    QTest::newRow("zeroed whose size overflows")
        << start << k64
        << Script{zeroed(0, kMax / 2 + 2, 2, kNull), zeroed(1, 2, kMax / 2 + 2, kNull), zeroed(2, 2, 16)};

    // 80 bytes aligned to 64 fit a chunk of 128 unless moved 48 bytes up: they
    // must get one of 256.
    const Script alignedScript{
        allocate(0, 24),          aligned(1, 32, 40),       aligned(2, 256, 10), aligned(3, 4096, 100),
        aligned(4, 8, 5),         aligned(5, 64, 0),        release(1),          release(3),
        allocate(6, 100),         resize(2, 300),           resize(5, 5),        release(0),
        aligned(7, 4096, 100, 3), aligned(8, 24, 8, kNull), aligned(9, 64, 80),  allocate(10, 1),
        aligned(11, 64, 80),      allocate(12, 1),          aligned(13, 64, 80)};
    for (std::size_t alignedStart : {16, 32})
        QTest::addRow("aligned blocks, freed and resized, the arena %zu bytes past a page", alignedStart)
            << alignedStart << k64 << alignedScript;

    QTest::newRow("requests past the arena give null and keep the blocks")
        << start << k64
        << Script{allocate(0, 1000),
                  allocate(1, 100000, kNull),
                  allocate(2, kMax, kNull),
                  allocate(3, kMax - 8, kNull),
                  allocate(4, kMax / 2, kNull),
                  aligned(5, 64, kMax - 32, kNull),
                  resize(0, 100000, kNull),
                  allocate(6, 16368),
                  allocate(7, 16368),
                  allocate(8, 16368),
                  allocate(9, 16368, kNull),
                  release(6),
                  allocate(9, 16368, 6),
                  allocate(10, 100)};

    QTest::newRow("large blocks") << start << 8 * mib
                                  << Script{allocate(0, mib),          allocate(1, 3 * mib),
                                            resize(0, 2 * mib, kNull), resize(1, mib),
                                            resize(0, 2 * mib, 1),     allocate(2, 2 * mib - 16, 0)};
}

void TestHeap::script() {
    QFETCH(std::size_t, start);
    QFETCH(std::size_t, arenaBytes);
    arena = storage + start;
    QFETCH(Script, steps);
    used = 0;
    limit = arenaBytes;
    toolkit::Heap heap(more);
    std::vector<Slot> slots(
        std::max_element(steps.begin(), steps.end(), [](Step a, Step b) { return a.slot < b.slot; })->slot +
        1);
    unsigned char nextFill = 1;

    for (const Step& step : steps) {
        Slot& slot = slots[step.slot];
        const Slot before = slot;
        if (slot.block)
            slot.last = slot.block;
        void* got = nullptr;
        switch (step.op) {
        case Op::Allocate:
            got = heap.allocate(step.bytes);
            break;
        case Op::Aligned:
            got = heap.allocateAligned(step.extra, step.bytes);
            break;
        case Op::Zeroed:
            got = heap.allocateZeroed(step.bytes, step.extra);
            break;
        case Op::Resize:
            got = heap.resize(slot.block, step.bytes);
            break;
        case Op::Release:
            heap.release(slot.block);
            slot.block = nullptr;
            break;
        }
        if (step.op != Op::Release && step.where == kNull) {
            QVERIFY2(!got, qPrintable(QStringLiteral("slot %1 got a block").arg(step.slot)));
        } else if (step.op != Op::Release) {
            QVERIFY2(got, qPrintable(QStringLiteral("slot %1 got null").arg(step.slot)));
            if (step.where >= 0)
                QCOMPARE(got, static_cast<void*>(slots[step.where].last));
            slot.block = static_cast<unsigned char*>(got);
            if (step.op == Op::Resize && before.block) {
                Slot moved = before;
                moved.block = slot.block;
                QVERIFY2(moved.holds(std::min(before.bytes, step.bytes)), "a resized block lost bytes");
            }
            slot.alignment = step.op == Op::Aligned ? std::max<std::size_t>(step.extra, 16) : 16;
            slot.bytes = step.op == Op::Zeroed ? step.bytes * step.extra : step.bytes;
            if (step.op == Op::Zeroed)
                QVERIFY2(
                    std::all_of(slot.block, slot.block + slot.bytes, [](unsigned char b) { return b == 0; }),
                    "a zeroed block holds other bytes");
            slot.refill(nextFill++);
        }

        // Every live block: where it should be, as big as asked, its bytes
        // as written, over no other.
        std::vector<const Slot*> live;
        for (const Slot& each : slots) {
            if (!each.block)
                continue;
            live.push_back(&each);
            QCOMPARE(reinterpret_cast<std::uintptr_t>(each.block) % each.alignment, std::uintptr_t{0});
            QVERIFY(each.block >= arena && each.block + each.bytes <= arena + used);
            QVERIFY(toolkit::Heap::capacity(each.block) >= each.bytes);
            QVERIFY2(each.holds(each.bytes), "a block's bytes were overwritten");
        }
        std::sort(live.begin(), live.end(), [](const Slot* a, const Slot* b) { return a->block < b->block; });
        for (std::size_t i = 1; i < live.size(); ++i)
            QVERIFY2(live[i - 1]->block + std::max<std::size_t>(live[i - 1]->bytes, 1) <= live[i]->block,
                     "two blocks overlap");
    }
}

QTEST_APPLESS_MAIN(TestHeap)
#include "test_heap.moc"
