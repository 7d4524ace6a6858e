#include "printing/PdfPageDevice.h"

#include "printing/WinPrInsOutput.h"
#include "tests/printing/OutsideTools.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QLinearGradient>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <link.h>

#include <functional>
#include <future>
#include <map>
#include <optional>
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

// A PDF file on disk for the outside tools.
QString Saved(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    return file.fileName();
}

// qpdf finds the file whole (cross references, streams, fonts), and pdffonts finds every font embedded, with a
// map back to the characters; gives pdffonts' rows.
QStringList ExpectWholeWithEmbeddedFonts(const QString& file)
{
    const QString qpdf = prtest::Tool("qpdf", "qpdf");
    const QString pdffonts = prtest::Tool("pdffonts", "poppler-utils");
    if (qpdf.isEmpty() || pdffonts.isEmpty())
        return {};
    const QString check = prtest::RunTool(qpdf, {QStringLiteral("--check"), file});
    EXPECT_TRUE(check.contains(QStringLiteral("No syntax or stream encoding errors found"))) << check.toStdString();
    // name  type  encoding  emb sub uni  object ID, after two lines of heading
    QStringList rows = prtest::RunTool(pdffonts, {file}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    for (const QString& row : rows) {
        const QStringList columns = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        EXPECT_GE(columns.size(), 7) << row.toStdString();
        if (columns.size() < 7)
            continue;
        EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes")) << "not embedded: " << row.toStdString();
        EXPECT_EQ(columns[columns.size() - 3], QStringLiteral("yes")) << "no map to text: " << row.toStdString();
    }
    return rows;
}

// The text of a file as poppler reads it, one line of the page a line.
QString TextOf(const QString& file)
{
    const QString pdftotext = prtest::Tool("pdftotext", "poppler-utils");
    if (pdftotext.isEmpty())
        return {};
    return prtest::RunTool(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
}

bool CairoLoaded()
{
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "libcairo.so") != nullptr)
                *static_cast<bool*>(data) = true;
            return 0;
        },
        &found);
    return found;
}

// cairo and what it brings (the PDF module) are no part of the program's start: they come with the first PDF file.
// Checked in a process of its own, where no file was written before.
TEST(PdfPageDevice, CairoIsLoadedWithTheFirstFile)
{
    if (qEnvironmentVariableIsEmpty("ZORPA_FRESH_PROCESS")) {
        QProcess fresh;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZORPA_FRESH_PROCESS"), QStringLiteral("1"));
        fresh.setProcessEnvironment(environment);
        fresh.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=PdfPageDevice.CairoIsLoadedWithTheFirstFile")});
        ASSERT_TRUE(fresh.waitForFinished(60000));
        EXPECT_EQ(fresh.exitCode(), 0) << fresh.readAllStandardOutput().toStdString();
        return;
    }
    EXPECT_FALSE(CairoLoaded()) << "at the start";
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TPdfPageDevice device(buffer, kA4, 600);
    QPainter painter(&device);
    painter.drawLine(0, 0, 100, 100);
    ASSERT_TRUE(painter.end());
    EXPECT_TRUE(device.Ok());
    EXPECT_TRUE(CairoLoaded());
    EXPECT_TRUE(buffer.data().startsWith("%PDF-"));
}

// Without a library the PDF module links (cairo here), or with the module damaged, no file is written and the
// reason names what is missing. Each in a process of its own, where the module was not loaded before.
TEST(PdfPageDevice, WithoutItsModuleOrItsLibrariesTheReasonNamesWhatIsMissing)
{
    const QByteArray mode = qgetenv("ZORPA_PDF_MODULE_CASE");
    if (!mode.isEmpty()) {
        std::optional<PdfModuleFolder> folder;
        if (mode == "damaged")
            folder.emplace(qgetenv("ZORPA_PDF_MODULE_FOLDER").constData());
        const std::string missing = PdfOutputMissing();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        TPdfPageDevice device(buffer, kA4, 600);
        QPainter painter;
        EXPECT_FALSE(painter.begin(&device));
        EXPECT_FALSE(device.Ok());
        EXPECT_TRUE(buffer.data().isEmpty());
        std::printf("reason: %s\n", missing.c_str());
        return;
    }
    QTemporaryDir dir;
    // The module cut short, as a copy broken off halfway.
    QFile built(QDir(QStringLiteral(ZORPA_PDF_MODULE_DIR)).filePath(QStringLiteral("Zorpa2022Pdf.so")));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    Saved(dir, QStringLiteral("Zorpa2022Pdf.so"), built.read(built.size() / 2));
    // A library of cairo's name that is none.
    Saved(dir, QStringLiteral("libcairo.so.2"), QByteArray("geen bibliotheek"));
    struct Case
    {
        const char* mode;
        const char* variable;
        QString value;
        QString named; // in the reason
    };
    const std::vector<Case> cases = {
        {"damaged", "ZORPA_PDF_MODULE_FOLDER", dir.path(), QStringLiteral("Zorpa2022Pdf.so")},
        {"without cairo", "LD_LIBRARY_PATH", dir.path(), QStringLiteral("libcairo.so.2")},
    };
    for (const Case& c : cases) {
        QProcess fresh;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZORPA_PDF_MODULE_CASE"), QString::fromLatin1(c.mode));
        environment.insert(QString::fromLatin1(c.variable), c.value);
        fresh.setProcessEnvironment(environment);
        fresh.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=PdfPageDevice.") +
                     QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())});
        ASSERT_TRUE(fresh.waitForFinished(60000)) << c.mode;
        const QString output = QString::fromLocal8Bit(fresh.readAllStandardOutput());
        EXPECT_EQ(fresh.exitCode(), 0) << c.mode << ": " << output.toStdString();
        const QString reason = output.section(QStringLiteral("reason: "), 1).section(QLatin1Char('\n'), 0, 0);
        EXPECT_TRUE(reason.contains(c.named)) << c.mode << ": " << reason.toStdString();
    }
}

TEST(PdfPageDevice, WritesAWholeFileWithItsFontsEmbedded)
{
    QTemporaryDir dir;
    const QString file = Saved(dir, QStringLiteral("eigen.pdf"), OwnPdf());
    const QStringList fonts = ExpectWholeWithEmbeddedFonts(file);
    EXPECT_EQ(fonts.size(), 4) << fonts.join(QLatin1Char('\n')).toStdString(); // regular, bold, italic, bold italic
    const QString pdfinfo = prtest::Tool("pdfinfo", "poppler-utils");
    if (pdfinfo.isEmpty())
        return;
    const QString info = prtest::RunTool(pdfinfo, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 842(\\.\\d+)? pts"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Rapport \u00E9\u010D"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Paldrim desktop software"))) << info.toStdString();
}

TEST(PdfPageDevice, TheTextReadsBackAsItWasDrawn)
{
    QTemporaryDir dir;
    const QString text = TextOf(Saved(dir, QStringLiteral("eigen.pdf"), OwnPdf()));
    for (const QString& drawn : kTexts)
        EXPECT_EQ(text.count(drawn), 2) << drawn.toStdString() << " in\n" << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Onderstreept")), 2);
}

// Each face the print settings offer, drawn as the report draws it, reads back as the text drawn, its glyphs
// embedded as a font: TrueType faces, a face of CFF outlines, a face without styles of its own (bold made by
// emboldening) and Qt's fallback for the characters a face lacks. The lines: Windows-1252 beyond ASCII, letters a
// face may join into one glyph, a character beyond the first plane of Unicode, a right-to-left script and Chinese.
TEST(PdfPageDevice, EveryFaceReadsBackAsDrawnAndIsEmbedded)
{
    const std::vector<QString> families = {QStringLiteral("Liberation Sans"), QStringLiteral("C059"),
                                           QStringLiteral("Droid Sans Fallback"), QStringLiteral("DejaVu Sans")};
    const std::vector<QString> lines = {
        QStringLiteral("Cr\u00E8me br\u00FBl\u00E9e \u20AC 1.234,56 \u201Ehalf\u201D \u2018\u00E9\u00E9n\u2019 "
                       "\u2013 \u2014 \u00EB\u00EF\u00F6\u00FC\u00DF \u2026"),
        QStringLiteral("officieel ffi"),
        QStringLiteral("som \U0001D400 A"),
        QStringLiteral("\u05E9\u05DC\u05D5\u05DD"),
        // Drawn in Droid Sans Fallback by every face, the one face here that has them.
        QStringLiteral("\u4E2D\u6587"),
    };
    // Each as the print settings' font list names it: with its foundry ("C059 [UKWN]") where two install the
    // family. A face of Type 1 outlines, without the tables of an OpenType face, is not among them.
    QStringList listed;
    for (const QString& family : families) {
        ASSERT_TRUE(QFontDatabase::hasFamily(family)) << "install the Debian package fonts-urw-base35, "
                                                         "fonts-droid-fallback, fonts-liberation2, fonts-dejavu-core";
        for (const QString& name : PrinterFontList())
            if ((name == family || name.startsWith(family + QStringLiteral(" ["))) &&
                QRawFont::fromFont(QFont(name)).fontTable("head").size() >= 54)
                listed.append(name);
    }
    EXPECT_TRUE(listed.contains(QStringLiteral("C059 [UKWN]"))) << listed.join(QLatin1Char(',')).toStdString();
    for (const QString& family : listed) {
        SCOPED_TRACE(family.toStdString());
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            TPdfPageDevice device(buffer, kA4, 600);
            QPainter painter(&device);
            int y = 400;
            for (const bool bold : {false, true}) {
                // As the report makes it: Qt may name the family with its foundry ("C059 [UKWN]").
                ReportFont report;
                report.name = family.toStdString();
                report.size = 12;
                report.bold = bold;
                painter.setFont(MakeQFont(report));
                for (const QString& line : lines) {
                    // As the report draws it: measured and drawn through the device, and by the painter alone.
                    device.DrawText(painter, QPointF(369, y), line);
                    painter.drawText(QPointF(369, y + 150), line);
                    y += 300;
                }
            }
            ASSERT_TRUE(painter.end());
            ASSERT_TRUE(device.Ok());
        }
        QTemporaryDir dir;
        const QString file = Saved(dir, QStringLiteral("vlak.pdf"), buffer.data());
        const QStringList fonts = ExpectWholeWithEmbeddedFonts(file);
        const QString postScript = QRawFont::fromFont(QFont(family)).familyName().remove(QLatin1Char(' '));
        EXPECT_TRUE(fonts.join(QLatin1Char('\n')).contains(postScript.left(4)))
            << postScript.toStdString() << " not among\n"
            << fonts.join(QLatin1Char('\n')).toStdString();
        // One subset of a face without styles of its own, its bold made from the regular glyphs.
        EXPECT_EQ(fonts.filter(QStringLiteral("DroidSansFallback")).size(), 1)
            << fonts.join(QLatin1Char('\n')).toStdString();
        const QString text = TextOf(file);
        for (const QString& line : lines)
            EXPECT_EQ(text.count(line), 4) << line.toStdString() << " in\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QChar::ReplacementCharacter)) << text.toStdString();
    }
}

// Every kind of face the print settings offer (TrueType, CFF, Type 1, and a face of one style that bold is made of
// by emboldening) with texts that hold what a text map easily loses: each face is embedded, every text reads back
// as drawn, and bold shows more ink than regular.
TEST(PdfPageDevice, EveryKindOfFaceKeepsEveryText)
{
    const QString pdftoppm = prtest::Tool("pdftoppm", "poppler-utils");
    if (pdftoppm.isEmpty())
        return;
    struct Face
    {
        const char* kind;
        QString family; // as the font list names it
        QString embedded; // the start of the font's name in the file
    };
    const std::vector<Face> faces = {
        {"TrueType", QStringLiteral("Liberation Sans"), QStringLiteral("LiberationSans")},
        {"CFF", QStringLiteral("C059 [UKWN]"), QStringLiteral("C059")},
        {"Type 1", QStringLiteral("Nimbus Sans [urw]"), QStringLiteral("NimbusSans")},
        {"one style, bold made", QStringLiteral("Z003 [UKWN]"), QStringLiteral("Z003")},
    };
    const std::vector<QString> texts = {
        QStringLiteral("Cr\u00E8me br\u00FBl\u00E9e \u00EB\u00EF\u00F6\u00FC\u00DF \u00C9\u00E9n"),
        QStringLiteral("Vrijstelling \u20AC 1.234.567,89"),
        QStringLiteral("Anna\u00ADMaria Smit"),
        QStringLiteral("Erf\u200Bbelasting vrij\u200Bstelling"),
        QStringLiteral("links \u202Erechts"),
        QStringLiteral("teken \u0378 onbekend"),
        QStringLiteral("som \U0001D400 A"),
    };
    for (const Face& face : faces) {
        SCOPED_TRACE(face.kind);
        ASSERT_TRUE(PrinterFontList().contains(face.family)) << face.family.toStdString();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        constexpr int kLine = 300;
        {
            TPdfPageDevice device(buffer, kA4, 600);
            QPainter painter(&device);
            int y = 400;
            for (const bool bold : {false, true}) {
                ReportFont report;
                report.name = face.family.toStdString();
                report.size = 12;
                report.bold = bold;
                painter.setFont(MakeQFont(report));
                for (const QString& text : texts) {
                    device.DrawText(painter, QPointF(369, y), text);
                    y += kLine;
                }
            }
            ASSERT_TRUE(painter.end());
            ASSERT_TRUE(device.Ok());
        }
        QTemporaryDir dir;
        const QString file = Saved(dir, QStringLiteral("soorten.pdf"), buffer.data());
        const QStringList fonts = ExpectWholeWithEmbeddedFonts(file);
        EXPECT_FALSE(fonts.filter(face.embedded).isEmpty()) << fonts.join(QLatin1Char('\n')).toStdString();
        // The reader frames what it reads from right to left with embedding controls of its own, and puts an
        // override where it finds it in its reading order: compared without them, and the override counted.
        const auto withoutControls = [](QString text) {
            return text.remove(QRegularExpression(QStringLiteral("[\u202A-\u202E]")));
        };
        const QString read = TextOf(file);
        for (const QString& text : texts)
            EXPECT_EQ(withoutControls(read).count(withoutControls(text)), 2) << text.toStdString() << " in\n"
                                                                             << read.toStdString();
        EXPECT_EQ(read.count(QChar(0x202E)), 2) << read.toStdString();
        prtest::RunTool(pdftoppm, {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"),
                                   QStringLiteral("-singlefile"), file, dir.filePath(QStringLiteral("soorten"))});
        const QImage page(dir.filePath(QStringLiteral("soorten.pgm")));
        ASSERT_FALSE(page.isNull());
        // The ink of the lines of one weight, between two heights of the page in 600 dpi units.
        const auto ink = [&page](int top, int bottom) {
            long dark = 0;
            for (int y = top / 6; y < bottom / 6 && y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x)
                    dark += 255 - qGray(page.pixel(x, y));
            return dark;
        };
        const int half = static_cast<int>(texts.size()) * kLine;
        const long regular = ink(0, 400 + half - kLine / 2);
        const long bold = ink(400 + half - kLine / 2, 400 + 2 * half);
        EXPECT_GT(bold, regular * 11 / 10) << "regular " << regular << ", bold " << bold;
    }
}

// A font file of the system's under a family name of its own ("Zorpa Proef", PostScript "ZorpaProef"): its
// names rewritten in place, of the same length.
QByteArray RenamedFont(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    const auto utf16 = [](const char* text) {
        QByteArray wide;
        for (const char* c = text; *c != '\0'; ++c)
            wide.append('\0').append(*c);
        return wide;
    };
    for (const auto& [from, to] : {std::pair("DejaVu Sans", "Zorpa Proef"), std::pair("DejaVuSans", "ZorpaProef")}) {
        bytes.replace(QByteArray(from), QByteArray(to));
        bytes.replace(utf16(from), utf16(to));
    }
    return bytes;
}

// A font file changed in place between two batches (its inode the same, its content another face): the second
// batch does not draw with the face kept from the first (the file that was), but with the file as it is now.
TEST(PdfPageDevice, AFontFileChangedBetweenBatchesIsReadAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("proef.ttf"));
    const QByteArray bold = RenamedFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
    const QByteArray book = RenamedFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    ASSERT_FALSE(bold.isEmpty() || book.isEmpty()) << "install the Debian package fonts-dejavu-core";
    // The second is the larger: Qt keeps the file it read mapped, and reads it no further than it was.
    ASSERT_GT(book.size(), bold.size());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bold);
    }
    const int id = QFontDatabase::addApplicationFont(path);
    ASSERT_GE(id, 0);
    const auto batch = [] {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            TPdfPageDevice device(buffer, kA4, 600);
            // As a batch keeps what its files share for the next.
            KeepPdfSharedWork();
            QPainter painter(&device);
            QFont font(QStringLiteral("Zorpa Proef"));
            font.setPointSize(12);
            font.setBold(true);
            painter.setFont(font);
            device.DrawText(painter, QPointF(600, 600), QStringLiteral("Proef van een lettertype"));
            EXPECT_TRUE(painter.end());
            EXPECT_TRUE(device.Ok());
        }
        return buffer.data();
    };
    QTemporaryDir out;
    const QStringList first = ExpectWholeWithEmbeddedFonts(Saved(out, QStringLiteral("eerste.pdf"), batch()));
    EXPECT_EQ(first.filter(QStringLiteral("ZorpaProef-Bold")).size(), 1) << first.join(QLatin1Char('\n')).toStdString();
    {
        // In place: the same inode, written over.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_EQ(file.write(book), book.size());
    }
    const QString second = Saved(out, QStringLiteral("tweede.pdf"), batch());
    const QStringList fonts = ExpectWholeWithEmbeddedFonts(second);
    EXPECT_EQ(fonts.filter(QStringLiteral("ZorpaProef")).size(), 1) << fonts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(fonts.filter(QStringLiteral("ZorpaProef-Bold")).isEmpty())
        << fonts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(TextOf(second).contains(QStringLiteral("Proef van een lettertype"))) << TextOf(second).toStdString();
    LetPdfSharedWorkGo();
    QFontDatabase::removeApplicationFont(id);
}

// The faces a batch opened are closed once its shared work goes (the painting threads ended): batch after batch,
// the font file is held open no more often than after the first. cairo kept the faces of every batch before.
TEST(PdfPageDevice, TheFacesOfABatchAreClosedWhenItsWorkGoes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gesloten.ttf"));
    const QByteArray face = RenamedFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    ASSERT_FALSE(face.isEmpty()) << "install the Debian package fonts-dejavu-core";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(face);
    }
    const int id = QFontDatabase::addApplicationFont(path);
    ASSERT_GE(id, 0);
    // How often the file is mapped: Qt's own faces of it, and FreeType's the PDF module opened.
    const auto mapped = [&] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        EXPECT_TRUE(maps.open(QIODevice::ReadOnly));
        return QString::fromUtf8(maps.readAll()).count(path);
    };
    const auto batch = [] {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            TPdfPageDevice device(buffer, kA4, 600);
            KeepPdfSharedWork();
            QPainter painter(&device);
            for (const int size : {10, 12, 14}) {
                QFont font(QStringLiteral("Zorpa Proef"));
                font.setPointSize(size);
                painter.setFont(font);
                device.DrawText(painter, QPointF(600, 100.0 * size), QStringLiteral("Gesloten na de reeks"));
            }
            EXPECT_TRUE(painter.end());
            EXPECT_TRUE(device.Ok());
        }
        LetPdfSharedWorkGo();
        return buffer.data();
    };
    // Qt's own faces of the file on this thread, opened before the batch: after it, none of the module's stays.
    QImage image(200, 200, QImage::Format_ARGB32);
    {
        QPainter painter(&image);
        for (const int size : {10, 12, 14}) {
            QFont font(QStringLiteral("Zorpa Proef"));
            font.setPointSize(size);
            painter.setFont(font);
            painter.drawText(QPointF(0, 10.0 * size), QStringLiteral("Gesloten na de reeks"));
        }
    }
    const int qtsOwn = mapped();
    QTemporaryDir out;
    const QString first = Saved(out, QStringLiteral("eerste.pdf"), batch());
    EXPECT_TRUE(TextOf(first).contains(QStringLiteral("Gesloten na de reeks"))) << TextOf(first).toStdString();
    EXPECT_EQ(mapped(), qtsOwn);
    for (int i = 0; i < 3; ++i)
        (void)batch();
    EXPECT_EQ(mapped(), qtsOwn);
    QFontDatabase::removeApplicationFont(id);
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

// Texts drawn one after another are shown together; what comes between two of them keeps its place: a fill over
// the first hides it, a clip or a shift set after the first leaves it as it was drawn and applies to the second.
TEST(PdfPageDevice, WhatIsDrawnBetweenTwoTextsKeepsItsPlaceInTheOrder)
{
    const QString pdftoppm = prtest::Tool("pdftoppm", "poppler-utils");
    if (pdftoppm.isEmpty())
        return;
    struct Case
    {
        const char* between;
        std::function<void(QPainter&)> draw;
        QPointF second; // where the second text is drawn, after what comes between
        bool firstShows;
        bool secondShows;
    };
    const std::vector<Case> cases = {
        {"a fill over the first", [](QPainter& p) { p.fillRect(QRect(0, 0, 4000, 1200), Qt::white); },
         QPointF(300, 2400), false, true},
        {"a clip around the first", [](QPainter& p) { p.setClipRect(QRect(0, 0, 4000, 1200)); }, QPointF(300, 2400),
         true, false},
        {"a clip around the second", [](QPainter& p) { p.setClipRect(QRect(0, 1500, 4000, 1200)); }, QPointF(300, 2400),
         true, true},
        {"a shift down", [](QPainter& p) { p.translate(0, 1500); }, QPointF(300, 900), true, true},
    };
    for (const Case& c : cases) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            TPdfPageDevice device(buffer, kA4, 600);
            QPainter painter(&device);
            painter.setFont(DrawnFont(true, false, 40));
            painter.setPen(Qt::black);
            device.DrawText(painter, QPointF(300, 900), QStringLiteral("XXXXXX"));
            c.draw(painter);
            device.DrawText(painter, c.second, QStringLiteral("XXXXXX"));
            EXPECT_TRUE(painter.end());
        }
        QTemporaryDir dir;
        const QString file = Saved(dir, QStringLiteral("volgorde.pdf"), buffer.data());
        prtest::RunTool(pdftoppm, {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-gray"),
                                   QStringLiteral("-singlefile"), file, dir.filePath(QStringLiteral("volgorde"))});
        const QImage page(dir.filePath(QStringLiteral("volgorde.pgm")));
        ASSERT_FALSE(page.isNull()) << c.between;
        // Dark pixels between two heights of the page (600 dpi units), rendered at 60 dpi.
        const auto inked = [&page](int top, int bottom) {
            int dark = 0;
            for (int y = top / 10; y < bottom / 10 && y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x)
                    dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
            return dark;
        };
        EXPECT_EQ(inked(0, 1200) > 50, c.firstShows) << c.between;
        EXPECT_EQ(inked(1500, 2700) > 50, c.secondShows) << c.between << ": the second text";
    }
}

// What the report outputs do not use yet but a painter may: a clip, opacity, a gradient and a hatched brush, as
// poppler renders them.
TEST(PdfPageDevice, ClipsOpacityAndPatternedBrushesAreWritten)
{
    const QString pdftoppm = prtest::Tool("pdftoppm", "poppler-utils");
    if (pdftoppm.isEmpty())
        return;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        TPdfPageDevice device(buffer, kA4, 600);
        QPainter painter(&device);
        // Clipped to the left half of a black square.
        painter.save();
        painter.setClipRect(QRect(600, 600, 600, 1200));
        painter.fillRect(QRect(600, 600, 1200, 1200), Qt::black);
        painter.restore();
        // Half opaque black.
        painter.setOpacity(0.5);
        painter.fillRect(QRect(600, 2400, 1200, 1200), Qt::black);
        painter.setOpacity(1);
        // From black on the left to white on the right.
        QLinearGradient gradient(2400, 0, 3600, 0);
        gradient.setColorAt(0, Qt::black);
        gradient.setColorAt(1, Qt::white);
        painter.fillRect(QRect(2400, 600, 1200, 1200), gradient);
        painter.fillRect(QRect(2400, 2400, 1200, 1200), QBrush(Qt::black, Qt::Dense4Pattern));
        ASSERT_TRUE(painter.end());
        ASSERT_TRUE(device.Ok());
    }
    QTemporaryDir dir;
    const QString file = Saved(dir, QStringLiteral("effecten.pdf"), buffer.data());
    ExpectWholeWithEmbeddedFonts(file);
    // At 60 dpi a device pixel of 600 dpi is a tenth of an image pixel.
    prtest::RunTool(pdftoppm, {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-gray"), file,
                               dir.filePath(QStringLiteral("effecten"))});
    const QImage page(dir.filePath(QStringLiteral("effecten-1.pgm")));
    ASSERT_FALSE(page.isNull());
    const auto grey = [&page](int x, int y) { return qGray(page.pixel(x / 10, y / 10)); };
    EXPECT_LT(grey(900, 1200), 20);
    EXPECT_GT(grey(1500, 1200), 235) << "outside the clip";
    EXPECT_NEAR(grey(1200, 3000), 128, 16);
    EXPECT_LT(grey(2450, 1200), 30);
    EXPECT_NEAR(grey(3000, 1200), 128, 24);
    EXPECT_GT(grey(3550, 1200), 225);
    // Half the dots of the pattern: a middle grey at this size.
    EXPECT_NEAR(grey(3000, 3000), 128, 64);
}

// Every report text has an opaque box behind it. Where that box would paint what the page shows already (white
// where nothing is drawn, the shading of its own field) it is left out of the file; where it covers a rule it is
// written and erases the rule, as on paper.
TEST(PdfPageDevice, TextBoxesThatChangeNothingAreLeftOutAndOthersStillErase)
{
    const QString qpdf = prtest::Tool("qpdf", "qpdf");
    const QString pdftoppm = prtest::Tool("pdftoppm", "poppler-utils");
    if (qpdf.isEmpty() || pdftoppm.isEmpty())
        return;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        TPdfPageDevice device(buffer, kA4, 600);
        QPainter painter(&device);
        painter.setFont(DrawnFont(false, false));
        painter.setPen(Qt::black);
        painter.setBackgroundMode(Qt::OpaqueMode);
        const QString blanks = QStringLiteral("          ");
        // Twice each: shaped by the painter, then taken from what the device kept.
        for (const int x : {600, 2400}) {
            painter.setBackground(Qt::white);
            device.DrawText(painter, QPoint(x, 600), QStringLiteral("Alleen op de pagina"));
            // A thick rule through the blanks' box: the box wipes it out there.
            painter.fillRect(QRect(x - 200, 1180, 1600, 40), Qt::black);
            device.DrawText(painter, QPoint(x, 1200 + device.Ascent(painter) / 3), blanks);
            // A shaded field and its text, on the same grey.
            painter.fillRect(QRect(x, 1800, 1400, 200), QColor(200, 200, 200));
            painter.setBackground(QColor(200, 200, 200));
            device.DrawText(painter, QPoint(x, 1800 + device.Ascent(painter)), QStringLiteral("Gearceerd"));
        }
        ASSERT_TRUE(painter.end());
        ASSERT_TRUE(device.Ok());
    }
    QTemporaryDir dir;
    const QString file = Saved(dir, QStringLiteral("vakken.pdf"), buffer.data());
    const QString content = prtest::RunTool(
        qpdf, {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), file, QStringLiteral("-")});
    // Per column: the rule, the blanks' box and the shading.
    EXPECT_EQ(content.count(QRegularExpression(QStringLiteral("\\bre\\b"))), 6) << content.toStdString();
    prtest::RunTool(pdftoppm, {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-gray"), file,
                               dir.filePath(QStringLiteral("vakken"))});
    const QImage page(dir.filePath(QStringLiteral("vakken-1.pgm")));
    ASSERT_FALSE(page.isNull());
    const auto grey = [&page](int x, int y) { return qGray(page.pixel(x / 10, y / 10)); };
    for (const int x : {600, 2400}) {
        EXPECT_LT(grey(x - 100, 1200), 40) << "the rule before the box";
        EXPECT_GT(grey(x + 150, 1200), 225) << "the rule under the box";
        EXPECT_NEAR(grey(x + 1300, 1900), 200, 8) << "the shading";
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
        for (const char* key : {"/CreationDate (D:", "/ModDate (D:"})
            for (qsizetype at = bytes.indexOf(key); at >= 0; at = bytes.indexOf(key, at + 1))
                for (qsizetype digit = at + qstrlen(key); digit < bytes.size() && bytes[digit] != ')'; ++digit)
                    if (bytes[digit] >= '0' && bytes[digit] <= '9')
                        bytes[digit] = '0';
        return bytes;
    }

private:
    QBuffer m_buffer;
    std::unique_ptr<TPdfPageDevice> m_device;
};

// A whole file, its fonts embedded, with the texts given.
void ExpectWholeWithText(const QByteArray& bytes, const std::vector<QString>& texts)
{
    QTemporaryDir dir;
    const QString file = Saved(dir, QStringLiteral("samen.pdf"), bytes);
    ExpectWholeWithEmbeddedFonts(file);
    const QString text = TextOf(file);
    for (const QString& drawn : texts)
        EXPECT_TRUE(text.contains(drawn)) << drawn.toStdString();
}

// Files written side by side share the shaping of their texts and the font files found; each file is still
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
