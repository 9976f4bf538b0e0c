#pragma once
// Memory for the large arrays of a big document: its bytes as read, its
// tree's records and Tags. Filled once and kept, they are given the system's
// huge pages where it has them (transparent huge pages, asked for with
// madvise): one page fault for 2 MiB instead of one for each 4 KiB, which
// costs much where page faults are dear (on a virtual machine filling
// hundreds of megabytes a page at a time took about a second).
//
// A BlockArena hands out blocks one after another from regions of its own,
// on 2 MiB boundaries, and frees them all when it goes; a BlockPtr is a
// block that its owner frees with delete[] or that an arena holds.

#include <cstddef>
#include <memory>
#include <vector>

// Asks for huge pages over the 2 MiB pages that lie wholly inside the range
// (nothing for a range too small to hold one). Only a hint: nothing changes
// where the system has none.
void AdviseHugePages(void* data, std::size_t bytes);

// Gives back the pages wholly inside the range (of an arena's block): their
// content is lost, and they are made anew, zeroed, when next written.
void ReleasePages(void* data, std::size_t bytes);

class BlockArena {
public:
    BlockArena() = default;
    ~BlockArena();
    BlockArena(const BlockArena&) = delete;
    BlockArena& operator=(const BlockArena&) = delete;

    // Room for `bytes` (a multiple of 64 bytes is kept for each), untouched:
    // the pages are made when first written. Raises 7 when the system has
    // no room.
    void* Take(std::size_t bytes);
    // Gives back the pages of the last region beyond what was taken (a huge
    // page there is split): what comes after is taken anew.
    void ReleaseUnused();

private:
    struct Region {
        char* base;
        std::size_t size;
    };
    std::vector<Region> m_regions;
    std::size_t m_used = 0;  // of the last region
};

template <typename T>
struct BlockDelete {
    bool owned = true;  // false: an arena holds the block
    void operator()(T* p) const
    {
        if (owned)
            delete[] p;
    }
};
template <typename T>
using BlockPtr = std::unique_ptr<T[], BlockDelete<T>>;

// A block of `n` elements, left uninitialised: from the arena when one is
// given, else from the heap.
template <typename T>
BlockPtr<T> MakeBlock(std::size_t n, BlockArena* arena)
{
    if (arena)
        return BlockPtr<T>(static_cast<T*>(arena->Take(n * sizeof(T))), BlockDelete<T>{false});
    return BlockPtr<T>(new T[n]);
}
