#pragma once

#include <QPageLayout>
#include <QPaintDevice>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <string>

class QIODevice;
class QPainter;
class QPointF;
class TPdfPageEngine;

// The PDF files are written by a module of the program's own (kPdfModuleFile, beside the program), loaded with the
// first of them: it links cairo, HarfBuzz, fontconfig and FreeType, which stay out of the program's start.

// What keeps PDF files from being written, in Dutch (cp1252), naming the library or module that is missing or
// damaged; empty when they can be. Loads the module (GUI thread); on another thread only says whether it is.
[[nodiscard]] std::string PdfOutputMissing();
// Whether PdfOutputMissing gives its answer without waiting: the module is loaded, or its check is done. Else the
// check begins, on a thread of its own (GUI thread).
[[nodiscard]] bool PdfOutputReady();

// The faces, shaping, measuring and file buffers that the files written at the same time share stay after the last
// of them, for the files written next, until LetPdfSharedWorkGo; a kept work grown past a bound, or one whose font
// files changed since, is let go instead (GUI thread).
void KeepPdfSharedWork();
void LetPdfSharedWorkGo();
// The module's code and that of the libraries it brought in is handed back to the system once no PDF is being
// written for a while; the next batch reads it from the files again (GUI thread).
void HandBackPdfModuleCode();

// For programs other than the program (tests, benchmarks): the PDF module is looked for in `folder`, where it was
// built, instead of beside the program. Made by a source the build generates for them.
class PdfModuleFolder
{
public:
    explicit PdfModuleFolder(const char* folder);
};

// For benchmarks: while one lives (GUI thread), the devices made take their engines from `factory` in place of the
// module's, as a recorder of what is drawn.
class IPdfEngineFactory;
class ScopedPdfEngineFactory
{
public:
    explicit ScopedPdfEngineFactory(IPdfEngineFactory& factory);
    ~ScopedPdfEngineFactory();
    ScopedPdfEngineFactory(const ScopedPdfEngineFactory&) = delete;
    ScopedPdfEngineFactory& operator=(const ScopedPdfEngineFactory&) = delete;

private:
    IPdfEngineFactory* m_before;
};

class TPdfPageDevice final : public QPaintDevice
{
public:
    // Writes to `out` when the painter ends; the page has the given layout and is painted at `resolution` dpi.
    TPdfPageDevice(QIODevice& out, const QPageLayout& layout, int resolution);
    ~TPdfPageDevice() override;
    TPdfPageDevice(const TPdfPageDevice&) = delete;
    TPdfPageDevice& operator=(const TPdfPageDevice&) = delete;

    void SetTitle(const QString& title);
    void SetCreator(const QString& creator);
    // Ends the page being painted and starts the next; false when no painter is active.
    bool NewPage();
    // False once writing the file failed.
    [[nodiscard]] bool Ok() const;

    // What QPainter::drawText(baseline, text) draws with the painter's font, pen and background, the painter active
    // on this device. The files written at the same time share the shaping: a text one of them shaped before in
    // the same font is written from that, without the painter shaping it again.
    void DrawText(QPainter& painter, const QPointF& baseline, const QString& text);
    // What the painter's font metrics give (horizontalAdvance, ascent), measured once for the files written at the
    // same time.
    [[nodiscard]] int TextWidth(QPainter& painter, const QString& text);
    [[nodiscard]] int Ascent(QPainter& painter);

    [[nodiscard]] QPaintEngine* paintEngine() const override;

protected:
    [[nodiscard]] int metric(PaintDeviceMetric metric) const override;

private:
    int m_resolution;
    // The painter asks for these with every font it sets: worked out once.
    QRect m_paintPixels;
    QSize m_paintMillimetres;
    std::unique_ptr<TPdfPageEngine> m_engine;
};
