#include "printing/WinPrInsOutput.h"

#include "base/FileUtils.h"
#include "base/HeapThresholds.h"
#include "base/MessageBox.h"
#include "base/ScopeGuard.h"
#include "base/StrTypes.h"
#include "base/wtAlg32.h"
#include "platform/Fonts.h"
#include "platform/IdleWork.h"
#include "platform/PrinterService.h"
#include "platform/QtText.h"
#include "printing/PdfPageDevice.h"
#include "printing/ReportCanvasQt.h"
#include "printing/core/WinRtf.h"
#include "printing/vynPdfWriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <future>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr const char* kJobTitle = "Paldrim desktop software";
const char* const kFallbackFonts[] = {"Arial",   "Times New Roman", "Tahoma",
                                      "Verdana", "Courier New",     "Microsoft Sans Serif"};

// A picture of the given resolution, for measuring fonts as a device of that resolution draws them.
QImage MeasuringImage(int dpi, int width = 1, int height = 1)
{
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

// The Windows font names the reports use are drawn by their metric twins; the program's application object
// installs them too, this makes the engine independent of who starts it.
void EnsureFontSubstitutions()
{
    static const bool installed = [] {
        InstallFontSubstitutions();
        return true;
    }();
    (void)installed;
}

bool ListHolds(const QStringList& list, const std::string& name)
{
    return list.contains(QtFromCp1252(name), Qt::CaseInsensitive);
}

// Asks whether an existing report file may be replaced. It is replaced only when the new one is complete.
bool MayOverwrite(const std::string& question)
{
    return ShowMessageBox(question, TMsgDlgType::mtConfirmation, mbYes | mbNo, 0) == mrYes;
}

// Preview, printer and PDF: report lines drawn on a QPainter.
class CanvasOutput final : public ReportOutput
{
public:
    CanvasOutput(int kind, TVynPdfWriter& pdf) : m_kind(kind), m_pdf(&pdf) {}
    // A PDF painted on a thread of its own: the file is prepared and will be finished by the GUI thread, and the
    // font check is done. Says nothing itself; a failure shows in the results.
    CanvasOutput(TVynPdfWriter& pdf, std::string substituteFont, const TDeviceMetrics& metrics)
        : m_kind(OutputPdf), m_pdf(&pdf), m_metrics(metrics), m_substituteFont(std::move(substituteFont)),
          m_painted(true)
    {}
    ~CanvasOutput() override
    {
        if (m_painter.isActive())
            m_painter.end();
    }

    bool Open(TPrintEngine& engine) override
    {
        m_engine = &engine;
        switch (m_kind) {
        case OutputPreview:
            return OpenSchermOutput();
        case OutputPrinter:
            return OpenPrinterOutput();
        case OutputPdf:
            return OpenPdfOutput();
        default:
            return false;
        }
    }

    void RenderLine(const std::string& line) override
    {
        if (!m_painter.isActive())
            throw std::runtime_error("Er is geen afdruk geopend om deze regel op te zetten.");
        if (m_newPageDue)
            StartNewPage();
        struct Walker final : LineWalker
        {
            explicit Walker(CanvasOutput& out) : m_out(out) {}
            void Spacing() override { m_out.m_y += m_out.m_lineHeight / 3; }
            void Field(const std::string& text, int first, int last, bool shaded, char align) override
            {
                m_out.DrawField(text, first, last, shaded, align);
            }
            void StyleCode(char code) override { m_out.ApplyStyleCode(code); }
            void EndOfLine() override { m_out.m_y += m_out.m_lineHeight; }
            CanvasOutput& m_out;
        };
        Walker walker(*this);
        WalkLine(line, walker);
    }

    void NewPage() override
    {
        // The new page begins with its first line, so a report that ends on a page break leaves no blank page.
        if (m_kind != OutputPreview)
            m_newPageDue = true;
    }

    void Abort() override
    {
        if (m_kind == OutputPrinter && m_printer)
            m_printer->abort();
        if (m_painter.isActive())
            m_painter.end();
        if (m_kind == OutputPdf && !m_painted)
            m_pdf->Cancel();
    }

    bool Close() override
    {
        bool ended = true;
        if (m_painter.isActive())
            ended = m_painter.end();
        if (m_kind == OutputPreview)
            return true;
        if (m_painted)
            return ended;
        // A PDF's end names the file and the system's reason when it could not be written (a full disk).
        if (m_kind == OutputPdf)
            return m_pdf->FinishPdfPrinter() && ended;
        if (!ended)
            ShowErrorMessage(std::string("Fout bij het be\xEB\x69ndigen van het afdrukken:\r\n") +
                                 "De afdruktaak kon niet worden afgesloten" + "\r\n" +
                                 "Het document is mogelijk niet (helemaal) afgedrukt.",
                             false);
        return ended;
    }

    void DrawPicture(int percentage, int y, const ReportPicture& picture, double scale) override
    {
        if (const QImage* image = ImageOf(picture))
            DrawImage(percentage, y, *image, scale);
    }
    void DrawImage(int percentage, int y, const QImage& picture, double scale)
    {
        if (!m_painter.isActive() || picture.isNull())
            return;
        if (m_newPageDue)
            StartNewPage();
        const int f = N(m_painter.device()->logicalDpiX() / 96.0);
        const int printable = f * m_metrics.screenPageWidth;
        const int width = N(scale * picture.width() * f);
        const int height = N(scale * picture.height() * f);
        const int x = std::max(0, N((printable - width) * percentage / 100.0));
        m_painter.drawImage(QRect(x, y < 0 ? m_y : y, width, height), picture);
    }

private:
    bool OpenSchermOutput()
    {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        ScopeExit restore([] { QGuiApplication::restoreOverrideCursor(); });
        try {
            m_metrics = PageMetrics(*m_engine, PreviewPage(*m_engine));
            m_engine->LinesPerPage = m_metrics.linesPerPage;
            m_engine->Rtf = m_metrics.rtf;
            const double s = m_engine->PreviewScale / 100.0;
            const int pw = static_cast<int>(m_metrics.screenPageWidth * s);
            const int ph = static_cast<int>(m_metrics.screenPageHeight * s);
            const int ox = static_cast<int>(m_metrics.screenOffsetX * s);
            const int oy = static_cast<int>(m_metrics.screenOffsetY * s);
            if (m_engine->PreviewWindow == nullptr)
                throw std::runtime_error("Het afdrukvoorbeeld is niet beschikbaar.");
            m_engine->PreviewWindow->PreviewPageSize(pw + 2 * ox, ph + 2 * oy);
            QImage& picture = m_engine->PreviewWindow->PreviewPicture();
            picture = MeasuringImage(m_metrics.screenResX, pw, ph);
            picture.fill(Qt::white);
            if (!m_painter.begin(&picture))
                throw std::runtime_error("Het voorbeeld kan niet worden getekend");
            SetUpDrawing();
            return true;
        } catch (const std::exception& e) {
            ShowErrorMessage(std::string("Fout bij het openen van het afdrukvoorbeeld\r\n") + e.what(), false);
            return false;
        }
    }

    // The printer the service gives; when it is not the one chosen for the run, a warning (OK, Abort) says so.
    bool ResetPrinter()
    {
        try {
            const std::string chosen = m_engine->ChosenPrinter;
            const std::string current = Cp1252FromQt(m_printer->printerName());
            if (!chosen.empty() && LowerCaseAscii(chosen) != LowerCaseAscii(current)) {
                const int answer = ShowMessageBox("De gekozen printer (" + chosen + ") is niet beschikbaar.\r\n" +
                                                      "Afgedrukt wordt op " + current,
                                                  TMsgDlgType::mtWarning, mbOK | mbAbort, 0);
                if (answer == mrAbort)
                    return false;
            }
            return true;
        } catch (const std::exception& e) {
            ShowErrorMessage(std::string("Fout bij het herstellen van de printer\r\n") + e.what(), false);
            return false;
        }
    }

    bool OpenPrinterOutput()
    {
        try {
            m_printer = CurrentPrinterService().DefaultPrinter(QPrinter::HighResolution);
            if (!m_printer) {
                ShowMessageBox("Er is geen printer ge\xEFnstalleerd.", TMsgDlgType::mtError, mbOK, 0);
                return false;
            }
            if (!ResetPrinter())
                return false;
            m_printer->setDocName(QString::fromLatin1(kJobTitle));
            if (!m_engine->Wysiwyg)
                m_printer->setResolution(600);
            if (!CheckFont())
                return false;
            if (!m_painter.begin(m_printer.get()))
                throw std::runtime_error("De afdruktaak kon niet worden gestart");
            m_metrics = DeviceMetrics(*m_engine, m_printer.get());
            // The page the next preview shows: this printer's, as it prints.
            if (m_engine->Wysiwyg && m_engine->PrinterPagePrinted)
                m_engine->PrinterPagePrinted(PageOfPrinter(*m_printer));
            m_engine->LinesPerPage = m_metrics.linesPerPage;
            m_engine->Rtf = m_metrics.rtf;
            SetUpDrawing();
            return true;
        } catch (const std::exception& e) {
            if (m_painter.isActive()) {
                m_printer->abort();
                m_painter.end();
            }
            ShowErrorMessage(std::string("Fout bij het openen van de printer: ") + e.what(), false);
            return false;
        }
    }

    bool OpenPdfOutput()
    {
        if (m_painted) {
            if (m_pdf->Writer() == nullptr || !m_painter.begin(m_pdf->Writer()))
                return false;
            m_painter.translate(m_metrics.offsetX, m_metrics.offsetY);
            SetUpDrawing();
            return true;
        }
        const std::string& path = m_engine->OutputFileName;
        if (FileExists(path) && !MayOverwrite("Het Pdf-bestand is al aanwezig: \r\n" + path + "\r\n" +
                                              "Wilt u dit bestand overschrijven? "))
            return false;
        if (!m_pdf->StartPdfPrinter(path, {}))
            return false;
        try {
            if (!CheckFont()) {
                m_pdf->Cancel();
                return false;
            }
            if (!m_painter.begin(m_pdf->Writer()))
                throw std::runtime_error("Het Pdf-bestand kan niet worden beschreven");
            // A PDF has no printer: the default geometry, drawn from the page's physical offsets.
            m_metrics = PageMetrics(*m_engine, nullptr);
            m_engine->LinesPerPage = m_metrics.linesPerPage;
            m_engine->Rtf = m_metrics.rtf;
            m_painter.translate(m_metrics.offsetX, m_metrics.offsetY);
            SetUpDrawing();
            return true;
        } catch (const std::exception& e) {
            if (m_painter.isActive())
                m_painter.end();
            m_pdf->Cancel();
            ShowErrorMessage(std::string("Fout bij het openen van de printer: ") + e.what(), false);
            return false;
        }
    }

    bool CheckFont()
    {
        std::string name = m_engine->StandardFont.name;
        if (!FontFallback(PrinterFontList(), name, m_engine->ConfiguredFont))
            return false;
        if (name != m_engine->StandardFont.name)
            m_substituteFont = name;
        return true;
    }

    // BerekenGlobalePrintervariabelen.
    void SetUpDrawing()
    {
        ApplyFont(m_engine->StandardFont);
        if (m_kind == OutputPreview) {
            const double s = m_engine->PreviewScale / 100.0;
            m_charWidth = s * m_metrics.screenCharWidth;
            m_lineHeight = static_cast<int>(m_metrics.screenLineHeight * s);
            m_leading = static_cast<int>(m_metrics.screenLeading * s);
        } else {
            m_charWidth = m_metrics.digitWidth;
            m_lineHeight = m_metrics.lineHeight;
            m_leading = m_metrics.leading;
        }
        m_engine->CharWidth = m_charWidth;
        m_engine->LineHeight = m_lineHeight;
        m_engine->Leading = m_leading;
        m_penWidth = std::max(1, m_engine->StandardFont.bold ? m_lineHeight / 10 : m_lineHeight / 16);
        m_y = 0;
    }

    void StartNewPage()
    {
        m_newPageDue = false;
        if (m_kind == OutputPrinter && m_printer)
            m_printer->newPage();
        else if (m_kind == OutputPdf && m_pdf->Writer() != nullptr)
            m_pdf->Writer()->NewPage();
        m_y = 0;
    }

    void ApplyFont(const ReportFont& font)
    {
        ReportFont used = font;
        if (!m_substituteFont.empty())
            used.name = m_substituteFont;
        if (m_kind == OutputPreview)
            used.size = ApplyPreviewFontSize(*m_engine, font.size);
        m_font = MakeQFont(used);
        // A PDF keeps outlines, never hinted ones: the hinting interpreter would only cost time.
        if (m_kind == OutputPdf)
            m_font.setHintingPreference(QFont::PreferNoHinting);
        m_painter.setFont(m_font);
        m_ownBold = used.bold;
        m_ownItalic = used.italic;
    }

    void ApplyStyleCode(char code)
    {
        const TPrintEngine& e = *m_engine;
        switch (code) {
        case rc::BoldSubHeading:
            ApplyFont(e.BoldSubHeadingFont);
            return;
        case rc::Heading2:
            ApplyFont(e.Heading2Font);
            return;
        case rc::Standard:
            ApplyFont(e.StandardFont);
            return;
        case rc::Heading1:
            ApplyFont(e.Heading1Font);
            return;
        case rc::SubHeading:
            ApplyFont(e.SubHeadingFont);
            return;
        case rc::PageHeading:
            ApplyFont(e.PageHeadingFont);
            return;
        case rc::ItalicOn:
            m_font.setItalic(true);
            break;
        case rc::ItalicOff:
            m_font.setItalic(m_ownItalic);
            break;
        case rc::UnderlineOn:
            m_font.setUnderline(true);
            break;
        case rc::UnderlineOff:
            m_font.setUnderline(false);
            break;
        case rc::BoldOn:
            m_font.setBold(true);
            break;
        case rc::BoldOff:
            m_font.setBold(m_ownBold);
            break;
        default:
            return;
        }
        m_painter.setFont(m_font);
    }

    int StartX(int c) const { return ColumnStartX(c, m_charWidth); }
    int EndX(int c) const { return ColumnEndX(c, m_charWidth); }

    void DrawField(const std::string& text, int first, int last, bool shaded, char align)
    {
        const int grey = m_engine->ShadeLevel;
        const bool shade = shaded && grey != 255;
        if (shade) {
            const QColor colour(grey, grey, grey);
            m_painter.fillRect(QRect(QPoint(StartX(first), m_y), QPoint(EndX(last), m_y + m_lineHeight - 1)), colour);
            if (m_leading > 0)
                m_painter.fillRect(QRect(QPoint(StartX(first), m_y - m_leading), QPoint(EndX(last), m_y - 1)), colour);
        }
        PrintText(text, first, last, shade, align);
    }

    void DrawRule(int x1, int x2, int y, int width)
    {
        QPen pen(Qt::black);
        pen.setWidth(width);
        pen.setCapStyle(Qt::FlatCap);
        m_painter.setPen(pen);
        m_painter.drawLine(x1, y, x2, y);
    }

    void PrintText(const std::string& raw, int c, int e, bool shaded, char align)
    {
        const QFontMetrics fm = m_painter.fontMetrics();
        // A PDF file is written beside others that share the shaping and measuring of their texts.
        TPdfPageDevice* pdf = m_kind == OutputPdf ? m_pdf->Writer() : nullptr;
        const auto width = [&](const std::string& t) {
            return pdf != nullptr ? pdf->TextWidth(m_painter, QtFromCp1252(t)) : fm.horizontalAdvance(QtFromCp1252(t));
        };
        std::string text = raw;
        int x = StartX(c);
        if (align == rc::Fill) {
            if (text.empty())
                return;
            if (text[0] == '-') {
                DrawRule(StartX(c), EndX(e), m_y + m_lineHeight / 2, m_penWidth);
                return;
            }
            if (text[0] == '=') {
                DrawRule(StartX(c), EndX(e), m_y + m_lineHeight / 2, 2 * m_penWidth);
                return;
            }
            if (text[0] == m_engine->RuleChar) {
                if (m_engine->RuleStyle == 1) {
                    DrawRule(StartX(c), EndX(e), m_y, m_penWidth);
                    DrawRule(StartX(c), EndX(e), m_y + 2 * m_penWidth, m_penWidth);
                } else if (m_engine->RuleStyle == 2) {
                    DrawRule(StartX(c), EndX(e), m_y, 2 * m_penWidth);
                }
                return;
            }
            const int w = std::max(1, width(text));
            const int times = std::clamp((EndX(e) - StartX(c)) / w, 1, 10000);
            std::string repeated;
            for (int i = 0; i < times; ++i)
                repeated += text;
            text = repeated;
        } else {
            const PlacedText placed = PlaceText(text, c, e, align, m_charWidth, width);
            x = placed.x;
            text = placed.text;
        }
        if (text.empty())
            return;
        const int grey = m_engine->ShadeLevel;
        // On the zoomed preview a font can be a pixel taller than the scaled line: an opaque text box would wipe the
        // descenders of the line above. The white page and the shading are there already.
        m_painter.setBackgroundMode(m_kind == OutputPreview ? Qt::TransparentMode : Qt::OpaqueMode);
        m_painter.setBackground(shaded ? QColor(grey, grey, grey) : QColor(Qt::white));
        m_painter.setPen(Qt::black);
        if (pdf != nullptr)
            pdf->DrawText(m_painter, QPoint(x, m_y + pdf->Ascent(m_painter)), QtFromCp1252(text));
        else
            m_painter.drawText(QPoint(x, m_y + fm.ascent()), QtFromCp1252(text));
    }

    int m_kind;
    TVynPdfWriter* m_pdf;
    TPrintEngine* m_engine = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    TDeviceMetrics m_metrics;
    QFont m_font;
    std::string m_substituteFont;
    bool m_painted = false; // painting a file prepared and finished elsewhere
    bool m_ownBold = false;
    bool m_ownItalic = false;
    double m_charWidth = 1;
    int m_lineHeight = 1;
    int m_leading = 0;
    int m_penWidth = 1;
    int m_y = 0;
    bool m_newPageDue = false;
};

// The RTF file: written to a temporary file beside the target and renamed over it when the run ends whole.
class RtfOutput final : public ReportOutput
{
public:
    bool Open(TPrintEngine& engine) override
    {
        m_engine = &engine;
        const std::string& path = engine.OutputFileName;
        const std::string description = "editor bestand";
        if (FileExists(path) && !MayOverwrite("Het " + description + " is al aanwezig: " + "\r\n" +
                                              ExtractNamePart(path) + "\r\n" + "Wilt u dit bestand overschrijven? "))
            return false;
        // A failure names the report the user asked for, not the scratch file it is written through.
        const std::string shown = engine.ReportFileName.empty() ? path : engine.ReportFileName;
        try {
            if (path.empty())
                throw std::runtime_error("geen bestandsnaam");
            std::string error;
            m_replacement = std::make_unique<FileReplacement>();
            if (!m_replacement->Open(path, &error))
                throw std::runtime_error(error);
            m_file = std::make_unique<QFile>();
            if (!m_file->open(m_replacement->Descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
                throw std::runtime_error(Cp1252FromQt(m_file->errorString()));
            const TDeviceMetrics metrics = PageMetrics(engine, PreviewPage(engine));
            engine.LinesPerPage = metrics.linesPerPage;
            engine.Rtf = metrics.rtf;
            engine.RtfWriter->SetLayout(metrics.rtf, static_cast<int>(engine.PageHeaderLines.size()), engine.TopLines,
                                        metrics.landscape);
            engine.RtfWriter->SetSink([this](const std::string& line) {
                const std::string bytes = line + "\r\n";
                if (m_file->write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
                    throw std::runtime_error(Cp1252FromQt(m_file->errorString()));
            });
            return true;
        } catch (const std::exception& e) {
            ShowErrorMessage("Fout bij openen " + description + "\r\n" + shown + "\r\n" + e.what(), false);
            m_file.reset();
            m_replacement.reset();
            return false;
        }
    }

    void RenderLine(const std::string& line) override { m_engine->RtfWriter->RenderLine(line); }
    void NewPage() override { m_engine->RtfWriter->PageBreak(); }
    bool StartDocument() override { return m_engine->RtfWriter->StartDocument(); }
    void FinishDocument(const std::vector<std::string>& header, int topLines) override
    {
        m_engine->RtfWriter->WriteHeader(header, topLines);
        m_engine->RtfWriter->EndDocument();
    }
    void Abort() override
    {
        Detach();
        m_file.reset();
        m_replacement.reset();
    }
    bool Close() override
    {
        Detach();
        if (!m_file)
            return false;
        std::string note;
        if ((m_file->isOpen() && !m_file->flush()) || m_file->error() != QFileDevice::NoError)
            note = Cp1252FromQt(m_file->errorString());
        m_file.reset();
        const bool committed = note.empty() && m_replacement->Commit(&note);
        m_replacement.reset();
        if (!committed)
            ShowErrorMessage(
                "Bestand niet aangemaakt: \r\n" +
                    (m_engine->ReportFileName.empty() ? m_engine->OutputFileName : m_engine->ReportFileName) + "\r\n" +
                    note,
                false);
        return committed;
    }
    [[nodiscard]] int BottomReserve() const override { return 8; }

private:
    void Detach()
    {
        if (m_engine != nullptr)
            m_engine->RtfWriter->SetSink({});
    }

    TPrintEngine* m_engine = nullptr;
    std::unique_ptr<FileReplacement> m_replacement;
    std::unique_ptr<QFile> m_file;
};

} // namespace

int N(double value) { return static_cast<int>(std::nearbyint(value)); }

QFont MakeQFont(const ReportFont& font)
{
    EnsureFontSubstitutions();
    QFont f = DrawingFont(QtFromCp1252(font.name));
    f.setPointSize(std::max(1, font.size));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

PrinterPage PageOfPrinter(const QPrinter& printer)
{
    PrinterPage page;
    page.resolution = printer.resolution();
    const QRect paint = printer.pageLayout().paintRectPixels(page.resolution);
    page.left = paint.left();
    page.top = paint.top();
    page.width = paint.width();
    page.height = paint.height();
    page.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    return page;
}

const PrinterPage* PreviewPage(const TPrintEngine& engine)
{
    return engine.Wysiwyg && engine.KnownPrinterPage ? &*engine.KnownPrinterPage : nullptr;
}

TDeviceMetrics DeviceMetrics(const TPrintEngine& engine, QPrinter* printer)
{
    if (printer == nullptr)
        return PageMetrics(engine, nullptr);
    PrinterPage page = PageOfPrinter(*printer);
    if (!engine.Wysiwyg) {
        // Only its orientation counts.
        const bool landscape = page.landscape;
        page = {};
        page.landscape = landscape;
    }
    return PageMetrics(engine, &page);
}

TDeviceMetrics PageMetrics(const TPrintEngine& engine, const PrinterPage* page)
{
    TDeviceMetrics m;
    if (page != nullptr && page->landscape) {
        m.landscape = true;
        std::swap(m.pageWidth, m.pageHeight);
    }
    if (engine.Wysiwyg && page != nullptr) {
        const TDeviceMetrics defaults = m;
        try {
            const int res = page->resolution;
            if (res < 72 || res > 10000)
                throw std::runtime_error("de printer geeft een resolutie van " + std::to_string(res) + " dpi");
            if (page->left < 0)
                throw std::runtime_error("de printer geeft een linkermarge van " + std::to_string(page->left));
            if (page->top < 0)
                throw std::runtime_error("de printer geeft een bovenmarge van " + std::to_string(page->top));
            m.resX = m.resY = res;
            m.offsetX = page->left;
            m.offsetY = page->top;
            m.pageWidth = page->width;
            m.pageHeight = page->height;
        } catch (const std::exception& e) {
            m = defaults;
            ShowErrorMessage(std::string("Fout bij ophalen gegevens printer:\r\n") + e.what() + "\r\n" + "\r\n" +
                                 "Ga naar in menu Bestand naar Afdrukinstellingen, " + "\r\n" +
                                 "en verwijder het vinkje bij " + "\r\n" +
                                 "\"De papierafmetingen van de printer gebruiken\"",
                             false);
        }
    }
    const QFont font = MakeQFont(engine.StandardFont);
    QImage screen = MeasuringImage(96);
    const QFontMetrics screenMetrics(font, &screen);
    m.screenResX = screen.logicalDpiX();
    m.screenResY = screen.logicalDpiY();
    m.screenLineHeight = std::max(1, screenMetrics.height() + screenMetrics.leading());
    m.screenLeading = screenMetrics.leading();
    QImage device = MeasuringImage(m.resY);
    const QFontMetrics deviceMetrics(font, &device);
    m.digitWidth =
        deviceMetrics.horizontalAdvance(QStringLiteral("88")) - deviceMetrics.horizontalAdvance(QStringLiteral("8"));
    m.rtf.leftOffset = m.offsetX * 1440 / m.resX;
    m.rtf.topOffset = m.offsetY * 1440 / m.resY;
    m.rtf.charWidth = N(m.digitWidth * 1440.0 / m.resX);
    m.rtf.lineHeight = m.screenLineHeight * 1440 / m.screenResY;
    m.screenPageWidth = m.pageWidth * m.screenResX / m.resX;
    m.screenPageHeight = m.pageHeight * m.screenResY / m.resY;
    m.screenOffsetX = m.offsetX * m.screenResX / m.resX;
    m.screenOffsetY = m.offsetY * m.screenResY / m.resY;
    m.linesPerPage = m.screenPageHeight / m.screenLineHeight;
    m.screenCharWidth = static_cast<double>(m.screenResX) * m.digitWidth / m.resX;
    m.lineHeight = m.screenLineHeight * m.resY / m.screenResY;
    m.leading = m.screenLeading * m.resY / m.screenResY;
    return m;
}

int ColumnStartX(int column, double charWidth) { return N((column - 1) * charWidth) + 1; }

int ColumnEndX(int column, double charWidth) { return N(column * charWidth); }

PlacedText PlaceText(const std::string& text, int first, int last, char align, double charWidth,
                     const std::function<int(const std::string&)>& width)
{
    PlacedText placed{ColumnStartX(first, charWidth), text};
    std::string& t = placed.text;
    if (align == rc::AlignRight) {
        // Measured with its trailing blanks, drawn without: "Ja " ends a blank's width before the edge.
        const std::size_t lead = t.find_first_not_of(' ');
        t = lead == std::string::npos ? std::string() : t.substr(lead);
        placed.x = ColumnEndX(last, charWidth) - width(t);
        t.erase(t.find_last_not_of(' ') + 1);
    } else if (align == rc::AlignCentre) {
        t = Trim(t);
        const int start = ColumnStartX(first, charWidth);
        placed.x = start + (ColumnEndX(last, charWidth) - start + 1 - width(t)) / 2;
    } else {
        const std::size_t end = t.find_last_not_of(' ');
        t.erase(end == std::string::npos ? 0 : end + 1);
    }
    return placed;
}

QStringList PrinterFontList()
{
    EnsureFontSubstitutions();
    QStringList list = QFontDatabase::families();
    for (const QString& name : QFont::substitutions())
        if (!list.contains(name, Qt::CaseInsensitive))
            list.append(name);
    return list;
}

bool FontFallback(QStringList list, std::string& name, const std::string& configured)
{
    std::string message;
    bool changed = false;
    if (!list.isEmpty()) {
        message = "Het gekozen lettertype " + name + " is niet beschikbaar. ";
        for (int i = 0; i < 6 && !ListHolds(list, name); ++i) {
            name = kFallbackFonts[i];
            changed = true;
        }
    } else {
        message = "Geen enkel lettertype gevonden. \r\nIs er een printer aangesloten?";
        changed = true;
        for (const char* f : kFallbackFonts)
            list.append(QString::fromLatin1(f));
    }
    if (!ListHolds(list, configured)) {
        name = Cp1252FromQt(list.first());
        changed = true;
    }
    if (changed)
        return ShowMessageBox(message + "\r\n" + "Als lettertype wordt gebruikt " + name, TMsgDlgType::mtWarning,
                              mbOK | mbCancel, 0) != mrCancel;
    return true;
}

int ApplyPreviewFontSize(TPrintEngine& engine, int size)
{
    size = std::max(size, 1);
    int used = static_cast<int>(size * engine.PreviewScaleInt / 100.0 + 0.0001);
    bool clamped = false;
    if (used <= 4) {
        used = 5;
        clamped = true;
    } else if (used > 16) {
        used = 16;
        clamped = true;
    }
    engine.PreviewScale = static_cast<double>(used) / size * 100.0;
    if (clamped)
        engine.PreviewScaleInt = static_cast<int>(engine.PreviewScale + 0.0001);
    return used;
}

// --- PDF files painted in parallel ---

// One file of a batch: prepared and finished on the GUI thread, painted on its own thread from the recorded run.
struct TPdfBatch::Job
{
    struct Step
    {
        enum class Kind : std::uint8_t { Line, NewPage, Picture } kind = Kind::Line;
        std::string line;
        int percentage = 0;
        int y = 0;
        QImage picture;
        double scale = 1;
    };
    std::string fileName;
    std::string shownName; // the report the user asked for
    TVynPdfWriter writer;
    std::string substituteFont;
    TDeviceMetrics metrics;
    // What the painting reads of the engine, as it was when the run began.
    TPrintEngine engine;
    std::vector<Step> steps;
    bool painted = false;
    // Synced on the painting thread, beside the painting of the other files, rather than one after another as the
    // batch ends; not when one thread paints them all, where it would hold up the next file.
    bool syncWhenPainted = false;
    // The painting reached its end: the file's own end says whether it was written, and why not.
    bool ended = false;
    std::future<void> done;

    void Paint()
    {
        try {
            CanvasOutput out(writer, substituteFont, metrics);
            if (!out.Open(engine))
                return;
            for (const Step& step : steps) {
                switch (step.kind) {
                case Step::Kind::Line:
                    out.RenderLine(step.line);
                    break;
                case Step::Kind::NewPage:
                    out.NewPage();
                    break;
                case Step::Kind::Picture:
                    out.DrawImage(step.percentage, step.y, step.picture, step.scale);
                    break;
                }
            }
            ended = true;
            painted = out.Close();
            if (painted && syncWhenPainted)
                writer.FlushPainted();
        } catch (const std::exception&) {
            painted = false;
        }
    }
};

namespace {

TPdfBatch* s_batch = nullptr;

bool s_largeBlocksHeld = false;

// The PDF writer builds each file in a buffer of 256 KB and more. glibc maps such blocks anew or grows and shrinks the
// thread's heap around them, so each file faults in freshly zeroed pages and each unmap stops the other painting
// threads to flush their TLBs. While a batch runs they
// stay in the heap and are reused; ReleaseLargeBlocks ends that as the batch ends.
void HoldLargeBlocksInHeap()
{
    SetHeapThresholds({32 * 1024 * 1024, 64 * 1024 * 1024});
    s_largeBlocksHeld = true;
}

// A PDF run inside a batch: the questions, the font check and the geometry here, the painting on a thread.
class RecordingPdfOutput final : public ReportOutput
{
public:
    explicit RecordingPdfOutput(TPdfBatch& batch) : m_batch(batch) {}

    bool Open(TPrintEngine& engine) override
    {
        const std::string& path = engine.OutputFileName;
        if (FileExists(path) && !MayOverwrite("Het Pdf-bestand is al aanwezig: \r\n" + path + "\r\n" +
                                              "Wilt u dit bestand overschrijven? "))
            return false;
        auto job = std::make_unique<TPdfBatch::Job>();
        job->fileName = path;
        job->shownName = engine.ReportFileName.empty() ? path : engine.ReportFileName;
        if (!job->writer.StartPdfPrinter(path, {}, job->shownName))
            return false;
        std::string font = engine.StandardFont.name;
        if (!FontFallback(PrinterFontList(), font, engine.ConfiguredFont)) {
            job->writer.Cancel();
            return false;
        }
        if (font != engine.StandardFont.name)
            job->substituteFont = font;
        const TDeviceMetrics& metrics = job->metrics = PageMetrics(engine, nullptr);
        engine.LinesPerPage = metrics.linesPerPage;
        engine.Rtf = metrics.rtf;
        engine.CharWidth = metrics.digitWidth;
        engine.LineHeight = metrics.lineHeight;
        engine.Leading = metrics.leading;
        TPrintEngine& copy = job->engine;
        copy.PrintOutputKind = OutputPdf;
        copy.OutputFileName = path;
        copy.Wysiwyg = engine.Wysiwyg;
        copy.ShadeLevel = engine.ShadeLevel;
        copy.RuleChar = engine.RuleChar;
        copy.RuleStyle = engine.RuleStyle;
        copy.ConfiguredFont = engine.ConfiguredFont;
        copy.StandardFont = engine.StandardFont;
        copy.Heading1Font = engine.Heading1Font;
        copy.Heading2Font = engine.Heading2Font;
        copy.SubHeadingFont = engine.SubHeadingFont;
        copy.PageHeadingFont = engine.PageHeadingFont;
        copy.BoldSubHeadingFont = engine.BoldSubHeadingFont;
        m_job = std::move(job);
        return true;
    }

    void RenderLine(const std::string& line) override
    {
        if (!m_job)
            throw std::runtime_error("Er is geen afdruk geopend om deze regel op te zetten.");
        TPdfBatch::Job::Step step;
        step.line = line;
        m_job->steps.push_back(std::move(step));
    }

    void NewPage() override
    {
        if (!m_job)
            return;
        TPdfBatch::Job::Step step;
        step.kind = TPdfBatch::Job::Step::Kind::NewPage;
        m_job->steps.push_back(std::move(step));
    }

    void DrawPicture(int percentage, int y, const ReportPicture& drawn, double scale) override
    {
        const QImage* image = ImageOf(drawn);
        if (!m_job || image == nullptr || image->isNull())
            return;
        const QImage& picture = *image;
        TPdfBatch::Job::Step step;
        step.kind = TPdfBatch::Job::Step::Kind::Picture;
        step.percentage = percentage;
        step.y = y;
        step.picture = picture;
        step.scale = scale;
        m_job->steps.push_back(std::move(step));
    }

    void Abort() override
    {
        if (m_job)
            m_job->writer.Cancel();
        m_job.reset();
    }

    bool Close() override
    {
        if (!m_job)
            return false;
        m_batch.Start(std::move(m_job));
        return true;
    }

private:
    TPdfBatch& m_batch;
    std::unique_ptr<TPdfBatch::Job> m_job;
};

// malloc_trim gives back the free pages inside a thread's heap but not its top, where the large blocks of a batch
// ended: glibc trims that only when the thread itself frees 64 KB or more and the top is above the trim threshold.
// Run by a painting thread as it ends, under glibc's defaults (EndKeptPaintingThreads).
void TrimThisThreadsHeap()
{
#if defined(__GLIBC__)
    constexpr std::size_t kBlock = 96 * 1024; // above the trigger, below the default mmap threshold
    auto* block = static_cast<volatile char*>(std::malloc(kBlock));
    if (block != nullptr)
        block[0] = 0; // a pair the compiler may not drop
    std::free(const_cast<char*>(block));
#endif
}

struct TrimHeapAtThreadEnd
{
    TrimHeapAtThreadEnd() = default;
    ~TrimHeapAtThreadEnd() { TrimThisThreadsHeap(); }
    TrimHeapAtThreadEnd(const TrimHeapAtThreadEnd&) = delete;
    TrimHeapAtThreadEnd& operator=(const TrimHeapAtThreadEnd&) = delete;
};

void ReleaseLargeBlocks()
{
    if (!s_largeBlocksHeld)
        return;
    UseProgramHeapThresholds();
    s_largeBlocksHeld = false;
}

// The painting threads, kept between batches. Qt keeps fonts per thread (its font caches and FreeType faces, the
// shaping plans), so a thread made for a batch loaded the report's fonts and its heap anew for every batch; kept,
// and warmed while the program is idle (PreparePdfPainting), a batch's files are painted at once. Three warm threads
// paint the files of a batch side by side, sharing the shaping of their texts; before they are warmed, one thread
// paints them (three cold threads loaded the fonts three times for twice the CPU). They end after some minutes
// without a batch, and with them their fonts and heaps.
constexpr int kPaintingThreads = 3;
int s_paintingKeptMs = kPdfPaintingKeptMs;

QPointer<QThreadPool> s_painting;
QPointer<QTimer> s_paintingEnd;
bool s_paintingWarm = false;

// The kept threads; null without an application object, which ends them.
QThreadPool* KeptPaintingThreads()
{
    if (s_painting.isNull() && QCoreApplication::instance() != nullptr) {
        s_painting = new QThreadPool(QCoreApplication::instance());
        s_painting->setMaxThreadCount(kPaintingThreads);
        s_painting->setExpiryTimeout(-1);
    }
    return s_painting.data();
}

void EndKeptPaintingThreads()
{
    if (s_painting.isNull())
        return;
    const ScopedDefaultHeapThresholds trimming;
#if defined(__GLIBC__)
    // A thread's heap trims its top down to the pad glibc keeps above it (128 KB, its documented default), which
    // malloc_trim leaves: three threads left about 0,3 MB resident there. No pad while they end.
    constexpr int kGlibcTopPad = 128 * 1024;
    mallopt(M_TOP_PAD, 0);
    const ScopeExit padAgain([] { mallopt(M_TOP_PAD, kGlibcTopPad); });
#endif
    delete s_painting.data();
    s_paintingWarm = false;
    // Once the threads are gone: nothing of theirs holds a face then.
    LetPdfSharedWorkGo();
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    HandBackPdfModuleCode();
}

// After a batch, or after the preparation: the threads end once no batch came for a while.
void KeepPaintingThreadsForAWhile()
{
    if (QCoreApplication::instance() == nullptr)
        return;
    if (s_paintingEnd.isNull()) {
        s_paintingEnd = new QTimer(QCoreApplication::instance());
        s_paintingEnd->setSingleShot(true);
        QObject::connect(s_paintingEnd, &QTimer::timeout, s_paintingEnd, [] {
            if (s_batch == nullptr)
                EndKeptPaintingThreads();
        });
    }
    s_paintingEnd->start(s_paintingKeptMs);
}

// Runs `work` once on each of the kept threads: each waits until all have begun, so no two run on one thread.
void RunOnEachPaintingThread(QThreadPool& threads, const std::function<void()>& work)
{
    struct Meeting
    {
        std::mutex guard;
        std::condition_variable all;
        int arrived = 0;
    };
    auto meeting = std::make_shared<Meeting>();
    for (int i = 0; i < threads.maxThreadCount(); ++i)
        threads.start([meeting, work, count = threads.maxThreadCount()] {
            static thread_local TrimHeapAtThreadEnd trim;
            (void)trim;
            {
                std::unique_lock<std::mutex> lock(meeting->guard);
                ++meeting->arrived;
                meeting->all.notify_all();
                // A thread that is not there in time (a batch holds it) is no reason to wait on: the work is
                // only a preparation.
                meeting->all.wait_for(lock, std::chrono::seconds(2), [&] { return meeting->arrived >= count; });
            }
            work();
        });
}

} // namespace

void GiveBackFreeMemoryWhenIdle()
{
    static QPointer<QTimer> pending;
    if (!pending.isNull() || QCoreApplication::instance() == nullptr)
        return;
    pending = new QTimer(QCoreApplication::instance());
    pending->setSingleShot(true);
    QObject::connect(pending, &QTimer::timeout, pending, [] {
        pending->deleteLater();
        pending = nullptr;
        if (s_batch != nullptr)
            return; // the batch gives it back when it ends
        const ScopedDefaultHeapThresholds trimming;
        // Not the tops of the kept painting threads' heaps, which malloc_trim leaves: the next batch would fault
        // them in again. Each thread trims its own as it ends.
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    });
    pending->start(0);
}

void KeepPdfPaintingThreadsFor(int ms)
{
    s_paintingKeptMs = ms;
    if (!s_paintingEnd.isNull() && s_paintingEnd->isActive())
        s_paintingEnd->start(ms);
}

bool PdfPaintingPrepared() { return s_paintingWarm && !s_painting.isNull(); }

namespace {

void PreparePdfPaintingIn(const std::vector<ReportFont>& fonts)
{
    if (s_batch != nullptr)
        return;
    if (s_paintingWarm) {
        KeepPaintingThreadsForAWhile();
        return;
    }
    // The PDF module is checked on a thread of its own, and loaded here once it is, on the GUI thread: the
    // preparation tries again shortly rather than wait. The load waits for the user to be quiet again, as the idle
    // slice that started this did: a millisecond of loading landed inside a key or click that came meanwhile.
    // Without the module there is nothing to prepare (the first PDF says why).
    const qint64 quietLeft = IdleWork::kQuietMs - IdleWork::SinceLastInput();
    if (!PdfOutputReady() || quietLeft > 0) {
        QTimer::singleShot(static_cast<int>(std::clamp<qint64>(quietLeft, 10, IdleWork::kQuietMs)),
                           QCoreApplication::instance(), [fonts] { PreparePdfPaintingIn(fonts); });
        return;
    }
    if (!PdfOutputMissing().empty())
        return;
    QThreadPool* threads = KeptPaintingThreads();
    if (threads == nullptr)
        return;
    s_paintingWarm = true;
    threads->setMaxThreadCount(kPaintingThreads);
    // Each font as a PDF run sets it, measured and drawn on a page that goes nowhere: the thread's font engines
    // and their shaping are loaded, and cairo's writing of a file has run once.
    RunOnEachPaintingThread(*threads, [fonts] {
        QBuffer nowhere;
        nowhere.open(QIODevice::WriteOnly);
        TPdfPageDevice device(nowhere,
                              QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)), 600);
        QPainter painter(&device);
        const QString sample = QStringLiteral("Erfbelasting \u20AC 1.234.567,89");
        qreal y = 0;
        for (const ReportFont& used : fonts)
            for (const bool bold : {false, true}) {
                QFont font = MakeQFont(used);
                font.setHintingPreference(QFont::PreferNoHinting);
                font.setBold(bold || used.bold);
                painter.setFont(font);
                (void)QFontMetricsF(font, &device).horizontalAdvance(sample);
                device.DrawText(painter, QPointF(100, y += 100), sample);
            }
        painter.end();
    });
    KeepPaintingThreadsForAWhile();
}

} // namespace

void PreparePdfPainting(const TPrintEngine& engine)
{
    PreparePdfPaintingIn({engine.StandardFont, engine.Heading1Font, engine.Heading2Font, engine.SubHeadingFont,
                          engine.BoldSubHeadingFont, engine.PageHeadingFont});
}

TPdfBatch::TPdfBatch() : m_previous(s_batch)
{
    if (m_previous == nullptr)
        HoldLargeBlocksInHeap();
    s_batch = this;
}

TPdfBatch::~TPdfBatch()
{
    // Not finished: the files are dropped, as a run that fails half-way leaves nothing.
    for (const auto& job : m_jobs) {
        if (job->done.valid())
            job->done.wait();
        job->writer.Cancel();
    }
    m_jobs.clear();
    EndPainting();
    s_batch = m_previous;
    if (m_previous == nullptr)
        GiveBackFreeMemoryWhenIdle();
}

void TPdfBatch::EndPainting()
{
    if (m_previous == nullptr)
        ReleaseLargeBlocks();
    if (m_threads == nullptr)
        return;
    m_threads = nullptr;
    m_ownThreads.reset();
    KeepPaintingThreadsForAWhile();
}

void TPdfBatch::Start(std::unique_ptr<Job> job)
{
    Job& started = *job;
    auto finished = std::make_shared<std::promise<void>>();
    started.done = finished->get_future();
    m_jobs.push_back(std::move(job));
    if (m_threads == nullptr) {
        m_threads = KeptPaintingThreads();
        if (m_threads == nullptr) {
            m_ownThreads = std::make_unique<QThreadPool>();
            m_threads = m_ownThreads.get();
        } else {
            // Kept with the threads: the same texts in the same fonts are printed again after an edit.
            KeepPdfSharedWork();
        }
        m_threads->setMaxThreadCount(s_paintingWarm ? kPaintingThreads : 1);
    }
    started.syncWhenPainted = m_threads->maxThreadCount() > 1;
    m_threads->start([&started, finished] {
        static thread_local TrimHeapAtThreadEnd trim;
        (void)trim;
        started.Paint();
        finished->set_value();
    });
}

std::map<std::string, bool> TPdfBatch::Finish()
{
    std::map<std::string, bool> made;
    for (const auto& job : m_jobs) {
        if (job->done.valid())
            job->done.wait();
        if (job->painted || job->ended) {
            made[job->fileName] = job->writer.FinishPdfPrinter() && job->painted;
            continue;
        }
        job->writer.Cancel();
        ShowErrorMessage(std::string("Fout bij het be\xEB\x69ndigen van het afdrukken:\r\n") +
                             "Het Pdf-bestand kan niet worden beschreven: " + job->shownName,
                         false);
        made[job->fileName] = false;
    }
    m_jobs.clear();
    EndPainting();
    return made;
}

std::unique_ptr<ReportOutput> MakeStandardOutput(TPrintEngine& engine, TVynPdfWriter& pdf)
{
    switch (engine.PrintOutputKind) {
    case OutputPdf:
        if (s_batch != nullptr)
            return std::make_unique<RecordingPdfOutput>(*s_batch);
        return std::make_unique<CanvasOutput>(engine.PrintOutputKind, pdf);
    case OutputPreview:
    case OutputPrinter:
        return std::make_unique<CanvasOutput>(engine.PrintOutputKind, pdf);
    case OutputRtf:
        return std::make_unique<RtfOutput>();
    default:
        return nullptr;
    }
}
