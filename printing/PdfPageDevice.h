#pragma once

#include <QPageLayout>
#include <QPaintDevice>
#include <QString>

#include <memory>
#include <string>

class QIODevice;
class QPainter;
class QPointF;
class TPdfPageEngine;

// The faces, shaping, measuring and file buffers that the files written at the same time share stay after the last
// of them, for the files written next, until LetPdfSharedWorkGo; a kept work grown past a bound is let go instead
// (GUI thread).
void KeepPdfSharedWork();
void LetPdfSharedWorkGo();

// What keeps PDF files from being written, in Dutch, naming the library or part that is missing; empty when they
// can be. Loads what the files are written with.
[[nodiscard]] std::string PdfOutputMissing();

// A paint device that writes its pages as a PDF file through cairo's PDF surface. Text goes in as the glyphs Qt
// shaped, at the places Qt gave them, in the font files Qt drew with (found through fontconfig): cairo embeds each
// file once as a subset of its glyphs, TrueType or CFF, with a map back to the characters drawn, so the text stays
// searchable. Lines, rectangles, paths, pictures, clipping, opacity, gradients and patterned brushes are cairo's.
// It takes the place of Qt's PDF writer, which spent most of a report's time rebuilding its fonts.
// The files written at the same time (a batch, prepared before the first is finished) share the faces found, the
// shaping and measuring of their texts and the buffer they are written into, from any thread.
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
