#pragma once

#include <QPaintEngine>
#include <QtPlugin>

#include <memory>

class QIODevice;
class QPageLayout;
class QPainter;
class QPointF;
class QString;

// What the program and its PDF module (printing/pdfmodule, loaded with the first PDF file) share: the module's
// paint engine, which draws through cairo's PDF surface with the text as HarfBuzz shapes it in the font files Qt
// draws with. The files written at the same time share the faces found, the shaping and measuring of their texts
// and their file buffers (see TPdfPageDevice).
class TPdfPageEngine : public QPaintEngine
{
public:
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

// The module's object.
class IPdfEngineFactory
{
public:
    virtual ~IPdfEngineFactory() = default;
    // Writes to `out` when the painter ends; the page has the given layout and is painted at `resolution` dpi.
    [[nodiscard]] virtual std::unique_ptr<TPdfPageEngine> MakeEngine(QIODevice& out, const QPageLayout& layout,
                                                                     int resolution) = 0;
    // What the files written now share stays for the next files, until LetSharedWorkGo (GUI thread).
    virtual void KeepSharedWork() = 0;
    virtual void LetSharedWorkGo() = 0;

protected:
    IPdfEngineFactory() = default;
    IPdfEngineFactory(const IPdfEngineFactory&) = default;
    IPdfEngineFactory& operator=(const IPdfEngineFactory&) = default;
};

#define ZORPA_PDF_ENGINE_IID "nl.zorpa.Zorpa2022.PdfEngine/1"
Q_DECLARE_INTERFACE(IPdfEngineFactory, ZORPA_PDF_ENGINE_IID)

// The module's file, in the program's folder.
inline constexpr char kPdfModuleFile[] = "Zorpa2022Pdf.so";
