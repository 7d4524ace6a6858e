#pragma once

#include <QPaintEngine>

#include <memory>

class QIODevice;
class QPageLayout;
class QPainter;
class QPointF;
class QString;

// The paint engine of a PDF page device: what it draws goes through cairo's PDF surface into the file, the text as
// HarfBuzz shapes it in the font files Qt draws with. The files written at the same time share the faces found,
// the shaping and measuring of their texts and their file buffers (see TPdfPageDevice).
class TPdfPageEngine : public QPaintEngine
{
public:
    // Writes to `out` when the painter ends; the page has the given layout and is painted at `resolution` dpi.
    [[nodiscard]] static std::unique_ptr<TPdfPageEngine> Make(QIODevice& out, const QPageLayout& layout,
                                                              int resolution);

    virtual void SetTitle(const QString& title) = 0;
    virtual void SetCreator(const QString& creator) = 0;
    virtual bool NewPage() = 0;
    [[nodiscard]] virtual bool Ok() const = 0;
    virtual void DrawText(QPainter& painter, const QPointF& baseline, const QString& text) = 0;
    [[nodiscard]] virtual int TextWidth(QPainter& painter, const QString& text) = 0;
    [[nodiscard]] virtual int Ascent(QPainter& painter) = 0;

protected:
    TPdfPageEngine() : QPaintEngine(AllFeatures) {}
};
