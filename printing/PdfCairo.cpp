/*
 * Loads the cairo shared library at run time and fills one CairoLibrary with its function
 * pointers; Load builds it on the first call to Cairo, which keeps it and returns it from then on.
 */
#include "printing/PdfCairo.h"

#include <QLibrary>

namespace {

CairoLibrary Load()
{
    CairoLibrary cairo;
    QLibrary library(QStringLiteral("cairo"), 2);
    if (!library.load()) {
        cairo.missing = "de bibliotheek cairo (libcairo.so.2, Debian-pakket libcairo2) kan niet worden geladen: " +
                        library.errorString().toStdString();
        return cairo;
    }
    cairo.loaded = true;
// Only the first missing function sets the reason: once loaded is false, later names are still
// resolved but leave the text as it is.
#define ZORPA_CAIRO_RESOLVE(name)                                                                                      \
    cairo.name = reinterpret_cast<decltype(&::name)>(library.resolve(#name));                                          \
    if (cairo.name == nullptr && cairo.loaded) {                                                                       \
        cairo.loaded = false;                                                                                          \
        cairo.missing = "de bibliotheek cairo (libcairo.so.2) mist de functie " #name ": " +                           \
                        library.errorString().toStdString();                                                           \
    }
    ZORPA_CAIRO_FUNCTIONS(ZORPA_CAIRO_RESOLVE)
#undef ZORPA_CAIRO_RESOLVE
    return cairo;
}

} // namespace

const CairoLibrary& Cairo()
{
    // A function-local static is initialised once, thread-safely, so a failed load is kept and
    // never retried.
    static const CairoLibrary library = Load();
    return library;
}
