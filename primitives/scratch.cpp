#include "primitives/scratch.h"

#include <atomic>
#include <cstdlib>

namespace prim {

namespace {

constexpr size_t kAlign = 64;
constexpr size_t kGranule = 4096;  // pool blocks grow in pages, so near sizes share a block

// Every block carries, just before its aligned start, the C heap block it
// lives in and the pool it belongs to (NULL for a heap block).
struct Header {
    void* raw;
    ScratchPool* owner;
};
static_assert(sizeof(Header) <= kAlign, "the header fits in the alignment gap");

std::atomic<uint64_t> systemAllocations{0};
thread_local ScratchPool* currentPool = nullptr;

Header* headerOf(void* block) { return reinterpret_cast<Header*>(static_cast<uint8_t*>(block) - kAlign); }

void* allocateBlock(size_t bytes, ScratchPool* owner) {
    if (bytes > SIZE_MAX - 2 * kAlign) return nullptr;
    void* raw = std::malloc(bytes + 2 * kAlign);
    if (raw == nullptr) return nullptr;
    systemAllocations.fetch_add(1, std::memory_order_relaxed);
    const uintptr_t start = (reinterpret_cast<uintptr_t>(raw) + 2 * kAlign - 1) & ~uintptr_t{kAlign - 1};
    void* block = reinterpret_cast<void*>(start);
    *headerOf(block) = Header{raw, owner};
    return block;
}

void freeBlock(void* block) { std::free(headerOf(block)->raw); }

}  // namespace

void ScratchPool::setKeepLimit(size_t bytes) {
    keepLimit_ = bytes;
    shrinkToLimit();
}

void* ScratchPool::acquire(size_t bytes) {
    if (bytes == 0) return nullptr;
    int best = -1;
    for (int i = 0; i < count_; ++i) {
        const Entry& e = entries_[i];
        if (!e.inUse && e.capacity >= bytes && (best < 0 || e.capacity < entries_[best].capacity)) best = i;
    }
    if (best < 0) {
        const size_t capacity = bytes > SIZE_MAX - kGranule ? bytes : (bytes + kGranule - 1) / kGranule * kGranule;
        if (count_ == kMaxBlocks) {
            // Every slot taken: the least recently used free block makes room.
            int oldest = -1;
            for (int i = 0; i < count_; ++i)
                if (!entries_[i].inUse && (oldest < 0 || entries_[i].lastUse < entries_[oldest].lastUse))
                    oldest = i;
            if (oldest < 0) return allocateBlock(bytes, nullptr);  // all in use: a block of the heap's
            freeEntry(oldest);
        }
        void* block = allocateBlock(capacity, this);
        if (block == nullptr) {
            // Free blocks may be what stands in the way: give them back and try once more.
            trim();
            block = allocateBlock(capacity, this);
            if (block == nullptr) return nullptr;
        }
        entries_[count_] = Entry{block, capacity, 0, false};
        best = count_++;
    }
    entries_[best].inUse = true;
    entries_[best].lastUse = ++tick_;
    return entries_[best].block;
}

void ScratchPool::release(void* block) {
    if (block == nullptr) return;
    for (int i = 0; i < count_; ++i) {
        if (entries_[i].block == block) {
            entries_[i].inUse = false;
            shrinkToLimit();
            return;
        }
    }
}

void ScratchPool::trim() {
    for (int i = count_ - 1; i >= 0; --i)
        if (!entries_[i].inUse) freeEntry(i);
}

size_t ScratchPool::heldBytes() const {
    size_t total = 0;
    for (int i = 0; i < count_; ++i) total += entries_[i].capacity;
    return total;
}

void ScratchPool::freeEntry(int i) {
    freeBlock(entries_[i].block);
    entries_[i] = entries_[--count_];
}

// Frees the least recently used free blocks until the free ones fit the limit.
void ScratchPool::shrinkToLimit() {
    for (;;) {
        size_t freeBytes = 0;
        int oldest = -1;
        for (int i = 0; i < count_; ++i) {
            const Entry& e = entries_[i];
            if (e.inUse) continue;
            freeBytes += e.capacity;
            if (oldest < 0 || e.lastUse < entries_[oldest].lastUse) oldest = i;
        }
        if (freeBytes <= keepLimit_ || oldest < 0) return;
        freeEntry(oldest);
    }
}

ScratchScope::ScratchScope(ScratchPool& pool) : previous_(currentPool) { currentPool = &pool; }

ScratchScope::~ScratchScope() { currentPool = previous_; }

ScratchPool* currentScratchPool() { return currentPool; }

uint64_t scratchSystemAllocations() { return systemAllocations.load(std::memory_order_relaxed); }

void* acquireScratch(size_t bytes) {
    if (bytes == 0) return nullptr;
    return currentPool ? currentPool->acquire(bytes) : allocateBlock(bytes, nullptr);
}

void releaseScratch(void* block) {
    if (block == nullptr) return;
    ScratchPool* owner = headerOf(block)->owner;
    if (owner)
        owner->release(block);
    else
        freeBlock(block);
}

}  // namespace prim
