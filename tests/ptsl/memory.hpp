// Test memory resources: one that records what it hands out, one that has none to give.
#pragma once
#include <cstddef>
#include <memory_resource>
#include <new>
#include <vector>

namespace ptsltest {

class RecordingMemory final : public std::pmr::memory_resource {
  public:
    struct Block {
        const char* p;
        std::size_t size, align;
    };
    std::vector<Block> blocks;
    ~RecordingMemory() override {
        for (const Block& b : blocks)
            ::operator delete(const_cast<char*>(b.p), std::align_val_t(b.align));
    }
    // Whether [p, p+n) lies inside one handed-out block.
    bool owns(const char* p, std::size_t n) const {
        for (const Block& b : blocks)
            if (p >= b.p && p + n <= b.p + b.size) return true;
        return false;
    }

  private:
    void* do_allocate(std::size_t n, std::size_t align) override {
        auto* p = static_cast<char*>(::operator new(n, std::align_val_t(align)));
        blocks.push_back({p, n, align});
        return p;
    }
    void do_deallocate(void*, std::size_t, std::size_t) override {} // freed as a whole
    bool do_is_equal(const memory_resource& o) const noexcept override {
        return this == &o;
    }
};

class NoMemory final : public std::pmr::memory_resource {
    void* do_allocate(std::size_t, std::size_t) override {
        throw std::bad_alloc();
    }
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const memory_resource& o) const noexcept override {
        return this == &o;
    }
};

} // namespace ptsltest
