#include "printing/PdfPageDevice.h"

#include "printing/WinPrInsOutput.h"
#include "tests/printing/OutsideTools.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <map>
#include <vector>

namespace {

const QPageLayout kA4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));

// Texts as the reports draw them: every face, Windows-1252 beyond ASCII, pairs the font kerns and letters it could
// join.
const std::vector<QString> kTexts = {
    QStringLiteral("Persoonlijke gegevens"),
    QStringLiteral("Vrijstelling kind \u20AC 1.234.567,89"),
    QStringLiteral("Wa Te Vo AV officieel fijn"),
    QStringLiteral("\u00E9\u00EB\u00EF\u00DF\u00FF \u0152\u0153 \u2030 \u2018\u2019\u201C\u201D \u2013\u2014 \u00A7"),
    QStringLiteral("Totaal verschuldigd over de twee overlijdens"),
};

QFont DrawnFont(bool bold, bool italic, int size = 10)
{
    ReportFont font;
    font.name = "Arial";
    font.size = size;
    font.bold = bold;
    font.italic = italic;
    QFont f = MakeQFont(font);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QImage Picture()
{
    QImage image(40, 20, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 6, y * 12, 200, x < 30 ? 255 : 0));
    return image;
}

// Two pages drawn as the report output draws them: text over an opaque background, shaded fields, rules, an
// underline and a picture.
void PaintReport(QPainter& painter, const std::function<void()>& newPage)
{
    painter.translate(100, 100);
    int y = 400;
    for (int page = 0; page < 2; ++page) {
        for (std::size_t i = 0; i < kTexts.size(); ++i) {
            const bool bold = (i % 2) == 1;
            const bool italic = (i % 4) >= 2;
            painter.setFont(DrawnFont(bold, italic, 8 + 2 * static_cast<int>(i)));
            painter.fillRect(QRect(QPoint(369, y), QPoint(1800, y + 90)), QColor(220, 220, 220));
            painter.setBackgroundMode(Qt::OpaqueMode);
            painter.setBackground(i == 2 ? QColor(220, 220, 220) : QColor(Qt::white));
            painter.setPen(Qt::black);
            painter.drawText(QPoint(369, y + painter.fontMetrics().ascent()), kTexts[i]);
            y += 150;
        }
        QFont underlined = DrawnFont(false, false);
        underlined.setUnderline(true);
        painter.setFont(underlined);
        painter.drawText(QPoint(369, y + 80), QStringLiteral("Onderstreept"));
        QPen pen(Qt::black);
        pen.setWidth(5);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(369, y + 120, 3910, y + 120);
        pen.setWidth(10);
        painter.setPen(pen);
        painter.drawLine(369, y + 160, 3910, y + 160);
        painter.drawImage(QRect(2000, 400, 800, 400), Picture());
        if (page == 0)
            newPage();
        y = 300;
    }
}

QByteArray OwnPdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TPdfPageDevice device(buffer, kA4, 600);
    device.SetTitle(QStringLiteral("Rapport \u00E9\u010D"));
    device.SetCreator(QStringLiteral("Paldrim desktop software"));
    QPainter painter(&device);
    PaintReport(painter, [&device] { EXPECT_TRUE(device.NewPage()); });
    EXPECT_TRUE(painter.end());
    EXPECT_TRUE(device.Ok());
    return buffer.data();
}

// The reference: Qt's own writer, as the program used before.
QByteArray QtPdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    writer.setPageLayout(kA4);
    QPainter painter(&writer);
    PaintReport(painter, [&writer] { writer.newPage(); });
    painter.end();
    return buffer.data();
}

// The objects of a PDF written without object streams, by number.
struct PdfFile
{
    explicit PdfFile(QByteArray data) : bytes(std::move(data))
    {
        static const QRegularExpression object(QStringLiteral("(\\d+) 0 obj\\n"));
        const QString text = QString::fromLatin1(bytes);
        auto it = object.globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            const qsizetype start = m.capturedEnd();
            const qsizetype end = bytes.indexOf("endobj", start);
            objects[m.captured(1).toInt()] = {m.capturedStart(), bytes.mid(start, end - start)};
        }
    }

    [[nodiscard]] QByteArray Dictionary(int number) const
    {
        const QByteArray& body = objects.at(number).second;
        const qsizetype stream = body.indexOf(">>\nstream\n");
        return stream < 0 ? body : body.left(stream + 2);
    }

    [[nodiscard]] QByteArray Stream(int number) const
    {
        const QByteArray& body = objects.at(number).second;
        const qsizetype start = body.indexOf(">>\nstream\n") + 10;
        const qsizetype end = body.lastIndexOf("\nendstream");
        QByteArray data = body.mid(start, end - start);
        if (!Dictionary(number).contains("/FlateDecode"))
            return data;
        // qUncompress wants the expected length first; it grows its buffer when that is too small.
        return qUncompress(QByteArray("\0\0\0\1", 4) + data);
    }

    [[nodiscard]] static int Reference(const QByteArray& dictionary, const char* key)
    {
        static const QRegularExpression number(QStringLiteral("^\\s*\\[?(\\d+) 0 R"));
        const qsizetype at = dictionary.indexOf(key);
        if (at < 0)
            return 0;
        const auto m = number.match(QString::fromLatin1(dictionary.mid(at + qstrlen(key))));
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }

    QByteArray bytes;
    std::map<int, std::pair<qsizetype, QByteArray>> objects; // offset and body
};

// The text of the content streams through each font's map back to characters, one entry per text object.
std::vector<QString> ExtractText(const PdfFile& pdf)
{
    std::map<QByteArray, std::map<int, QString>> maps;
    for (const auto& [number, object] : pdf.objects) {
        const QByteArray dictionary = pdf.Dictionary(number);
        if (!dictionary.contains("/Subtype /Type0"))
            continue;
        std::map<int, QString>& map = maps["/F" + QByteArray::number(number)];
        static const QRegularExpression entry(QStringLiteral("<([0-9A-F]{4})> <([0-9A-F]+)>\\n"));
        auto it = entry.globalMatch(QString::fromLatin1(pdf.Stream(PdfFile::Reference(dictionary, "/ToUnicode"))));
        while (it.hasNext()) {
            const auto m = it.next();
            QString text;
            const QString hex = m.captured(2);
            for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
                text += QChar(hex.mid(i, 4).toUShort(nullptr, 16));
            map[m.captured(1).toInt(nullptr, 16)] = text;
        }
    }
    std::vector<QString> texts;
    static const QRegularExpression textObject(QStringLiteral("BT (/F\\d+) .*?\\[(.*?)\\] TJ ET"),
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression glyphs(QStringLiteral("<([0-9A-F]*)>"));
    for (const auto& [number, object] : pdf.objects) {
        if (pdf.Dictionary(number).contains("/Type") || pdf.Dictionary(number).contains("/Length1") ||
            !object.second.contains("stream"))
            continue;
        auto it = textObject.globalMatch(QString::fromLatin1(pdf.Stream(number)));
        while (it.hasNext()) {
            const auto m = it.next();
            const std::map<int, QString>& map = maps[m.captured(1).toLatin1()];
            QString text;
            auto g = glyphs.globalMatch(m.captured(2));
            while (g.hasNext()) {
                const QString hex = g.next().captured(1);
                for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) {
                    const auto found = map.find(hex.mid(i, 4).toInt(nullptr, 16));
                    text += found == map.end() ? QStringLiteral("?") : found->second;
                }
            }
            texts.push_back(text);
        }
    }
    return texts;
}

TEST(PdfPageDevice, WritesAFileWhoseCrossReferencesAndFontsAreWhole)
{
    const PdfFile pdf(OwnPdf());
    ASSERT_TRUE(pdf.bytes.startsWith("%PDF-1.4\n"));
    ASSERT_TRUE(pdf.bytes.endsWith("%%EOF\n"));
    const qsizetype startxref = pdf.bytes.lastIndexOf("startxref\n");
    const qsizetype xref = pdf.bytes.mid(startxref + 10).split('\n').first().toLongLong();
    ASSERT_EQ(pdf.bytes.mid(xref, 5), "xref\n");
    const QList<QByteArray> rows = pdf.bytes.mid(xref).split('\n');
    const int count = rows[1].split(' ')[1].toInt();
    EXPECT_EQ(count, static_cast<int>(pdf.objects.size()) + 1);
    for (int n = 1; n < count; ++n) {
        const qsizetype offset = rows[2 + n].left(10).toLongLong();
        EXPECT_EQ(pdf.bytes.mid(offset, QByteArray::number(n).size() + 7), QByteArray::number(n) + " 0 obj\n")
            << "object " << n;
    }

    int fonts = 0;
    int images = 0;
    for (const auto& [number, object] : pdf.objects) {
        const QByteArray dictionary = pdf.Dictionary(number);
        if (dictionary.contains("/Subtype /Image"))
            ++images;
        if (!dictionary.contains("/Subtype /Type0"))
            continue;
        ++fonts;
        const int cid = PdfFile::Reference(dictionary, "/DescendantFonts");
        const int descriptor = PdfFile::Reference(pdf.Dictionary(cid), "/FontDescriptor");
        const QByteArray descriptorDictionary = pdf.Dictionary(descriptor);
        EXPECT_TRUE(descriptorDictionary.contains("/FontName /")) << descriptorDictionary.toStdString();
        const int file = PdfFile::Reference(descriptorDictionary, "/FontFile2");
        ASSERT_NE(file, 0) << "font " << number << " is not embedded";
        const QByteArray program = pdf.Stream(file);
        EXPECT_TRUE(program.startsWith(QByteArray("\0\1\0\0", 4)));
        EXPECT_TRUE(pdf.Dictionary(file).contains("/Length1 " + QByteArray::number(program.size()) + ' '));
        for (const char* table : {"glyf", "head", "hhea", "hmtx", "loca", "maxp"})
            EXPECT_TRUE(program.left(300).contains(table)) << table;
        EXPECT_NE(PdfFile::Reference(dictionary, "/ToUnicode"), 0);
    }
    EXPECT_EQ(fonts, 4); // regular, bold, italic, bold italic
    EXPECT_EQ(images, 4); // a picture and its transparency, on each page
    EXPECT_TRUE(pdf.bytes.contains("/Count 2 "));
    EXPECT_TRUE(pdf.bytes.contains("/MediaBox [0 0 595 842 ]"));
    // UTF-16, the byte 0D of U+010D escaped: a bare one would be read as a line end.
    static constexpr char kTitle[] = "/Title (\xFE\xFF\0R\0a\0p\0p\0o\0r\0t\0 \0\xE9\x01\\r)";
    EXPECT_TRUE(pdf.bytes.contains(QByteArray(kTitle, sizeof kTitle - 1)));
}

TEST(PdfPageDevice, TheTextReadsBackAsItWasDrawn)
{
    const PdfFile pdf(OwnPdf());
    std::vector<QString> expected;
    for (int page = 0; page < 2; ++page) {
        expected.insert(expected.end(), kTexts.begin(), kTexts.end());
        expected.push_back(QStringLiteral("Onderstreept"));
    }
    EXPECT_EQ(ExtractText(pdf), expected);

    // And as a reader of PDF files finds it.
    const QString pdftotext = prtest::Tool("pdftotext", "poppler-utils");
    if (pdftotext.isEmpty())
        return;
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("eigen.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf.bytes);
    file.close();
    const QString text = prtest::RunTool(pdftotext, {file.fileName(), QStringLiteral("-")});
    for (const QString& drawn : kTexts)
        EXPECT_TRUE(text.contains(drawn)) << drawn.toStdString();
}

// Rendered by poppler, the pages look as Qt's own writer made them: the glyphs in the same places (their outlines
// differ only by Qt's rebuilding them, a pixel's edge here and there), the rules, fields and the picture.
TEST(PdfPageDevice, PagesLookAsQtsWriterDrewThem)
{
    const QString pdftoppm = prtest::Tool("pdftoppm", "poppler-utils");
    if (pdftoppm.isEmpty())
        return;
    QTemporaryDir dir;
    const auto render = [&](const QByteArray& bytes, const QString& name) {
        QFile file(dir.filePath(name + QStringLiteral(".pdf")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        prtest::RunTool(pdftoppm, {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-gray"),
                                   file.fileName(), dir.filePath(name)});
    };
    render(OwnPdf(), QStringLiteral("eigen"));
    render(QtPdf(), QStringLiteral("qt"));
    for (const char* page : {"-1.pgm", "-2.pgm"}) {
        const QImage own(dir.filePath(QStringLiteral("eigen")) + QLatin1String(page));
        const QImage qt(dir.filePath(QStringLiteral("qt")) + QLatin1String(page));
        ASSERT_FALSE(own.isNull());
        ASSERT_EQ(own.size(), qt.size());
        int inked = 0;
        int differing = 0;
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x) {
                const int a = qGray(own.pixel(x, y));
                const int b = qGray(qt.pixel(x, y));
                inked += b < 128 ? 1 : 0;
                differing += std::abs(a - b) > 96 ? 1 : 0;
            }
        EXPECT_GT(inked, 2000);
        EXPECT_LT(differing, inked / 100) << page << ": " << differing << " of " << inked << " inked pixels differ";
    }
}

// The report's texts drawn as the PDF output draws them (`viaDevice`): measured, placed on the ascent and written
// through the device, so that a text drawn before (in this file or one written beside it) is not shaped again; or
// through the painter alone, measured by its font metrics. The fields are right-aligned by their measured widths,
// some shaded, one underlined.
void PaintTexts(TPdfPageDevice& device, QPainter& painter, bool viaDevice)
{
    const auto width = [&](const QString& text) {
        return viaDevice ? device.TextWidth(painter, text) : painter.fontMetrics().horizontalAdvance(text);
    };
    const auto ascent = [&] { return viaDevice ? device.Ascent(painter) : painter.fontMetrics().ascent(); };
    const auto draw = [&](QPoint at, const QString& text) {
        if (viaDevice)
            device.DrawText(painter, at, text);
        else
            painter.drawText(at, text);
    };
    painter.translate(100, 100);
    int y = 400;
    for (int page = 0; page < 2; ++page) {
        for (int round = 0; round < 2; ++round)
            for (std::size_t i = 0; i < kTexts.size(); ++i) {
                painter.setFont(DrawnFont((i % 2) == 1, (i % 4) >= 2, 8 + 2 * static_cast<int>(i)));
                const bool shaded = (i + static_cast<std::size_t>(round)) % 3 == 0;
                painter.setBackgroundMode(Qt::OpaqueMode);
                painter.setBackground(shaded ? QColor(220, 220, 220) : QColor(Qt::white));
                painter.setPen(Qt::black);
                const int x = 3900 - width(kTexts[i]);
                draw(QPoint(x, y + ascent()), kTexts[i]);
                y += 120;
            }
        QFont underlined = DrawnFont(false, false);
        underlined.setUnderline(true);
        painter.setFont(underlined);
        draw(QPoint(369, y + 80), QStringLiteral("Onderstreept"));
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.setFont(DrawnFont(true, false));
        draw(QPoint(369, y + 200), kTexts[0]);
        if (page == 0) {
            EXPECT_TRUE(device.NewPage());
        }
        y = 300;
    }
}

void PaintThroughDevice(TPdfPageDevice& device, QPainter& painter) { PaintTexts(device, painter, true); }

void PaintThroughPainter(TPdfPageDevice& device, QPainter& painter) { PaintTexts(device, painter, false); }

// The texts of the painting above, in the order drawn.
std::vector<QString> TextsPainted()
{
    std::vector<QString> texts;
    for (int page = 0; page < 2; ++page) {
        for (int round = 0; round < 2; ++round)
            texts.insert(texts.end(), kTexts.begin(), kTexts.end());
        texts.push_back(QStringLiteral("Onderstreept"));
        texts.push_back(kTexts[0]);
    }
    return texts;
}

// A file painted on a device of its own; `along` are devices written at the same time.
class PaintedFile
{
public:
    PaintedFile() : m_device(std::make_unique<TPdfPageDevice>(m_buffer, kA4, 600))
    {
        m_buffer.open(QIODevice::WriteOnly);
    }

    QByteArray Paint(const std::function<void(TPdfPageDevice&, QPainter&)>& paint)
    {
        QPainter painter(m_device.get());
        paint(*m_device, painter);
        EXPECT_TRUE(painter.end());
        EXPECT_TRUE(m_device->Ok());
        // The moment of writing is the one thing two files of the same pages may differ in: its digits become
        // zeros, the offsets stay.
        QByteArray bytes = m_buffer.data();
        const qsizetype date = bytes.indexOf("/CreationDate (D:");
        EXPECT_GE(date, 0);
        for (qsizetype at = date + 17; at >= 17 && at < bytes.size() && bytes[at] != 'Z'; ++at)
            bytes[at] = '0';
        return bytes;
    }

private:
    QBuffer m_buffer;
    std::unique_ptr<TPdfPageDevice> m_device;
};

// A file whose cross references point at its objects and whose fonts are embedded whole, with the text given.
void ExpectWholeWithText(const QByteArray& bytes, const std::vector<QString>& texts)
{
    const PdfFile pdf(bytes);
    const qsizetype startxref = pdf.bytes.lastIndexOf("startxref\n");
    const qsizetype xref = pdf.bytes.mid(startxref + 10).split('\n').first().toLongLong();
    ASSERT_EQ(pdf.bytes.mid(xref, 5), "xref\n");
    const QList<QByteArray> rows = pdf.bytes.mid(xref).split('\n');
    const int count = rows[1].split(' ')[1].toInt();
    for (int n = 1; n < count; ++n)
        EXPECT_EQ(pdf.bytes.mid(rows[2 + n].left(10).toLongLong(), QByteArray::number(n).size() + 7),
                  QByteArray::number(n) + " 0 obj\n");
    for (const auto& [number, object] : pdf.objects) {
        const QByteArray dictionary = pdf.Dictionary(number);
        if (!dictionary.contains("/Subtype /Type0"))
            continue;
        const int cid = PdfFile::Reference(dictionary, "/DescendantFonts");
        const int file = PdfFile::Reference(pdf.Dictionary(PdfFile::Reference(pdf.Dictionary(cid), "/FontDescriptor")),
                                            "/FontFile2");
        const QByteArray program = pdf.Stream(file);
        EXPECT_TRUE(program.startsWith(QByteArray("\0\1\0\0", 4)));
        EXPECT_TRUE(pdf.Dictionary(file).contains("/Length1 " + QByteArray::number(program.size()) + ' '));
    }
    EXPECT_EQ(ExtractText(pdf), texts);
}

// Files written side by side share the shaping of their texts and the subsets of their fonts; each file is still
// the one the painter alone draws (the shading behind a text, its place, the fonts and the map back to
// characters), whether its texts were shaped for it, met before in the same file or taken from the other file.
TEST(PdfPageDevice, FilesWrittenTogetherAreEachTheFileThePainterDraws)
{
    QByteArray alone;
    {
        PaintedFile file;
        alone = file.Paint(PaintThroughPainter);
    }
    PaintedFile first;
    PaintedFile second;
    const QByteArray shapedHere = first.Paint(PaintThroughDevice);
    const QByteArray shapedBefore = second.Paint(PaintThroughDevice);
    EXPECT_EQ(shapedHere, alone);
    EXPECT_EQ(shapedBefore, alone);
    ExpectWholeWithText(shapedBefore, TextsPainted());
}

// Painting threads write their files at the same time, sharing what they load and shape: each file is whole and
// reads back, as the file painted alone.
TEST(PdfPageDevice, FilesPaintedOnThreadsAtOnceAreEachWhole)
{
    QByteArray alone;
    {
        PaintedFile file;
        alone = file.Paint(PaintThroughPainter);
    }
    constexpr int kFiles = 6;
    std::vector<std::unique_ptr<PaintedFile>> files;
    for (int i = 0; i < kFiles; ++i)
        files.push_back(std::make_unique<PaintedFile>());
    std::vector<std::future<QByteArray>> painted;
    for (int i = 0; i < kFiles; ++i)
        painted.push_back(std::async(std::launch::async, [&file = *files[static_cast<std::size_t>(i)]] {
            return file.Paint(PaintThroughDevice);
        }));
    for (auto& file : painted) {
        const QByteArray bytes = file.get();
        EXPECT_EQ(bytes, alone);
        ExpectWholeWithText(bytes, TextsPainted());
    }
}

} // namespace
