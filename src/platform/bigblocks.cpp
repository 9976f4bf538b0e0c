// Huge pages for the big arrays of a document (see bigblocks.h).

#include "platform/bigblocks.h"

#include "platform/error.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kHugePage = std::size_t(2) << 20;
// A region's size: room for a few dozen blocks of a big tree.
constexpr std::size_t kRegionBytes = std::size_t(32) << 20;

std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

}  // namespace

void AdviseHugePages(void* data, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    const auto from = RoundUp(reinterpret_cast<std::uintptr_t>(data), kHugePage);
    const auto to = (reinterpret_cast<std::uintptr_t>(data) + bytes) / kHugePage * kHugePage;
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void ReleasePages(void* data, std::size_t bytes)
{
    const auto from = RoundUp(reinterpret_cast<std::uintptr_t>(data), kPage);
    const auto to = (reinterpret_cast<std::uintptr_t>(data) + bytes) / kPage * kPage;
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

BlockArena::~BlockArena()
{
    for (const Region& r : m_regions)
        munmap(r.base, r.size);
}

void BlockArena::ReleaseUnused()
{
    if (m_regions.empty())
        return;
    const Region& last = m_regions.back();
    const std::size_t from = RoundUp(m_used, kPage);
    if (from < last.size)
        madvise(last.base + from, last.size - from, MADV_DONTNEED);
}

void* BlockArena::Take(std::size_t bytes)
{
    bytes = RoundUp(bytes, 64);
    if (m_regions.empty() || m_regions.back().size - m_used < bytes) {
        // A region on a 2 MiB boundary: more is mapped than needed, and
        // what lies before the boundary and after the region is given back.
        const std::size_t size = RoundUp(std::max(bytes, kRegionBytes), kHugePage);
        m_regions.reserve(m_regions.size() + 1);
        void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw AppError::FromNumber(7);
        char* raw = static_cast<char*>(mapped);
        char* base = reinterpret_cast<char*>(RoundUp(reinterpret_cast<std::uintptr_t>(raw), kHugePage));
        if (base > raw)
            munmap(raw, std::size_t(base - raw));
        if (const std::size_t tail = std::size_t(raw + size + kHugePage - (base + size)); tail > 0)
            munmap(base + size, tail);
        AdviseHugePages(base, size);
        m_regions.push_back({base, size});
        m_used = 0;
    }
    void* block = m_regions.back().base + m_used;
    m_used += bytes;
    return block;
}
