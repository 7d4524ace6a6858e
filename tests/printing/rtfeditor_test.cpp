// The RTF reader and writer, and the editor: opening, saving, read-only files, the print timer and page printing.
#include "base/FileUtils.h"
#include "platform/TwoPhase.h"
#include "printing/RtfEditLayout.h"
#include "printing/RtfReader.h"
#include "printing/rtf_Editor.h"
#include "printing/uRtfPrintDlg.h"
#include "tests/doubles/FakeFileDialogs.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/doubles/FakePrinterService.h"
#include "tests/support/testsupport.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The preamble shared by every document here. It declares fonts 0 and 1 and a colour table whose
// entry 1 is black, entry 2 is (240,240,240) and entry 3 is (255,255,0), the values the tests
// compare against. The group it opens is closed by the "}" each caller appends.
const char* const kHead = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
                          "{\\colortbl;\\red0\\green0\\blue0;\\red240\\green240\\blue240;\\red255\\green255\\blue0;}";

// A failed read is reported with the reader's message, but the content is returned anyway so the
// test can go on with its own checks.
RtfContent Read(const std::string& body)
{
    RtfContent content;
    std::string error;
    EXPECT_TRUE(ReadRtf(std::string(kHead) + body + "}", content, &error)) << error;
    return content;
}

// The formats of the fragments of the first block, with their text.
std::vector<std::pair<QString, QTextCharFormat>> Runs(const QTextDocument& doc, int blockNumber = 0)
{
    std::vector<std::pair<QString, QTextCharFormat>> runs;
    const QTextBlock block = doc.findBlockByNumber(blockNumber);
    for (auto it = block.begin(); !it.atEnd(); ++it)
        runs.emplace_back(it.fragment().text(), it.fragment().charFormat());
    return runs;
}

// Both control words set the background from colour entry 2. Written back, either one comes out as
// \highlight2, and the colour table keeps the grey entry it refers to.
TEST(RtfReader, HighlightIsBackgroundAndIsWrittenBack)
{
    for (const char* word : {"\\highlight2", "\\cb2"}) {
        SCOPED_TRACE(word);
        const RtfContent content = Read(std::string("{") + word + " grijs}\\par");
        const auto runs = Runs(*content.body);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].first, QStringLiteral("grijs"));
        EXPECT_EQ(runs[0].second.background().color(), QColor(240, 240, 240));
        const std::string out = WriteRtf(content);
        EXPECT_NE(out.find("\\highlight2 grijs"), std::string::npos) << out;
        EXPECT_NE(out.find("\\red240\\green240\\blue240;"), std::string::npos) << out;
    }
}

// Each \tqr or \tqc applies to the \tx after it. Positions in twips come out divided by 15: 1500
// gives 100, 3000 gives 200 and 4500 gives 300. \fs counts half-points, so \fs20 gives 10 points.
TEST(RtfReader, CharacterAndParagraphProperties)
{
    const RtfContent content =
        Read("\\pard\\qr\\tx1500\\tqr\\tx3000\\tqc\\tx4500 {\\b vet}{\\i cursief}{\\ul onder}{\\strike door}"
             "{\\striked1 dubbel}{\\f1\\fs20 klein}{\\cf3 geel}\\tab x\\par"
             "\\pard \\'80 \\u8364?\\uc2\\u8364??x\\par\\page tweede\\par");
    ASSERT_EQ(content.body->blockCount(), 3);
    const QTextBlock first = content.body->begin();
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    const QList<QTextOption::Tab> tabs = first.blockFormat().tabPositions();
    ASSERT_EQ(tabs.size(), 3);
    EXPECT_EQ(tabs[0], QTextOption::Tab(100, QTextOption::LeftTab));
    EXPECT_EQ(tabs[1], QTextOption::Tab(200, QTextOption::RightTab));
    EXPECT_EQ(tabs[2], QTextOption::Tab(300, QTextOption::CenterTab));

    const auto runs = Runs(*content.body);
    ASSERT_GE(runs.size(), 8u);
    EXPECT_EQ(runs[0].second.fontWeight(), QFont::Bold);
    EXPECT_TRUE(runs[1].second.fontItalic());
    EXPECT_TRUE(runs[2].second.fontUnderline());
    EXPECT_TRUE(runs[3].second.fontStrikeOut());
    EXPECT_FALSE(runs[3].second.boolProperty(RtfDoubleStrike));
    EXPECT_TRUE(runs[4].second.boolProperty(RtfDoubleStrike));
    EXPECT_EQ(runs[5].second.fontFamilies().toStringList(), QStringList{QStringLiteral("Courier New")});
    EXPECT_EQ(runs[5].second.fontPointSize(), 10.0);
    EXPECT_EQ(runs[6].second.foreground().color(), QColor(255, 255, 0));
    // The \tab becomes a tab character in the run after the coloured one, joined with the text
    // that follows it.
    EXPECT_EQ(runs[7].first, QStringLiteral("\tx"));

    EXPECT_EQ(content.body->findBlockByNumber(1).text(), QStringLiteral("\u20AC \u20AC\u20ACx"));
    // \page marks the paragraph after it, the third, with a break before it; the paragraph it ends
    // carries no break.
    EXPECT_EQ(content.body->findBlockByNumber(2).blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_FALSE(content.body->findBlockByNumber(1).blockFormat().pageBreakPolicy() &
                 QTextFormat::PageBreak_AlwaysBefore);

    // Written and read again: the same text, tab stops and formats.
    RtfContent again;
    // Text, tab stops, the page break and each run's formats must all come back as they were.
    ASSERT_TRUE(ReadRtf(WriteRtf(content), again));
    EXPECT_EQ(again.body->toPlainText(), content.body->toPlainText());
    EXPECT_EQ(again.body->begin().blockFormat().tabPositions(), tabs);
    EXPECT_EQ(again.body->findBlockByNumber(2).blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
    const auto runs2 = Runs(*again.body);
    ASSERT_EQ(runs2.size(), runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(runs[i].first.toStdString());
        EXPECT_EQ(runs2[i].first, runs[i].first);
        EXPECT_EQ(runs2[i].second.fontWeight(), runs[i].second.fontWeight());
        EXPECT_EQ(runs2[i].second.fontStrikeOut(), runs[i].second.fontStrikeOut());
        EXPECT_EQ(runs2[i].second.boolProperty(RtfDoubleStrike), runs[i].second.boolProperty(RtfDoubleStrike));
        EXPECT_EQ(runs2[i].second.fontPointSize(), runs[i].second.fontPointSize());
        EXPECT_EQ(runs2[i].second.foreground().color(), runs[i].second.foreground().color());
    }
}

// Paragraphs that follow each other in one format are read in bulk; each still gets its own paragraph format, and an
// empty one the character format of the text before it (which sets its height), as the editor gives a new line.
TEST(RtfReader, ParagraphsReadInBulkKeepTheirFormats)
{
    const RtfContent content =
        Read("{\\fs40 groot}\\par\\par\\pard\\qc {\\b midden}\\par\\par\\pard links\\par\\page\\par"
             " na\\par{\\header\\pard\\qr kop\\par\\par\\pard voet\\par}");
    struct Expected
    {
        const char* text;
        Qt::Alignment align;
        bool pageBreak;
        double points; // of the paragraph's own character format
        int weight;
    };
    // Block 0's size and weight are not checked, since the loop skips i = 0. Each empty paragraph
    // takes the format of the text before it: 20 points after "groot" in \fs40, bold after
    // "midden". The paragraph format, alignment included, holds until the next \pard, so the empty
    // paragraph after "midden" is still centred. Where no \fs applies, the size is 12.
    const Expected body[] = {{"groot", Qt::AlignLeft, false, 0, 0},
                             {"", Qt::AlignLeft, false, 20, QFont::Normal},
                             {"midden", Qt::AlignHCenter, false, 20, QFont::Normal},
                             {"", Qt::AlignHCenter, false, 12, QFont::Bold},
                             {"links", Qt::AlignLeft, false, 12, QFont::Bold},
                             {"", Qt::AlignLeft, true, 12, QFont::Normal},
                             {"na", Qt::AlignLeft, false, 12, QFont::Normal}};
    ASSERT_EQ(content.body->blockCount(), static_cast<int>(std::size(body)));
    for (int i = 0; i < content.body->blockCount(); ++i) {
        SCOPED_TRACE(i);
        const QTextBlock block = content.body->findBlockByNumber(i);
        const Expected& e = body[i];
        EXPECT_EQ(block.text(), QString::fromLatin1(e.text));
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, e.align);
        EXPECT_EQ(bool(block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore), e.pageBreak);
        if (i > 0) {
            EXPECT_EQ(block.charFormat().fontPointSize(), e.points);
            EXPECT_EQ(block.charFormat().fontWeight(), e.weight);
        }
    }
    ASSERT_EQ(content.header->blockCount(), 3);
    // The header's paragraphs are read the same way: the empty one after "kop" stays right-aligned
    // until the \pard before "voet".
    EXPECT_EQ(content.header->findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(content.header->findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(content.header->toPlainText(), QStringLiteral("kop\n\nvoet"));

    // The document as read is no step to undo.
    EXPECT_FALSE(content.body->isUndoAvailable());
    EXPECT_FALSE(content.header->isUndoAvailable());
}

// Page size and margins keep their twips as read, and \landscape sets the flag. The stylesheet,
// \info, unknown \* destinations and the generator are skipped, so none of their text reaches the
// body. In the header, the field's result "1" stays as text flagged RtfPageNumber, while "Blad "
// before it is not flagged.
TEST(RtfReader, PageHeaderPaperAndSkippedDestinations)
{
    const RtfContent content =
        Read("\\paperw16834\\paperh11909\\landscape\\margl1000\\margr900\\margt2000\\margb800"
             "{\\stylesheet{\\s1 Kop;}}{\\info{\\title geheim}}{\\*\\onbekend weg}{\\*\\generator x;}"
             "{\\header\\pard Blad {\\field{\\*\\fldinst {\\cgrid0  PAGE }}{\\fldrslt {\\lang1024 1}}}\\par}"
             "{\\footer voet\\par}tekst\\par");
    EXPECT_EQ(content.body->toPlainText(), QStringLiteral("tekst"));
    EXPECT_EQ(content.header->toPlainText(), QStringLiteral("Blad 1"));
    const auto runs = Runs(*content.header);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[1].second.boolProperty(RtfPageNumber));
    EXPECT_FALSE(runs[0].second.boolProperty(RtfPageNumber));
    EXPECT_EQ(content.page.paperW, 16834);
    EXPECT_EQ(content.page.paperH, 11909);
    EXPECT_TRUE(content.page.landscape);
    EXPECT_EQ(content.page.margL, 1000);
    EXPECT_EQ(content.page.margR, 900);
    EXPECT_EQ(content.page.margT, 2000);
    EXPECT_EQ(content.page.margB, 800);
    // Written back, the page number becomes a PAGE field again, and the size and margins come out
    // in one sequence.
    const std::string out = WriteRtf(content);
    EXPECT_NE(out.find("{\\header"), std::string::npos);
    EXPECT_NE(out.find("\\fldinst PAGE"), std::string::npos);
    EXPECT_NE(out.find("\\paperw16834\\paperh11909\\margl1000\\margr900\\margt2000\\margb800"), std::string::npos);
}

// Each failing read returns false with its message and leaves the content it was given unchanged.
// The cases are: 300 nested groups; a \bin claiming 99999 bytes where only two remain; and
// RtfMaxBytes of text plus the wrapper.
TEST(RtfReader, RefusesWhatBreaksItsLimits)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"not RTF", "hallo", "Het bestand is geen RTF-bestand."},
        {"too deep", "{\\rtf1" + std::string(300, '{') + "x" + std::string(300, '}') + "}",
         "Het RTF-bestand is te diep genest."},
        {"\\bin beyond the end", "{\\rtf1 {\\bin99999 ab}}", "Het RTF-bestand is beschadigd."},
        {"too large", "{\\rtf1 " + std::string(RtfMaxBytes, 'a') + "}", "Het RTF-bestand is te groot."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RtfContent content = Read("oud\\par");
        std::string error;
        EXPECT_FALSE(ReadRtf(c.text, content, &error));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(content.body->toPlainText(), QStringLiteral("oud")); // left as it was
    }
    // Paragraphs and changes of format cost the document most: they are bounded too (small limits here), and the
    // editor asks the same of what it would write.
    const RtfLimits small{3, 5};
    RtfContent limited;
    std::string error;
    EXPECT_TRUE(ReadRtf("{\\rtf1 a\\par b\\par c\\par d\\par}", limited, &error, small)) << error;
    // RtfWithinLimits checks a document as already read. Its second argument is a size in bytes,
    // and RtfMaxBytes + 1 there gives the "8 MB" reason. Its reasons are short phrases, where
    // ReadRtf gives whole sentences.
    EXPECT_TRUE(RtfWithinLimits(limited, 100, &error, small));
    EXPECT_FALSE(ReadRtf("{\\rtf1 a\\par b\\par c\\par d\\par e}", limited, &error, small));
    EXPECT_EQ(error, "Het RTF-bestand heeft te veel alinea's.");
    EXPECT_FALSE(ReadRtf("{\\rtf1 {\\b a}{\\i b}{\\b c}{\\i d}{\\b e}{\\i f}}", limited, &error, small));
    EXPECT_EQ(error, "Het RTF-bestand heeft te veel wisselingen van opmaak.");
    // This document has five paragraphs and three runs in its first, so it breaks both the
    // paragraph limit of 3 and the format-change limit of 2.
    const RtfContent wide = Read("{\\b a}{\\i b}{\\b c}\\par d\\par e\\par f\\par g");
    EXPECT_FALSE(RtfWithinLimits(wide, 100, &error, small));
    EXPECT_EQ(error, "meer dan 3 alinea's");
    EXPECT_FALSE(RtfWithinLimits(wide, 100, &error, {10, 2}));
    EXPECT_EQ(error, "meer dan 2 wisselingen van opmaak");
    EXPECT_FALSE(RtfWithinLimits(wide, RtfMaxBytes + 1, &error));
    EXPECT_EQ(error, "meer dan 8 MB");

    // A paragraph is laid out whole: a long one holds the editor for seconds, so its length is bounded as well.
    const RtfLimits shortParagraphs{10, 10, 7};
    EXPECT_TRUE(ReadRtf("{\\rtf1 abcdefg\\par {\\b abc}defg\\par}", limited, &error, shortParagraphs)) << error;
    EXPECT_TRUE(RtfWithinLimits(limited, 100, &error, shortParagraphs));
    EXPECT_FALSE(RtfWithinLimits(limited, 100, &error, {10, 10, 6}));
    EXPECT_EQ(error, "meer dan 6 tekens in een alinea");
    // A paragraph of 8 characters is refused in the body and in the header alike, so the header is
    // bounded too.
    for (const char* text : {"{\\rtf1 abc\\par abcdefgh\\par}", "{\\rtf1 {\\header abcd{\\b efgh}}}"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ReadRtf(text, limited, &error, shortParagraphs));
        EXPECT_EQ(error, "Het RTF-bestand heeft een te lange alinea.");
    }

    // A paragraph separator as a character is a paragraph, counted as one; the document's frame marks are no text.
    EXPECT_FALSE(ReadRtf("{\\rtf1 a\\u8233?b\\u8233?c\\u8233?d\\u8233?e}", limited, &error, small));
    EXPECT_EQ(error, "Het RTF-bestand heeft te veel alinea's.");
    ASSERT_TRUE(ReadRtf("{\\rtf1 a\\u8233?b\\u-560?c\\u-559?d}", limited, &error)) << error;
    EXPECT_EQ(limited.body->blockCount(), 2);
    EXPECT_EQ(limited.body->toPlainText(), QStringLiteral("a\nbcd"));

    // A \bin inside the bounds is skipped whole, braces and all.
    RtfContent content;
    // After the delimiter space, the four bytes "{}}\" are skipped as data. The "}" after them
    // then closes the group, and "b" is read as text.
    ASSERT_TRUE(ReadRtf("{\\rtf1 a{\\bin4 {}}\\}b}", content));
    EXPECT_EQ(content.body->toPlainText(), QStringLiteral("ab"));
}

TEST(RtfReader, PageListsAndPageCount)
{
    // Pages past the count are dropped, such as 9 of 8. "2 -" runs from 2 to the last page, "-1"
    // runs from the first page to 1, "x" is ignored, and an empty list selects nothing.
    // RtfPageCount counts the pages the \page breaks make: three for two breaks.
    EXPECT_EQ(ParsePageList("1,3-5,8,9", 8), (std::set<int>{1, 3, 4, 5, 8}));
    EXPECT_EQ(ParsePageList(" 2 - , x, -1 ", 4), (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(ParsePageList("", 4), std::set<int>{});
    const RtfContent content = Read("een\\par\\page twee\\par\\page drie\\par");
    EXPECT_EQ(RtfPageCount(content), 3);
}

// An editor with its fakes and files in a temporary folder.
class RtfEditorTest : public ::testing::Test
{
protected:
    // The fake printer's path is set before the editor exists. OnPrinted records the title, the
    // page count and the timer's interval at the moment each document prints, which is how the
    // timer tests see the delays.
    void SetUp() override
    {
        printers.Fake().pdfPath = (dir.path() / "printer.pdf").string();
        editor.reset(CreateTwoPhase<TRTFEdit>());
        auto* timer = editor->findChild<QTimer*>(QStringLiteral("MultyDocPrint1"));
        editor->OnPrinted = [this, timer](const TRtfFileInfo& doc, int pages) {
            printed.push_back({doc.Title, pages, timer->interval()});
        };
    }
    std::string WriteFile(const std::string& name, const std::string& body)
    {
        const fs::path path = dir.path() / name;
        // Binary mode writes the bytes as given. The file holds kHead, the body and the closing
        // brace.
        std::ofstream(path, std::ios::binary) << kHead << body << "}";
        return path.string();
    }
    // Builds a document from its RTF lines rather than from a file, with the header on all pages.
    // The closing brace goes at the end of the last line.
    TRtfFileInfo* AddReport(const std::string& title, const std::string& body)
    {
        TRtfFileInfo* doc = editor->NewDocument();
        doc->Title = title;
        doc->HeaderOnAllPages = true;
        doc->Lines = {kHead, body + "}"};
        return doc;
    }
    void Open(const std::string& path)
    {
        // The path is queued as the fake file dialog's answer before the open action asks for a
        // name.
        files.Fake().answers.push_back(path);
        editor->OpenDoc1Click();
    }
    QTabBar* Tabs() { return editor->findChild<QTabBar*>(QStringLiteral("TabSet1")); }
    // Clicks "Alleen lezen", as a user does to edit a report.
    void ClickReadOnly()
    {
        auto* readOnly = editor->findChild<QCheckBox*>(QStringLiteral("cbAleenLezen"));
        // A real mouse click, so the box's own handling of a user's toggle runs.
        QTest::mouseClick(readOnly, Qt::LeftButton, {}, QPoint(5, readOnly->height() / 2));
    }

    struct Printed
    {
        std::string title;
        int pages;
        int interval;
    };
    testsupport::TempDir dir;
    FakeMessageBox boxes;
    ScopedFakeFileDialogs files;
    ScopedFakePrinterService printers;
    TwoPhasePtr<TRTFEdit> editor;
    std::vector<Printed> printed;
};

// Opening a file that is already open selects its tab, shows one message and adds no tab.
TEST_F(RtfEditorTest, OpeningTheSameFileTwiceSelectsItsTab)
{
    const std::string a = WriteFile("x.rtf", "{\\highlight2 een}\\par");
    const std::string b = WriteFile("y.rtf", "twee\\par");
    editor->show();
    Open(a);
    Open(b);
    ASSERT_EQ(Tabs()->count(), 3); // the empty document of the first show, x.rtf, y.rtf
    EXPECT_EQ(Tabs()->currentIndex(), 2);
    Open(a);
    EXPECT_EQ(Tabs()->count(), 3);
    EXPECT_EQ(Tabs()->currentIndex(), 1);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Bestand \"x.rtf\" is al geopend."});
    EXPECT_EQ(editor->CurrentEditor()->toPlainText(), QStringLiteral("een"));
    EXPECT_FALSE(editor->CurrentEditor()->document()->isUndoAvailable()); // opening is no edit
    // A writable file gets the "Editor:" title; a read-only one gets "Lezen:", as
    // ReadOnlyFileLocksTheBox shows.
    EXPECT_EQ(editor->windowTitle().toStdString(), "Editor: " + a);
}

TEST_F(RtfEditorTest, SavingKeepsTheHighlightAndRefusesAReadOnlyTarget)
{
    const std::string path = WriteFile("x.rtf", "{\\highlight2 een}\\par");
    const std::string locked = WriteFile("locked.rtf", "oud\\par");
    // Write permission is removed for everyone, so the save must fail on this target with its own
    // message.
    fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    editor->show();
    Open(path);
    auto* readOnly = editor->findChild<QCheckBox*>(QStringLiteral("cbAleenLezen"));
    ASSERT_TRUE(readOnly->isChecked());
    QTest::mouseClick(readOnly, Qt::LeftButton, {}, QPoint(5, readOnly->height() / 2));
    ASSERT_FALSE(editor->CurrentEditor()->isReadOnly());
    editor->CurrentEditor()->moveCursor(QTextCursor::End);
    // Typed at the end of the highlighted run, " plus" takes its highlight. The save below must
    // keep it as one "\highlight2 een plus" run.
    QTest::keyClicks(editor->CurrentEditor()->viewport(), QStringLiteral(" plus"));
    ASSERT_TRUE(editor->CurrentEditor()->document()->isModified());

    files.Fake().answers.push_back(locked);
    // The refused save leaves the document modified and the locked file's content untouched.
    EXPECT_FALSE(editor->SaveDocument());
    EXPECT_EQ(boxes.Last().text, "Het bestand " + locked + " is schrijfbeveiligd.");
    EXPECT_TRUE(editor->CurrentEditor()->document()->isModified());
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(locked, bytes));
    EXPECT_NE(bytes.find("oud"), std::string::npos);

    // A folder that does not exist: reported, still modified.
    files.Fake().answers.push_back((dir.path() / "weg" / "x.rtf").string());
    EXPECT_FALSE(editor->SaveDocument());
    EXPECT_TRUE(editor->CurrentEditor()->document()->isModified());
    // Neither failed save renamed the document or locked it.
    EXPECT_EQ(editor->CurrentDocument()->FilePath, path);
    EXPECT_EQ(Tabs()->tabText(Tabs()->currentIndex()), QStringLiteral("x.rtf"));
    EXPECT_FALSE(editor->CurrentEditor()->isReadOnly());

    files.Fake().answers.push_back(path);
    // Saving to the document's own path succeeds and clears the modified flag.
    ASSERT_TRUE(editor->SaveDocument());
    EXPECT_FALSE(editor->CurrentEditor()->document()->isModified());
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_NE(bytes.find("\\highlight2 een plus"), std::string::npos) << bytes;
}

// Whatever the editor saves, it opens again: short paragraphs are written about as short as they were read (they
// came back five times larger once), and a document the reader would refuse is refused before a name is asked or a
// byte written. bench/RtfRead_bench does the same with 2 MB.
TEST_F(RtfEditorTest, WhatTheEditorSavesOpensAgain)
{
    std::string body;
    // About 256 KiB of short paragraphs, "a\par\n" each, some 43,700 of them.
    while (body.size() < (256u << 10))
        body += "a\\par\n";
    const std::string path = WriteFile("groot.rtf", body);
    Open(path);
    ASSERT_TRUE(boxes.Texts().empty()) << boxes.Last().text;
    files.Fake().answers.push_back((dir.path() / "weer.rtf").string());
    ASSERT_TRUE(editor->SaveDocument());
    std::string bytes;
    std::string error;
    // The read is capped at RtfMaxBytes, so the saved file must be no larger than a file the
    // editor can open.
    ASSERT_TRUE(ReadWholeFile((dir.path() / "weer.rtf").string(), bytes, &error, RtfMaxBytes)) << error;
    // Under twice the source's size: the writer must not add much to each short paragraph.
    EXPECT_LT(bytes.size(), body.size() * 2);
    RtfContent again;
    ASSERT_TRUE(ReadRtf(bytes, again, &error)) << error;
    EXPECT_EQ(again.body->blockCount(), editor->CurrentEditor()->document()->blockCount());

    // Characters outside cp1252 take eight bytes each in RTF.
    QTextCursor cursor(editor->CurrentEditor()->document());
    // 1,100,000 such characters at eight bytes each make 8,800,000 bytes, over the 8 MB limit. The
    // size check therefore refuses before any dialog opens.
    cursor.insertText(QString(1'100'000, QChar(0x6587)));
    // The queued answers are counted here: had the editor asked for a name, it would have taken
    // the one pushed next.
    const std::size_t dialogs = files.Fake().answers.size();
    files.Fake().answers.push_back((dir.path() / "te-groot.rtf").string());
    EXPECT_FALSE(editor->SaveDocument());
    EXPECT_EQ(files.Fake().answers.size(), dialogs + 1); // no name was asked
    EXPECT_EQ(boxes.Last().text, "Het document is te groot om op te slaan: het zou een RTF-bestand worden met meer "
                                 "dan 8 MB, en zo'n bestand kan niet meer worden geopend.\r\nMaak het document "
                                 "kleiner en sla het dan op.");
    EXPECT_FALSE(fs::exists(dir.path() / "te-groot.rtf"));
    EXPECT_TRUE(editor->CurrentEditor()->document()->isModified());
}

TEST_F(RtfEditorTest, ReadOnlyFileLocksTheBox)
{
    const std::string path = WriteFile("r.rtf", "tekst\\par");
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    editor->show();
    Open(path);
    EXPECT_EQ(editor->windowTitle().toStdString(), "Lezen: " + path + " (Alleen lezen)");
    auto* readOnly = editor->findChild<QCheckBox*>(QStringLiteral("cbAleenLezen"));
    // The file is read-only, so the box is disabled. The click changes nothing and the editor
    // stays read-only.
    EXPECT_FALSE(readOnly->isEnabled());
    QTest::mouseClick(readOnly, Qt::LeftButton, {}, QPoint(5, readOnly->height() / 2));
    EXPECT_TRUE(readOnly->isChecked());
    EXPECT_TRUE(editor->CurrentEditor()->isReadOnly());
}

// "Sluiten" is never dead: with two documents it closes the current one, with the last one it closes the editor
// (the last document is never closed alone).
TEST_F(RtfEditorTest, SluitenClosesTheDocumentAndWithTheLastOneTheEditor)
{
    editor->show();
    auto* close = editor->findChild<QPushButton*>(QStringLiteral("CloseDoc1"));
    // The first show creates one empty document, so "Sluiten" starts with one tab.
    ASSERT_EQ(Tabs()->count(), 1);
    EXPECT_TRUE(close->isEnabled());
    Open(WriteFile("tweede.rtf", "tweede\\par"));
    ASSERT_EQ(Tabs()->count(), 2);
    EXPECT_TRUE(close->isEnabled());
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(Tabs()->count(), 1);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(close->isEnabled());
    // The last one closes the editor, with the save question of a changed document first.
    boxes.Answer(mrNo);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());
    for (const std::string& text : boxes.Texts())
        EXPECT_NE(text.find("Eerst opslaan?"), std::string::npos) << text;
}

TEST_F(RtfEditorTest, TimerPrintsEveryDocumentWithItsDelays)
{
    // Three documents are queued. The interval at each print is 100 ms for the first and 200 ms
    // for each one after. Once the queue is done, the timer stops and goes back to 100.
    AddReport("Een", "een\\par");
    AddReport("Twee", "twee\\par");
    AddReport("Drie", "drie\\par");
    editor->StartMultiDocPrint();
    auto* timer = editor->findChild<QTimer*>(QStringLiteral("MultyDocPrint1"));
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(editor->MultiDocPrintBusy());
    // Closing while the queue runs is refused.
    editor->show();
    // While the queue runs, closing is refused and every document stays.
    EXPECT_FALSE(editor->close());
    EXPECT_EQ(editor->Documents.size(), 3u);
    // QTRY keeps the event loop running so the timer can fire, for up to five seconds.
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(printed.size()), 3, 5000);
    EXPECT_EQ(printed[0].title, "Een");
    EXPECT_EQ(printed[0].interval, 100);
    EXPECT_EQ(printed[1].title, "Twee");
    EXPECT_EQ(printed[1].interval, 200);
    EXPECT_EQ(printed[2].title, "Drie");
    EXPECT_EQ(printed[2].interval, 200);
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(editor->MultiDocPrintBusy());
    EXPECT_EQ(timer->interval(), 100);
}

TEST_F(RtfEditorTest, EuroSignLengthensTheNextDelay)
{
    // The first document holds a euro byte and 3800 letters. LoadDocuments and a direct call of
    // the timer's slot print it at once, and the delay then set for the next document is 20000 ms.
    // The timer is stopped so the second document never prints.
    AddReport("Een", "{\\'80 " + std::string(3800, 'x') + "}\\par");
    AddReport("Twee", "twee\\par");
    editor->LoadDocuments();
    editor->MultyDocPrint1Timer();
    auto* timer = editor->findChild<QTimer*>(QStringLiteral("MultyDocPrint1"));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 20000);
    timer->stop();
}

TEST_F(RtfEditorTest, ReleasedEditorLivesUntilTheQueueIsPrinted)
{
    AddReport("Een", "een\\par");
    AddReport("Twee", "twee\\par");
    QPointer<TRTFEdit> watched = editor.get();
    // Ownership leaves the TwoPhasePtr. After ReleaseWhenPrinted the editor must still exist, then
    // delete itself once both documents are printed; the QPointer shows this by turning null.
    TRTFEdit* raw = editor.release();
    raw->StartMultiDocPrint();
    raw->ReleaseWhenPrinted();
    ASSERT_FALSE(watched.isNull());
    QTRY_VERIFY_WITH_TIMEOUT(watched.isNull(), 5000);
    EXPECT_EQ(printed.size(), 2u);
}

TEST_F(RtfEditorTest, CurrentPagePrintsThatPageOnly)
{
    AddReport("Drie", "eerste\\par\\page tweede\\par\\page derde\\par");
    editor->show();
    // Moving to the end of three pages puts the cursor on page 3.
    editor->CurrentEditor()->moveCursor(QTextCursor::End);
    EXPECT_EQ(editor->CurrentPage, 3);
    EXPECT_EQ(editor->StatusText(0), QStringLiteral("Pag:3"));
    QString option;
    // The single shot runs inside the print dialog's own event loop, picks the third option and
    // accepts. If no modal dialog is active it does nothing, and option stays empty.
    QTimer::singleShot(0, editor.get(), [&option] {
        auto* dialog = qobject_cast<TRTFPrintDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        option = dialog->RB3->text();
        QTest::mouseClick(dialog->RB3, Qt::LeftButton, {}, QPoint(5, dialog->RB3->height() / 2));
        dialog->accept();
    });
    editor->Print1Click();
    EXPECT_EQ(option, QStringLiteral("Huidige pagina (pagina 3)"));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].pages, 1);
    // Only page 3 reached the fake printer's PDF: its text holds "derde" and not "tweede".
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext not found: install the Debian package poppler-utils";
    QProcess process;
    process.start(pdftotext, {QString::fromStdString(printers.Fake().pdfPath), QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("derde"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("tweede"))) << text.toStdString();
}

TEST_F(RtfEditorTest, PopupMenuIsDutchAndFollowsReadOnly)
{
    AddReport("Een", "een twee\\par");
    editor->show();
    auto* menu = editor->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    QStringList texts;
    // The texts are compared in menu order, with separators skipped.
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Kopieren"), QStringLiteral("Knippen"), QStringLiteral("Plakken"),
                                  QStringLiteral("Alles selecteren"), QStringLiteral("Ongedaan maken")}));
    auto enabled = [menu](const char* name) { return menu->findChild<QAction*>(QLatin1String(name))->isEnabled(); };
    QGuiApplication::clipboard()->setText(QStringLiteral("plak"));
    // While the report is read-only and nothing is selected, every action is off, even with text
    // on the clipboard. With all text selected and the box clicked to edit, all four are on.
    editor->PopupMenu1Popup();
    EXPECT_FALSE(enabled("Copy1"));
    EXPECT_FALSE(enabled("Cut1"));
    EXPECT_FALSE(enabled("Paste1"));
    EXPECT_FALSE(enabled("Undo1"));
    editor->CurrentEditor()->selectAll();
    ClickReadOnly();
    editor->PopupMenu1Popup();
    EXPECT_TRUE(enabled("Copy1"));
    EXPECT_TRUE(enabled("Cut1"));
    EXPECT_TRUE(enabled("Paste1"));
    EXPECT_TRUE(enabled("Undo1"));
}

TEST_F(RtfEditorTest, ClosingAsksAboutModifiedDocuments)
{
    AddReport("Een", "een\\par");
    editor->show();
    editor->CurrentEditor()->document()->setModified(true);
    // Cancel keeps the editor open with its document; No closes it without saving and empties
    // Documents.
    boxes.Answer(mrCancel);
    EXPECT_FALSE(editor->close());
    EXPECT_EQ(boxes.Last().text, "Editor-bestand Een is gewijzigd. Eerst opslaan?");
    EXPECT_EQ(editor->Documents.size(), 1u);
    boxes.Answer(mrNo);
    EXPECT_TRUE(editor->close());
    EXPECT_TRUE(editor->Documents.empty());
}

TEST_F(RtfEditorTest, PreviewShowsTheDocument)
{
    AddReport("Een", "een\\par\\page twee\\par");
    editor->show();
    QString title;
    // The preview is modal. The single shot inside its loop reads the title and closes the
    // preview, which lets Afdrukvoorbeld1Click return.
    QTimer::singleShot(0, editor.get(), [&title] {
        QWidget* preview = QApplication::activeModalWidget();
        if (!preview)
            return;
        title = preview->windowTitle();
        preview->close();
    });
    editor->Afdrukvoorbeld1Click();
    EXPECT_EQ(title, QStringLiteral("Afdrukvoorbeeld: Een"));
}

// The page of every paragraph's start and end as the printed layout of the document has it now.
std::vector<int> PrintedPages(const RtfContent& content, const QTextDocument& shown)
{
    // Each block gives two entries: the page of its first position and the page of its end. The
    // page is the block's top plus the line's y, divided by the page height, plus one. With a page
    // 1000 high, a block at 1990 with a line at 15 gives 2005.01 / 1000, so page 3. The 0.01 keeps
    // a line that lies on a boundary, but computes a hair under it, on the page it starts. A line
    // not yet laid out counts as 0.
    const std::unique_ptr<QTextDocument> paged = RtfPagedBody(content, shown);
    std::vector<int> pages;
    for (QTextBlock block = paged->begin(); block.isValid(); block = block.next()) {
        const QRectF box = paged->documentLayout()->blockBoundingRect(block);
        for (const int at : {0, block.length() - 1}) {
            const QTextLine line = block.layout()->lineForTextPosition(at);
            pages.push_back(
                static_cast<int>((box.top() + (line.isValid() ? line.y() : 0) + 0.01) / paged->pageSize().height()) +
                1);
        }
    }
    return pages;
}

// The page the status bar shows for the same places, once the editor has caught up, visiting the paragraphs in
// `order` (all of them from the first when empty).
std::vector<int> ShownPages(TRTFEdit& editor, std::vector<int> order = {})
{
    // Pages are stored at block * 2 + end, whatever the visiting order, so the result lines up
    // entry for entry with PrintedPages. The status bar must also show CurrentPage at each place.
    QTextEdit* edit = editor.CurrentEditor();
    auto* pending = editor.findChild<QTimer*>(QStringLiteral("PageTimer"));
    const int blocks = edit->document()->blockCount();
    if (order.empty())
        for (int i = 0; i < blocks; ++i)
            order.push_back(i);
    std::vector<int> pages(static_cast<std::size_t>(blocks) * 2);
    for (const int number : order) {
        const QTextBlock block = edit->document()->findBlockByNumber(number);
        for (const int at : {0, 1}) {
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + (at == 0 ? 0 : block.length() - 1));
            edit->setTextCursor(cursor);
            // The pause the editor waits for after a key is no part of what is checked here.
            for (int i = 0; i < 5000 && pending->isActive(); ++i) {
                // Restarting the pending timer at 0 runs its update on the next pass of the event
                // loop instead of after its pause. It tries at most 5000 times, 1 ms each.
                pending->start(0);
                QTest::qWait(1);
            }
            EXPECT_FALSE(pending->isActive());
            EXPECT_EQ(editor.StatusText(0), QStringLiteral("Pag:%1").arg(editor.CurrentPage));
            pages[static_cast<std::size_t>(number) * 2 + static_cast<std::size_t>(at)] = editor.CurrentPage;
        }
    }
    return pages;
}

// The status bar's page follows typing, joined and split paragraphs, pasted paragraphs, larger letters, a removed
// page break and undo anywhere in the document, as the printed pages have them.
TEST_F(RtfEditorTest, PageOfTheCursorFollowsEveryEdit)
{
    // 90 paragraphs: every seventh is an 18-point heading, the rest carry 0 to 160 letters, and
    // paragraph 45 ends in a page break. At least three printed pages are required, so page
    // changes are actually tested.
    std::string body;
    for (int i = 0; i < 90; ++i)
        body += (i % 7 == 0 ? "{\\fs36 Kop " : "{Regel ") + std::to_string(i) + "} " +
                std::string(static_cast<std::size_t>(i % 5) * 40, 'x') + (i == 45 ? "\\par\\page " : "\\par ");
    AddReport("Lang", body);
    editor->show();
    ClickReadOnly();
    QTextEdit* edit = editor->CurrentEditor();
    const RtfContent& content = editor->CurrentDocument()->Content;
    ASSERT_GE(PrintedPages(content, *edit->document()).back(), 3);
    // Puts the cursor in a block, at an offset from the block's start.
    auto at = [edit](int block, int offset = 0) {
        QTextCursor cursor(edit->document()->findBlockByNumber(block));
        cursor.setPosition(cursor.position() + offset);
        edit->setTextCursor(cursor);
    };
    // The edits run in order, each starting from the document the one before left. After every
    // edit the shown pages must match the printed ones again.
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"typing", [&] { at(30, 3), QTest::keyClicks(edit, QStringLiteral("tekst erbij")); }},
        {"enter", [&] { at(10, 2), QTest::keyClick(edit, Qt::Key_Return); }},
        {"backspace joins", [&] { at(20), QTest::keyClick(edit, Qt::Key_Backspace); }},
        {"delete joins",
         [&] { at(5, edit->document()->findBlockByNumber(5).length() - 1), QTest::keyClick(edit, Qt::Key_Delete); }},
        {"selection over paragraphs typed over",
         [&] {
             at(12, 1);
             // Six lines down with Shift selects across paragraphs, and the typed Z replaces the
             // whole selection.
             for (int i = 0; i < 6; ++i)
                 QTest::keyClick(edit, Qt::Key_Down, Qt::ShiftModifier);
             QTest::keyClick(edit, Qt::Key_Z);
         }},
        {"paste",
         [&] {
             // Seven lines pasted at once add six paragraph breaks.
             QGuiApplication::clipboard()->setText(QStringLiteral("een\ntwee\ndrie\nvier\nvijf\nzes\nzeven"));
             at(3, 1), QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
         }},
        {"larger letters",
         [&] {
             at(15);
             QTextCursor cursor = edit->textCursor();
             // From the start of paragraph 15, the selection reaches the start of paragraph 19.
             // Merging in 30 points keeps the other formats.
             cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, 4);
             QTextCharFormat big;
             big.setFontPointSize(30);
             cursor.mergeCharFormat(big);
         }},
        {"page break removed",
         [&] {
             // Every paragraph with a break policy other than automatic loses it, not only the
             // first.
             for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next()) {
                 if (b.blockFormat().pageBreakPolicy() != QTextFormat::PageBreak_Auto) {
                     QTextCursor cursor(b);
                     QTextBlockFormat format = b.blockFormat();
                     format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
                     cursor.setBlockFormat(format);
                 }
             }
         }},
        {"undo", [&] { QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier); }},
        {"a table", [&] { at(8), edit->textCursor().insertTable(3, 2); }},
        {"everything removed",
         [&] {
             // Removing everything leaves a single empty paragraph for the last edit to type into.
             edit->selectAll();
             QTest::keyClick(edit, Qt::Key_Delete);
         }},
        {"typed anew", [&] { QTest::keyClicks(edit, QStringLiteral("nieuw")); }},
    };
    EXPECT_EQ(ShownPages(*editor), PrintedPages(content, *edit->document()));
    for (const auto& [name, change] : edits) {
        change();
        EXPECT_EQ(ShownPages(*editor), PrintedPages(content, *edit->document())) << name;
    }
}

std::string Words(int count)
{
    std::string words;
    for (int i = 0; i < count; ++i)
        words += "woord ";
    return words;
}

// Over many pages of paragraphs of every height, with spacing, page breaks and paragraphs running over a page end,
// the page is the printed one wherever the cursor goes: onwards, back, in jumps, and after edits before and after
// the places already seen.
TEST_F(RtfEditorTest, PageOfTheCursorOverManyPagesInAnyOrder)
{
    std::string body;
    // 250 paragraphs. Every third has space before of up to 240 twips, some have space after of up
    // to 180, and sizes run from 8 to 28 points. Every eleventh carries 150 words, so it runs over
    // a page end. Paragraphs 50, 147 and 244 end in page breaks. At least 12 printed pages are
    // required.
    for (int i = 0; i < 250; ++i) {
        body += "\\pard";
        if (i % 3 == 0)
            body += "\\sb" + std::to_string(60 * (i % 5));
        if (i % 4 == 1)
            body += "\\sa" + std::to_string(90 * (i % 3));
        body += " {\\fs" + std::to_string(16 + 8 * (i % 6)) + " Regel " + std::to_string(i) + "} " +
                Words(i % 11 == 0 ? 150 : (i % 4) * 5) + (i % 97 == 50 ? "\\par\\page " : "\\par ");
    }
    AddReport("Lang", body);
    editor->show();
    ClickReadOnly();
    QTextEdit* edit = editor->CurrentEditor();
    const RtfContent& content = editor->CurrentDocument()->Content;
    ASSERT_GE(PrintedPages(content, *edit->document()).back(), 12);
    // Three orders: backwards; in jumps of 211, which visit every block once since 211 is prime
    // and does not divide the count; and forwards. They are rebuilt after the edits because the
    // block count changes.
    const auto orders = [edit] {
        const int blocks = edit->document()->blockCount();
        std::vector<std::vector<int>> result(3);
        for (int i = 0; i < blocks; ++i) {
            result[0].push_back(blocks - 1 - i);
            result[1].push_back(static_cast<int>((static_cast<long long>(i) * 211) % blocks));
            result[2].push_back(i);
        }
        return result;
    };
    for (const auto& order : orders())
        EXPECT_EQ(ShownPages(*editor, order), PrintedPages(content, *edit->document()));
    auto typeAt = [edit](int block, const QString& text) {
        QTextCursor cursor(edit->document()->findBlockByNumber(block));
        edit->setTextCursor(cursor);
        QTest::keyClicks(edit, text);
    };
    // Forty words in paragraph 200 and seven new paragraphs after it change the layout after the
    // places already seen. The text at paragraph 40 changes it before them.
    typeAt(200, QString::fromStdString(Words(40)));
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(edit, Qt::Key_Return);
    typeAt(40, QStringLiteral("en ook hier"));
    // Confirms the text went in at the very start of paragraph 40.
    ASSERT_TRUE(edit->toPlainText().contains(QStringLiteral("en ook hierRegel 40")));
    for (const auto& order : orders())
        EXPECT_EQ(ShownPages(*editor, order), PrintedPages(content, *edit->document()));
}

// In a long document the page comes while the keys stay prompt, and printing the current page waits for it. The copy
// laid out for it stays a few pages long.
TEST_F(RtfEditorTest, PageOfTheCursorInALongDocument)
{
    std::string body;
    // 20000 short paragraphs. Within 20 seconds of going to the end, the status bar must reach the
    // last printed page, while the copy laid out to find it stays under 1000 blocks.
    for (int i = 0; i < 20000; ++i)
        body += "Regel " + std::to_string(i) + "\\par ";
    AddReport("Lang", body);
    editor->show();
    QTextEdit* edit = editor->CurrentEditor();
    const RtfContent& content = editor->CurrentDocument()->Content;
    const int last = PrintedPages(content, *edit->document()).back();
    edit->moveCursor(QTextCursor::End);
    QTRY_COMPARE_WITH_TIMEOUT(editor->StatusText(0), QStringLiteral("Pag:%1").arg(last), 20000);
    EXPECT_LT(editor->PageCopyBlocks(), 1000);
    edit->moveCursor(QTextCursor::Start);
    // A change at the start makes the known page stale. Print1Click must bring it up to date
    // before returning from its dialog, which the single shot rejects.
    edit->textCursor().insertText(QStringLiteral("x"));
    edit->moveCursor(QTextCursor::End);
    QTimer::singleShot(0, editor.get(), [] {
        if (auto* dialog = qobject_cast<TRTFPrintDlg*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    editor->Print1Click();
    EXPECT_EQ(editor->CurrentPage, last);
    EXPECT_EQ(editor->StatusText(0), QStringLiteral("Pag:%1").arg(last));
    EXPECT_LT(editor->PageCopyBlocks(), 1000);
}

// A key typed at once in a long file, while its layout still runs in steps, leaves every paragraph laid out: none
// loses its lines and its height, as the rest of the document did. A typed letter, and a backspace that shortens the
// document.
TEST_F(RtfEditorTest, TypingRightAfterOpeningKeepsEveryParagraphOnTheScreen)
{
    std::string body;
    for (int i = 0; i < 20000; ++i)
        body += "Regel " + std::to_string(i) + "\\par ";
    editor->show();
    auto* readOnly = editor->findChild<QCheckBox*>(QStringLiteral("cbAleenLezen"));
    // The box is cleared before the files are opened, so they open editable.
    QTest::mouseClick(readOnly, Qt::LeftButton, {}, QPoint(5, readOnly->height() / 2));
    ASSERT_FALSE(readOnly->isChecked());
    const std::pair<const char*, Qt::Key> keys[] = {{"letter", Qt::Key_A}, {"backspace", Qt::Key_Backspace}};
    for (const auto& [name, key] : keys) {
        Open(WriteFile(std::string(name) + ".rtf", body));
        QTextEdit* edit = editor->CurrentEditor();
        edit->moveCursor(QTextCursor::Start);
        edit->moveCursor(QTextCursor::NextBlock);
        QTextDocument* doc = edit->document();
        const int blocks = doc->blockCount();
        // Each key goes in at the start of paragraph 1. The letter keeps the paragraph count; the
        // backspace joins paragraph 1 into 0, leaving one fewer.
        QTest::keyClick(edit, key);
        // The wait cursor shown while the layout finishes is gone again.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << name;
        ASSERT_EQ(doc->blockCount(), key == Qt::Key_A ? blocks : blocks - 1) << name;
        // Every 997th paragraph is sampled, about twenty in all. The one before the last is
        // checked separately, since the sampling stops short of it.
        for (int n = 0; n < doc->blockCount() - 1; n += 997) {
            const QTextBlock block = doc->findBlockByNumber(n);
            EXPECT_GT(doc->documentLayout()->blockBoundingRect(block).height(), 0) << name << " paragraph " << n;
        }
        const QTextBlock oneButLast = doc->lastBlock().previous();
        EXPECT_GT(doc->documentLayout()->blockBoundingRect(oneButLast).height(), 0) << name;
        EXPECT_GT(oneButLast.layout()->lineCount(), 0) << name;
        // Cleared so the next open and the end of the test ask no save question.
        doc->setModified(false);
    }
}

// Typed into at once in a long file, the editor lets the keys through before the rest of the file is laid out, and
// the layout goes on afterwards. Every paragraph, of every kind of spacing, indent, alignment, tab and size, then
// sits where the standard layout of the same text puts it: after keys at the start, in the middle and at the end, a
// new paragraph, a joined one and an undo.
TEST_F(RtfEditorTest, KeysComeBeforeTheLayoutOfALongFileAndEveryParagraphEndsWhereItBelongs)
{
    std::string body;
    // 6000 paragraphs mixing spacing, hanging indents, centred, right-aligned and justified text,
    // tab stops, sizes of 8 to 16 points, some long paragraphs, and six page breaks each preceded
    // by a highlight.
    for (int i = 0; i < 6000; ++i) {
        body += "\\pard";
        body += i % 5 == 1 ? "\\sb120\\sa60" : i % 5 == 2 ? "\\li720\\ri360\\fi-360" : i % 5 == 3 ? "\\qc" : "";
        body += i % 7 == 4 ? "\\qr\\tx2000\\tqr\\tx6000" : i % 11 == 6 ? "\\qj" : "";
        body += " {\\fs" + std::to_string(16 + 4 * (i % 5)) + " Regel " + std::to_string(i) + "}\\tab " +
                Words(i % 13 == 0 ? 60 : i % 3) + (i % 997 == 500 ? "{\\highlight1 fel}\\par\\page " : "\\par ");
    }
    editor->show();
    ClickReadOnly();
    Open(WriteFile("lang.rtf", body));
    QTextEdit* edit = editor->CurrentEditor();
    QTextDocument* doc = edit->document();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A);
    // No lines in the last paragraph shows the key was handled before the layout reached the end.
    EXPECT_EQ(doc->lastBlock().layout()->lineCount(), 0) << "the key waited for the whole layout";
    // Then the layout must finish within 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(doc->lastBlock().layout()->lineCount() > 0, 20000);
    auto typeAt = [edit](int block, int offset, const std::function<void()>& keys) {
        QTextCursor cursor(edit->document()->findBlockByNumber(block));
        cursor.setPosition(cursor.position() + offset);
        edit->setTextCursor(cursor);
        keys();
    };
    typeAt(3000, 4, [edit] { QTest::keyClicks(edit, QStringLiteral("midden ")); });
    typeAt(5990, 2, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
    typeAt(1, 0, [edit] { QTest::keyClick(edit, Qt::Key_Backspace); });
    typeAt(2, 0,
           [edit] { QTest::keyClicks(edit, QStringLiteral("een hele lange regel erbij ") + QString(200, u'w')); });
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("einde"));
    QCoreApplication::processEvents();

    // clone() gives a copy laid out by Qt's standard layout, and the class-name check confirms it
    // differs from the editor's. With the same page size, each sampled paragraph must match it
    // within half a point in position, height, line count and each line's x. The sample is every
    // seventh paragraph, the first eleven and the last.
    const std::unique_ptr<QTextDocument> standard(doc->clone());
    standard->setPageSize(doc->pageSize());
    ASSERT_EQ(standard->blockCount(), doc->blockCount());
    ASSERT_STRNE(doc->documentLayout()->metaObject()->className(),
                 standard->documentLayout()->metaObject()->className());
    QTextBlock shown = doc->begin();
    for (QTextBlock block = standard->begin(); block.isValid(); block = block.next(), shown = shown.next()) {
        if (block.blockNumber() % 7 != 0 && block.blockNumber() > 10 && block.next().isValid())
            continue;
        const QRectF want = standard->documentLayout()->blockBoundingRect(block);
        const QRectF got = doc->documentLayout()->blockBoundingRect(shown);
        ASSERT_NEAR(got.top(), want.top(), 0.5) << "paragraph " << block.blockNumber();
        ASSERT_NEAR(got.left(), want.left(), 0.5) << "paragraph " << block.blockNumber();
        ASSERT_NEAR(got.height(), want.height(), 0.5) << "paragraph " << block.blockNumber();
        ASSERT_EQ(shown.layout()->lineCount(), block.layout()->lineCount()) << "paragraph " << block.blockNumber();
        for (int n = 0; n < block.layout()->lineCount(); ++n)
            ASSERT_NEAR(shown.layout()->lineAt(n).x(), block.layout()->lineAt(n).x(), 0.5)
                << "paragraph " << block.blockNumber() << " line " << n;
    }
    EXPECT_NEAR(doc->documentLayout()->documentSize().height(), standard->documentLayout()->documentSize().height(),
                0.5);
    doc->setModified(false);
}

// Sent to the end of a long file at once, the view stays on the text it shows while the rest of the file is laid out
// above it, and the cursor stays in sight.
TEST_F(RtfEditorTest, TheViewStaysOnItsTextWhileALongFileIsLaidOutAboveIt)
{
    std::string body;
    // 8000 paragraphs of 20- and 10-point text, with 0 to 27 words each.
    for (int i = 0; i < 8000; ++i)
        body += "{\\fs" + std::to_string(i % 3 == 0 ? 40 : 20) + " Regel " + std::to_string(i) + " " +
                Words(i % 4 * 9) + "}\\par ";
    editor->show();
    Open(WriteFile("lang.rtf", body));
    QTextEdit* edit = editor->CurrentEditor();
    auto* layout = qobject_cast<RtfEditLayout*>(edit->document()->documentLayout());
    ASSERT_NE(layout, nullptr);
    edit->moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();
    // Right after the move to the end, the layout must still be incomplete.
    ASSERT_FALSE(layout->Complete());
    // cursorForPosition at (2, 2) gives the paragraph at the view's top left. It must stay the
    // same once the layout above it is done, with the cursor rectangle still inside the viewport.
    const int top = edit->cursorForPosition(QPoint(2, 2)).blockNumber();
    ASSERT_GT(top, 7900);
    QTRY_VERIFY_WITH_TIMEOUT(layout->Complete(), 20000);
    EXPECT_EQ(edit->cursorForPosition(QPoint(2, 2)).blockNumber(), top);
    EXPECT_TRUE(edit->viewport()->rect().contains(edit->cursorRect()));
}

} // namespace

// Reading a report (the editor opens it read-only), Page Down and Ctrl+End move the cursor, not only the view, so
// the status bar shows the line one reads.
TEST_F(RtfEditorTest, ReadingThePagingKeysMoveTheCursorAndTheStatusBarFollows)
{
    std::string body;
    // Reports open read-only here. The keys must move the cursor and leave the document read-only.
    for (int i = 1; i <= 200; ++i)
        body += "Regel " + std::to_string(i) + "\\par ";
    AddReport("Lang", body);
    editor->show();
    QTextEdit* edit = editor->CurrentEditor();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->isReadOnly());
    edit->setFocus();
    auto* line = editor->findChild<QLabel*>(QStringLiteral("StatusPanel1"));
    ASSERT_NE(line, nullptr);
    const int start = edit->textCursor().blockNumber();
    QTest::keyClick(edit, Qt::Key_PageDown);
    EXPECT_GT(edit->textCursor().blockNumber(), start);
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    const int last = edit->document()->blockCount() - 1;
    // Either of the last two paragraphs is accepted as the end.
    EXPECT_GE(edit->textCursor().blockNumber(), last - 1);
    // The status panel shows the cursor's paragraph, counted from 1.
    EXPECT_EQ(line->text(), QStringLiteral("Reg:%1").arg(edit->textCursor().blockNumber() + 1));
    EXPECT_TRUE(edit->isReadOnly());
}

// Below a report, a new paragraph types in the size the size box shows.
TEST_F(RtfEditorTest, TextTypedBelowAReportHasTheSizeTheSizeBoxShows)
{
    // The report's text is 8 points (\fs16). The last paragraph, after \plain, has no size of its
    // own.
    AddReport("Kort", "\\pard\\plain {\\fs16 Regel een}\\par {\\fs16 Regel twee}\\par \\pard\\plain \\par ");
    editor->show();
    ClickReadOnly();
    QTextEdit* edit = editor->CurrentEditor();
    ASSERT_FALSE(edit->isReadOnly());
    auto* sizeBox = editor->findChild<QComboBox*>(QStringLiteral("FontSizeSelection"));
    ASSERT_NE(sizeBox, nullptr);
    edit->setFocus();
    for (const auto& [name, move] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"after the report's text",
              [&] {
                  QTextCursor cursor(edit->document()->findBlockByNumber(1));
                  cursor.movePosition(QTextCursor::EndOfBlock);
                  edit->setTextCursor(cursor);
              }},
             {"below the report", [&] { QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier); }},
         }) {
        SCOPED_TRACE(name);
        move();
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, QStringLiteral("nieuw"));
        QTextCursor typed = edit->textCursor();
        typed.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 1);
        // A size of 0 means none was set, so the document's default size is what a typed letter
        // shows. The box must show that number as QString::number writes it.
        const double size = typed.charFormat().fontPointSize() > 0 ? typed.charFormat().fontPointSize()
                                                                   : edit->document()->defaultFont().pointSizeF();
        EXPECT_EQ(sizeBox->currentText(), QString::number(size));
    }
}

// A large file shows its first paragraphs at once while the rest is read. Keys typed meanwhile show there at once; one
// reaching the end of what is shown waits, and a click cannot move it. Once the whole document is there it is as if
// every key had been typed on it. Undo takes back the keys, never the reading; saving waits for the whole document.
TEST_F(RtfEditorTest, ALargeFileShowsItsFirstParagraphsAtOnceAndKeysWaitForTheRest)
{
    std::string body;
    // 3000 paragraphs with bold and coloured runs, every fourth one centred.
    for (int i = 0; i < 3000; ++i)
        body += "\\pard" + std::string(i % 4 == 1 ? "\\qc" : "") + " {\\b Regel " + std::to_string(i) + "} en {\\cf3 " +
                Words(i % 5) + "}\\par\n";
    const std::string path = WriteFile("groot.rtf", body);
    RtfContent whole;
    {
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(path, bytes));
        ASSERT_TRUE(ReadRtf(bytes, whole));
    }
    // With 0 bytes as the threshold every file is read in the background, and only the first 2000
    // bytes are shown at first: fewer than 100 paragraphs.
    editor->ReadInBackgroundFrom = 0;
    editor->FirstPartBytes = 2000;
    editor->show();
    ClickReadOnly();
    Open(path);
    QTextEdit* edit = editor->CurrentEditor();
    const QTextDocument* first = edit->document();
    // Reading stays set while the rest of the file is still being read.
    ASSERT_NE(editor->CurrentDocument()->Reading, nullptr);
    ASSERT_LT(first->blockCount(), 100);
    EXPECT_EQ(first->findBlockByNumber(1).text(), whole.body->findBlockByNumber(1).text());
    // Status field 3 reports the opening while reading runs, and is empty once it is done.
    EXPECT_TRUE(editor->StatusText(3).startsWith(QStringLiteral("Bezig met openen")));
    const QString shown = first->toPlainText();
    edit->setFocus();
    // These keys all land within the shown part and apply at once: "xy" at the start of paragraph
    // 1, a click, a new paragraph, its removal and its undo, another new paragraph and "q".
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClicks(edit, QStringLiteral("xy"));
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(40, 5));
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("q"));
    ASSERT_EQ(edit->document(), first);
    EXPECT_TRUE(first->toPlainText().contains(QStringLiteral("xy") + whole.body->findBlockByNumber(1).text()));
    EXPECT_TRUE(first->toPlainText().contains(QLatin1Char('q')));
    // Ctrl+End reaches past what is shown: it and the keys after it wait.
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("z"));
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(40, 5));
    QTest::keyClicks(edit, QStringLiteral("w"));
    const QString typed = first->toPlainText();
    EXPECT_FALSE(typed.contains(QLatin1Char('z')));
    // The paragraphs typed in, with their formats, run by run; the last one shown is where the whole goes on.
    const auto runs = [](const QTextDocument& document, int blocks) {
        std::vector<std::tuple<QString, QTextCharFormat, QTextBlockFormat>> found;
        for (QTextBlock block = document.begin(); block.isValid() && block.blockNumber() < blocks; block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                found.emplace_back(it.fragment().text(), it.fragment().charFormat(), block.blockFormat());
        return found;
    };
    // The last shown paragraph is left out, since the rest of the file continues it.
    const int typedBlocks = first->blockCount() - 1;
    const auto typedRuns = runs(*first, typedBlocks);

    QTRY_VERIFY_WITH_TIMEOUT(editor->CurrentDocument()->Reading == nullptr, 20000);
    QTextDocument* doc = edit->document();
    // Once reading is done, the text is what was typed, then the rest of the file from where the
    // shown part ended, then "zw" at the end where Ctrl+End sent the cursor. The click in between
    // did not move it.
    EXPECT_EQ(doc->toPlainText(), typed + whole.body->toPlainText().mid(shown.size()) + QStringLiteral("zw"));
    EXPECT_EQ(edit->textCursor().position(), doc->characterCount() - 1);
    // The typed paragraphs keep their text, character formats and paragraph formats, run for run.
    EXPECT_TRUE(runs(*doc, typedBlocks) == typedRuns);
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(editor->StatusText(3), QString());
    // Undoing every step gives the file's own text, so reading added nothing to the undo stack.
    while (doc->isUndoAvailable())
        doc->undo();
    EXPECT_EQ(doc->toPlainText(), whole.body->toPlainText());
    QTest::keyClicks(edit, QStringLiteral("ab"));

    // Saving while the rest is read writes the whole document with what was typed.
    Open(WriteFile("nog-een.rtf", body));
    QTextEdit* second = editor->CurrentEditor();
    ASSERT_NE(second, edit);
    second->setFocus();
    QTest::keyClicks(second, QStringLiteral("begin "));
    files.Fake().answers.push_back((dir.path() / "bewaard.rtf").string());
    ASSERT_TRUE(editor->SaveDocument());
    EXPECT_EQ(editor->CurrentDocument()->Reading, nullptr);
    std::string saved;
    ASSERT_TRUE(ReadWholeFile((dir.path() / "bewaard.rtf").string(), saved));
    RtfContent back;
    ASSERT_TRUE(ReadRtf(saved, back));
    EXPECT_EQ(back.body->toPlainText(), QStringLiteral("begin ") + whole.body->toPlainText());
    // Cleared so tearing down asks no save question.
    edit->document()->setModified(false);
}
