#include "platform/WindowMemory.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

void PrefaultBackingStore(QWidget& window)
{
#if defined(__linux__)
    // Linux 5.14 and later; older kernels refuse the advice and the paint faults the pages in as before.
    constexpr int kPopulateWrite = 23; // MADV_POPULATE_WRITE
    QBackingStore* store = window.isWindow() ? window.backingStore() : nullptr;
    if (store == nullptr)
        return;
    // The repaint manager sizes the store only when it first paints; at the window's size now, it keeps this image.
    if (store->size() != window.size())
        store->resize(window.size());
    QPaintDevice* device = store->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image)
        return;
    const auto& image = *static_cast<const QImage*>(device);
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto bits = reinterpret_cast<std::uintptr_t>(image.constBits());
    const std::uintptr_t begin = (bits + page - 1) & ~(page - 1);
    const std::uintptr_t end = (bits + static_cast<std::uintptr_t>(image.sizeInBytes())) & ~(page - 1);
    if (bits != 0 && end > begin)
        (void)madvise(reinterpret_cast<void*>(begin), end - begin, kPopulateWrite);

#else
    (void)window;
#endif
}
