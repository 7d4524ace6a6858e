/*
 * Finds which shared objects a call brought in by comparing the dynamic linker's list of loaded
 * objects before and after it, and asks the kernel to page out the read-only loaded segments of
 * named objects. Both walk the loaded objects with dl_iterate_phdr and go by the names it reports,
 * so the list one returns fits the other.
 */
#include "platform/ColdCode.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Unnamed entries, such as the main program with its empty name, are left out.
std::set<std::string> LoadedObjects()
{
    std::set<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                static_cast<std::set<std::string>*>(data)->insert(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

struct PageOut
{
    const std::vector<std::string>* objects = nullptr;
    // Stays true unless a madvise call fails, and becomes the result.
    bool handedBack = true;
};

} // namespace

std::vector<std::string> ObjectsLoadedBy(const std::function<void()>& load)
{
    const std::set<std::string> before = LoadedObjects();
    load();
    const std::set<std::string> after = LoadedObjects();
    std::vector<std::string> added;
    // Set_difference needs both inputs sorted, which std::set gives; objects loaded before the
    // call drop out.
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
    return added;
}

bool PageOutCode(const std::vector<std::string>& objects)
{
#if defined(MADV_PAGEOUT)
    if (objects.empty())
        return true;
    PageOut pageOut{&objects};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& out = *static_cast<PageOut*>(data);
            if (info->dlpi_name == nullptr ||
                std::find(out.objects->begin(), out.objects->end(), info->dlpi_name) == out.objects->end())
                return 0;
            const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                // A writable segment holds data and relocated tables that exist nowhere else.
                if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) != 0 || segment.p_memsz == 0)
                    continue;
                // Madvise needs a page-aligned start, so it is rounded down: with 4096-byte pages,
                // 0x1234 becomes 0x1000.
                const std::uintptr_t start = (info->dlpi_addr + segment.p_vaddr) & ~(page - 1);
                const std::uintptr_t end = info->dlpi_addr + segment.p_vaddr + segment.p_memsz;
                // Advisory: the pages are read again on their next use.
                if (madvise(reinterpret_cast<void*>(start), end - start, MADV_PAGEOUT) != 0)
                    out.handedBack = false;
            }
            // Returning 0 keeps the walk going over every remaining object.
            return 0;
        },
        &pageOut);
    return pageOut.handedBack;
#else
    (void)objects;
    return false;
#endif
}
