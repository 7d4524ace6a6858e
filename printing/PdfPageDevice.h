#pragma once

#include <QPageLayout>
#include <QPaintDevice>
#include <QString>

#include <memory>

class QIODevice;
class QPainter;
class QPointF;
class TPdfPageEngine;

// A paint device that writes its pages as a PDF 1.4 file. What the report pages draw is written directly: text
// as glyphs of the fonts Qt shaped it with (each face embedded once per file, as a subset of its own glyphs,
// with a map back to the characters drawn, so the text stays searchable), lines, rectangles and paths, and
// pictures. It takes the place of Qt's PDF writer, which spent most of a report's time rebuilding its fonts.
// The files written at the same time (a batch, prepared before the first is finished) load each face once and
// make each subset of it once, from any thread.
// Solid pens and brushes, affine transforms and no clipping: what the report outputs use.
// Tested in tests/printing/pdfpagedevice_test.cpp.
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
    QPageLayout m_layout;
    int m_resolution;
    std::unique_ptr<TPdfPageEngine> m_engine;
};
