// A window whose backing store is made and faulted in when it shows: its pages are in place before the first paint,
// and the repaint manager keeps that store and still paints the whole window into it.
#include "platform/WindowMemory.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// Whether the kernel takes the advice that faults a range in ahead (Linux 5.14 and later).
bool KernelFaultsInAhead()
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* probe = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    const bool taken = madvise(probe, page, 23) == 0; // MADV_POPULATE_WRITE
    munmap(probe, page);
    return taken;
}

// The share of the image's whole pages that are resident.
double ResidentShare(const QImage& image)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto bits = reinterpret_cast<std::uintptr_t>(image.constBits());
    const std::uintptr_t begin = (bits + page - 1) & ~(page - 1);
    const std::uintptr_t end = (bits + static_cast<std::uintptr_t>(image.sizeInBytes())) & ~(page - 1);
    if (end <= begin)
        return 0;
    std::vector<unsigned char> resident((end - begin) / page);
    if (mincore(reinterpret_cast<void*>(begin), end - begin, resident.data()) != 0)
        return 0;
    std::size_t in = 0;
    for (const unsigned char r : resident)
        in += r & 1U;
    return static_cast<double>(in) / static_cast<double>(resident.size());
}

// Left half red, right half blue, a black frame: every pixel is painted.
class PaintedWindow final : public QWidget
{
public:
    double residentAtShow = -1;
    QSize storeAtShow;

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        PrefaultBackingStore(*this);
        storeAtShow = backingStore()->size();
        QPaintDevice* device = backingStore()->paintDevice();
        if (device != nullptr && device->devType() == QInternal::Image)
            residentAtShow = ResidentShare(*static_cast<const QImage*>(device));
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width() / 2, height()), Qt::red);
        painter.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), Qt::blue);
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

TEST(WindowMemory, BackingStoreFaultedInAtShowAndPaintedWhole)
{
    PaintedWindow window;
    window.resize(640, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    EXPECT_EQ(window.storeAtShow, window.size());
    if (KernelFaultsInAhead()) {
        EXPECT_EQ(window.residentAtShow, 1.0);
    }
    QPaintDevice* device = window.backingStore()->paintDevice();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->devType(), QInternal::Image);
    const QImage shown = static_cast<const QImage*>(device)->convertToFormat(QImage::Format_RGB32);
    const QImage expected = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), expected.size());
    EXPECT_TRUE(shown == expected);
}

} // namespace
