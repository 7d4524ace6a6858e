// Test main for widget tests: one QApplication on the offscreen platform for the whole run.
#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
// GCC 12's sanitizer runtime takes a dynamic TLS block that starts 16 bytes into a page for the old glibc layout and reads its
// bounds from the 16 bytes before it, today the allocator's own header: the leak check at exit then faults scanning
// that made-up range. Qt's JPEG plugin for an image in a PDF loads libjpeg, whose 8-byte TLS block can land there.
// Without the guess the blocks are heap blocks reached from the thread's own table, so their leaks are still found.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // Qt sets the C locale from the environment; number text is ours, never the C library's.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
