// Scratch memory kept between calls.
//
// Hosts call the same operations on frame after frame of one size. A
// ScratchPool keeps the blocks an operation used and hands them out again, so
// that steady state asks the system for no memory at all. Code reaches the
// pool through Scratch<T>: inside a ScratchScope the block comes from the
// scope's pool, else from the thread's pool while a control lives on the
// thread, else straight from the C heap. Either way a block that cannot be
// had comes back empty, and the caller answers as for any failed allocation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace prim {

class ScratchPool {
public:
    // Most bytes of free blocks the pool keeps once every block is back.
    explicit ScratchPool(size_t keepLimit = 0) : keepLimit_(keepLimit) {}
    ~ScratchPool();
    ScratchPool(const ScratchPool&) = delete;
    ScratchPool& operator=(const ScratchPool&) = delete;

    void setKeepLimit(size_t bytes);
    size_t keepLimit() const { return keepLimit_; }

    // A block of at least `bytes` bytes on a 64-byte boundary, contents
    // undefined; NULL when it cannot be had or `bytes` is 0.
    void* acquire(size_t bytes);
    // Takes back a block of acquire(); NULL is allowed.
    void release(void* block);
    // Frees every block not in use.
    void trim();

    // Bytes of all blocks the pool holds, in use or not.
    size_t heldBytes() const;

    static constexpr int kMaxBlocks = 16;

private:
    struct Entry {
        void* block;
        size_t capacity;
        uint64_t lastUse;
        bool inUse;
    };
    void freeEntry(int i);
    void shrinkToLimit();

    Entry entries_[kMaxBlocks] = {};
    int count_ = 0;
    uint64_t tick_ = 0;
    size_t keepLimit_;
};

// Makes `pool` the source of this thread's scratch blocks until the scope
// ends; scopes nest, and the previous source comes back.
class ScratchScope {
public:
    explicit ScratchScope(ScratchPool& pool);
    ~ScratchScope();
    ScratchScope(const ScratchScope&) = delete;
    ScratchScope& operator=(const ScratchScope&) = delete;

private:
    ScratchPool* previous_;
};

// The pool of the innermost open scope on this thread, else the thread's
// pool; NULL when there is neither.
ScratchPool* currentScratchPool();

// The pool shared by the controls of this thread. Each control attaches once
// when it is made and detaches once when it goes: the first attach creates
// the pool (NULL when it cannot be had: blocks then come from the heap), the
// last detach frees it. Blocks of the pool must be back by then.
ScratchPool* attachThreadScratchPool();
void detachThreadScratchPool();
// This thread's pool; NULL while no control holds one.
ScratchPool* threadScratchPool();

// Blocks the scratch facility has taken from the system so far, in every
// pool and outside pools, across all threads. Tests read it to show that a
// steady stream of frames allocates nothing.
uint64_t scratchSystemAllocations();

// `bytes` bytes from the current pool (or the heap), 64-byte aligned; NULL
// when they cannot be had. Give them back with releaseScratch.
void* acquireScratch(size_t bytes);
void releaseScratch(void* block);

// A scratch array of `count` elements of T (trivial types only), contents
// undefined, given back when the owner goes out of scope. Empty when the
// memory cannot be had, when count is 0, or when count * sizeof(T) would
// not fit in a size_t.
template <typename T>
class Scratch {
public:
    Scratch() = default;
    explicit Scratch(uint64_t count) { allocate(count); }
    ~Scratch() { releaseScratch(data_); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    Scratch(Scratch&& o) noexcept : data_(o.data_), count_(o.count_) {
        o.data_ = nullptr;
        o.count_ = 0;
    }
    Scratch& operator=(Scratch&& o) noexcept {
        if (this != &o) {
            releaseScratch(data_);
            data_ = o.data_;
            count_ = o.count_;
            o.data_ = nullptr;
            o.count_ = 0;
        }
        return *this;
    }

    // Replaces the block with one of `count` elements; false (and empty)
    // when it cannot be had.
    bool allocate(uint64_t count) {
        reset();
        if (count == 0 || count > SIZE_MAX / sizeof(T)) return false;
        data_ = static_cast<T*>(acquireScratch(static_cast<size_t>(count) * sizeof(T)));
        if (data_) count_ = static_cast<size_t>(count);
        return data_ != nullptr;
    }
    void reset() {
        releaseScratch(data_);
        data_ = nullptr;
        count_ = 0;
    }

    T* get() const { return data_; }
    T& operator[](size_t i) const { return data_[i]; }
    size_t size() const { return count_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    T* data_ = nullptr;
    size_t count_ = 0;
};

// A width x height four-byte scratch image whose rows start on 64-byte
// boundaries, contents undefined; empty when either size is below 1, a row
// step would not fit in an int, or the memory cannot be had.
class ScratchImage {
public:
    ScratchImage() = default;
    ScratchImage(int32_t width, int32_t height);
    ScratchImage(ScratchImage&& o) noexcept = default;
    ScratchImage& operator=(ScratchImage&& o) noexcept = default;

    uint8_t* data() const { return block_.get(); }
    int step() const { return step_; }
    explicit operator bool() const { return static_cast<bool>(block_); }

private:
    Scratch<uint8_t> block_;
    int step_ = 0;
};

}  // namespace prim
