/*
 * Tests the printing of a list of strings. PaginateLines splits the lines into pages, PrintStrings
 * writes them to a PDF printer with one page per part, and a failed print shows an error box,
 * recorded by FakeMessageBox.
 */
#include "gui/StrTypesPrint.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

using Pages = std::vector<std::vector<std::string>>;

TEST(PrintStrings, PagesBreakAtTildesAndWhenFull)
{
    // A line containing "~~~" is dropped and starts a new page. The second argument is lines per
    // page, and with 0 each line still gets a page of its own.
    EXPECT_EQ(PaginateLines({"a", "page~~~break", "b"}, 60), (Pages{{"a"}, {"b"}}));
    EXPECT_EQ(PaginateLines({"1", "2", "3", "4", "5"}, 2), (Pages{{"1", "2"}, {"3", "4"}, {"5"}}));
    // No lines give one empty page, and a lone break line gives two.
    EXPECT_EQ(PaginateLines({}, 60), (Pages{{}}));
    EXPECT_EQ(PaginateLines({"~~~"}, 60), (Pages{{}, {}}));
    EXPECT_EQ(PaginateLines({"a", "b"}, 0), (Pages{{"a"}, {"b"}}));
}

int pdfPageCount(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(f.readAll());
    // Reading as Latin-1 keeps each byte one character. The pattern counts "/Type /Page" objects,
    // and [^s] leaves out the "/Pages" tree nodes.
    return static_cast<int>(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

TEST(PrintStrings, PrintsOnePageMoreForEachTildeLine)
{
    testsupport::TempDir dir;
    const QString file = QString::fromStdString((dir.path() / "lijst.pdf").string());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    FakeMessageBox boxes;
    EXPECT_TRUE(PrintStrings({"Regel 1", "Caf\xE9", "~~~", "Regel 3"}, printer));
    // A successful print shows no box.
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(pdfPageCount(file), 2);
}

TEST(PrintStrings, FailureShowsAnErrorBox)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so the output file cannot be created and printing fails.
    printer.setOutputFileName(QStringLiteral("/nonexistent-folder/x.pdf"));
    FakeMessageBox boxes;
    EXPECT_FALSE(PrintStrings({"x"}, printer));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_THAT(boxes.Last().text, HasSubstr("De teksten kunnen niet worden afgedrukt:\r\n"));
    EXPECT_EQ(boxes.Last().type, TMsgDlgType::mtError);
    EXPECT_EQ(boxes.Last().buttons, static_cast<TMsgDlgButtons>(mbOK));
}

} // namespace
