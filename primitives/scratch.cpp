#include "primitives/scratch.h"

#include <atomic>
#include <cstdlib>
#include <new>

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
// Plain pointers and counts only: thread-local objects with destructors do
// not sit well in mingw DLLs.
thread_local ScratchPool* scopePool = nullptr;
thread_local ScratchPool* threadPool = nullptr;
thread_local int threadPoolUsers = 0;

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

ScratchPool::~ScratchPool() {
    trim();
    // Blocks still out become heap blocks: their owners free them later.
    for (int i = 0; i < count_; ++i) headerOf(entries_[i].block)->owner = nullptr;
}

void ScratchPool::setKeepLimit(size_t bytes) {
    keepLimit_ = bytes;
    shrinkToLimit();
}

void* ScratchPool::acquire(size_t bytes) {
    if (bytes == 0) return nullptr;
    // The smallest free block that holds `bytes`; one more than a quarter
    // larger serves only when no new block can be had, so that a request does
    // not take the block a larger one of the same call needs (a steady stream
    // of calls then finds its blocks again).
    int best = -1;
    for (int i = 0; i < count_; ++i) {
        const Entry& e = entries_[i];
        if (!e.inUse && e.capacity >= bytes && (best < 0 || e.capacity < entries_[best].capacity)) best = i;
    }
    const int larger = best;
    if (best >= 0 && entries_[best].capacity - bytes > bytes / 4 + kGranule) best = -1;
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
        if (block == nullptr && larger >= 0 && larger < count_ && !entries_[larger].inUse &&
            entries_[larger].capacity >= bytes) {
            best = larger;
        } else {
            if (block == nullptr) {
                // Free blocks may be what stands in the way: give them back and try once more.
                trim();
                block = allocateBlock(capacity, this);
                if (block == nullptr) return nullptr;
            }
            entries_[count_] = Entry{block, capacity, 0, false};
            best = count_++;
        }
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

ScratchScope::ScratchScope(ScratchPool& pool) : previous_(scopePool) { scopePool = &pool; }

ScratchScope::~ScratchScope() { scopePool = previous_; }

ScratchPool* currentScratchPool() { return scopePool ? scopePool : threadPool; }

ScratchPool* attachThreadScratchPool() {
    if (threadPoolUsers++ == 0) threadPool = new (std::nothrow) ScratchPool();
    return threadPool;
}

void detachThreadScratchPool() {
    if (threadPoolUsers == 0 || --threadPoolUsers > 0) return;
    delete threadPool;
    threadPool = nullptr;
}

ScratchPool* threadScratchPool() { return threadPool; }

uint64_t scratchSystemAllocations() { return systemAllocations.load(std::memory_order_relaxed); }

void* acquireScratch(size_t bytes) {
    if (bytes == 0) return nullptr;
    ScratchPool* pool = currentScratchPool();
    return pool ? pool->acquire(bytes) : allocateBlock(bytes, nullptr);
}

void releaseScratch(void* block) {
    if (block == nullptr) return;
    ScratchPool* owner = headerOf(block)->owner;
    if (owner)
        owner->release(block);
    else
        freeBlock(block);
}

ScratchImage::ScratchImage(int32_t width, int32_t height) {
    if (width < 1 || height < 1) return;
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * 4 + kAlign - 1) / kAlign * kAlign;
    if (rowBytes > INT32_MAX) return;
    if (block_.allocate(rowBytes * static_cast<uint64_t>(height))) step_ = static_cast<int>(rowBytes);
}

}  // namespace prim
