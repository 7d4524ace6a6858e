// The RTF editor on large files, as a user meets it: opening a file ("Openen" up to the first page drawn) and how
// long the layout then goes on in the background; a key typed at the start, in the middle and at the end of the
// document once that layout is done, and a cursor move (arrow down) after typing, each with the painting it causes;
// keys typed at the start at once after opening, while the layout still goes on, and how long it then takes; the
// page number in the status bar once the typing pauses; resident memory after opening (beside what the reader's
// document alone takes) and after the typing; the time to refuse a file one paragraph over the limit. Shapes as in
// bench/RtfRead_bench.cpp: report-shaped paragraphs, paragraph-heavy (up to the paragraph limit at 8 MB) and
// format-heavy (up to the limit of changes of format at 8 MB), at 1, 4 and 8 MB. The load average is printed first.
// Goals (Release): every key and cursor move under 16 ms at p99 at every size, wherever the cursor is; the first key
// after opening under 50 ms; opening 8 MB to the first paint under 1 s; a file over a limit refused within 0.5 s;
// resident after opening under three times the reader's document, and flat over typing.
//
//   RtfEdit_bench [shape ...] [1|4|8 ...] [--keys N]    shapes: report, paragraphs, formats, refuse

#include "bench/Resident.h"
#include "platform/TwoPhase.h"
#include "printing/RtfReader.h"
#include "printing/rtf_Editor.h"
#include "tests/doubles/FakeFileDialogs.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/doubles/FakePrinterService.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char* const kHead = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}}"
                          "{\\colortbl;\\red255\\green0\\blue0;}\\paperw11909\\paperh16834\\margl1200\\margr1200\n";

// `piece` repeated up to about `bytes`.
std::string Filled(const std::string& piece, std::size_t bytes)
{
    std::string rtf = kHead;
    rtf.reserve(bytes + piece.size() + 2);
    while (rtf.size() + piece.size() + 1 < bytes)
        rtf += piece;
    return rtf + "}";
}

std::string Shape(const std::string& shape, int megabytes)
{
    const std::size_t bytes = std::min<std::size_t>(static_cast<std::size_t>(megabytes) << 20, RtfMaxBytes - 4096);
    if (shape == "report")
        return Filled("\\pard\\tx5040\\tqr\\tx6240 Vrijstelling kind {\\b vet} en {\\cf1 rood}\\tab \\'80\\tab 1.234 "
                      "tekst van een lange regel in het rapport\\par\n",
                      bytes);
    // 200,000 paragraphs in 8 MB.
    const std::size_t perParagraph = (RtfMaxBytes - 4096) / static_cast<std::size_t>(RtfLimits{}.paragraphs) + 1;
    if (shape == "paragraphs") {
        std::string text = "Regel ";
        while (text.size() + 5 < perParagraph)
            text += "x";
        return Filled(text + "\\par\n", bytes);
    }
    // 400,000 changes of format in 8 MB, four in a paragraph.
    std::string text = "\\b aa\\b0 bb\\b cc\\b0 d";
    while (text.size() + 5 < 2 * perParagraph)
        text += "d";
    return Filled(text + "\\par\n", bytes);
}

double Settled()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    malloc_trim(0);
    return ResidentMegabytes();
}

double Milliseconds(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// The work a key or a move causes, painting included.
template <typename F>
double Timed(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    QCoreApplication::processEvents();
    return Milliseconds(t);
}

void Print(const std::string& shape, int mb, const char* what, std::vector<double> v, const char* unit = "ms")
{
    if (v.empty())
        return;
    std::sort(v.begin(), v.end());
    const std::size_t p99 = std::max<std::size_t>(1, (v.size() * 99 + 99) / 100) - 1;
    std::printf("%-10s %d MB  %-22s min %9.1f  median %9.1f  p99 %9.1f  max %9.1f %s (n=%zu)\n", shape.c_str(), mb,
                what, v.front(), v[v.size() / 2], v[p99], v.back(), unit, v.size());
    std::fflush(stdout);
}

void SetCursor(QTextEdit* edit, int position)
{
    QTextCursor c = edit->textCursor();
    c.setPosition(position);
    edit->setTextCursor(c);
    QCoreApplication::processEvents();
}

// Lets the editor's timers that wait for a pause in the typing run; the time they took.
double Pause()
{
    QElapsedTimer wall;
    wall.start();
    double busy = 0;
    while (wall.elapsed() < 1500) {
        QElapsedTimer t;
        t.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        busy = std::max(busy, Milliseconds(t));
        QThread::msleep(2);
    }
    return busy;
}

// Lets the reading of a large file's rest and the layout the editor goes on with after the first paint finish, as a
// user who reads before typing; the time it took. The document is asked for anew: the rest takes the place of the
// first paragraphs.
double WaitForLayout(const QTextEdit* edit)
{
    QElapsedTimer wall;
    wall.start();
    while (edit->document()->lastBlock().layout()->lineCount() == 0 && wall.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return Milliseconds(wall);
}

// Lets a large file's rest be read; the time it took (0 for a file read whole) and, in `longest`, the longest the
// window was busy meanwhile: the rest taking the first paragraphs' place, with the keys typed again on it.
double WaitForRest(const TRTFEdit& editor, double* longest = nullptr)
{
    QElapsedTimer wall;
    wall.start();
    while (editor.CurrentDocument()->Reading && wall.elapsed() < 20000) {
        QElapsedTimer step;
        step.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (longest)
            *longest = std::max(*longest, Milliseconds(step));
        QThread::msleep(1);
    }
    return Milliseconds(wall);
}

std::string StatusLine(const TRTFEdit& editor)
{
    return (editor.StatusText(0) + QLatin1Char(' ') + editor.StatusText(1) + QLatin1Char(' ') + editor.StatusText(2))
        .toStdString();
}

void EditorCase(const QDir& dir, const std::string& shape, int mb, int keys)
{
    const std::string rtf = Shape(shape, mb);
    const std::string path = dir.filePath(QString::fromStdString(shape + std::to_string(mb) + ".rtf")).toStdString();
    std::ofstream(path, std::ios::binary) << rtf;

    // The reader's document alone.
    double readerMb = 0;
    {
        const double before = Settled();
        RtfContent content;
        QElapsedTimer t;
        t.start();
        if (!ReadRtf(rtf, content))
            std::printf("%s %d MB: not read\n", shape.c_str(), mb);
        Print(shape, mb, "read (reader alone)", {Milliseconds(t)});
        // What the editor waits for before it shows a large file's first paragraphs: the check over the limits.
        QElapsedTimer check;
        check.start();
        (void)RtfReadable(rtf);
        Print(shape, mb, "check (no document)", {Milliseconds(check)});
        readerMb = Settled() - before;
        // What Qt's layout of it takes on its own: the document in a bare text box as wide as the editor's, laid
        // out to its end.
        QTextEdit bare;
        bare.setDocument(content.body.get());
        bare.setLineWrapMode(QTextEdit::FixedPixelWidth);
        bare.setLineWrapColumnOrWidth(
            static_cast<int>(TwipsToPixels(content.page.paperW - content.page.margL - content.page.margR)));
        QElapsedTimer laid;
        laid.start();
        (void)content.body->documentLayout()->documentSize();
        Print(shape, mb, "layout (Qt alone)", {Milliseconds(laid)});
        std::printf("%-10s %d MB  resident: reader's document %.1f MB, laid out in a bare text box %.1f MB\n",
                    shape.c_str(), mb, readerMb, Settled() - before);
    }
    Settled();

    FakeMessageBox boxes;
    ScopedFakeFileDialogs files;
    ScopedFakePrinterService printers;
    const double before = Settled();
    TwoPhasePtr<TRTFEdit> editor(CreateTwoPhase<TRTFEdit>());
    editor->show();
    QCoreApplication::processEvents();
    const double shown = Settled();
    files.Fake().answers.push_back(path);
    const double open = Timed([&] { editor->OpenDoc1Click(); });
    Print(shape, mb, "open to first paint", {open});
    Print(shape, mb, "rest read after paint", {WaitForRest(*editor)});
    Print(shape, mb, "layout after the paint", {WaitForLayout(editor->CurrentEditor())});
    Pause();
    const double opened = Settled();
    std::printf("%-10s %d MB  resident: reader's document %.1f MB, editor after opening %.1f MB (%.2fx), "
                "editor window %.1f MB\n",
                shape.c_str(), mb, readerMb, opened - shown, (opened - shown) / std::max(readerMb, 0.1),
                shown - before);

    QTextEdit* edit = editor->CurrentEditor();
    auto* readOnly = editor->findChild<QCheckBox*>(QStringLiteral("cbAleenLezen"));
    QTest::mouseClick(readOnly, Qt::LeftButton, {}, QPoint(5, readOnly->height() / 2));
    edit->setFocus();
    const int length = edit->document()->characterCount();
    std::vector<double> pause;
    const struct
    {
        const char* name;
        int position;
    } places[] = {{"key at start", 0}, {"key in the middle", length / 2}, {"key at the end", length - 1}};
    for (const auto& place : places) {
        SetCursor(edit, place.position);
        std::vector<double> ms;
        for (int i = 0; i < keys; ++i)
            ms.push_back(Timed([&] { QTest::keyClick(edit, Qt::Key_A); }));
        Print(shape, mb, place.name, ms);
        pause.push_back(Pause());
    }
    SetCursor(edit, length / 2);
    std::vector<double> moves;
    for (int i = 0; i < keys; ++i) {
        QTest::keyClick(edit, Qt::Key_B);
        moves.push_back(Timed([&] { QTest::keyClick(edit, Qt::Key_Down); }));
    }
    Print(shape, mb, "move after a key", moves);
    pause.push_back(Pause());
    moves.clear();
    for (int i = 0; i < keys; ++i)
        moves.push_back(Timed([&] { QTest::keyClick(edit, Qt::Key_Down); }));
    Print(shape, mb, "move", moves);
    Print(shape, mb, "longest step in pause", pause);
    std::printf("%-10s %d MB  resident after %d keys: %.1f MB (after opening %.1f)  %s\n", shape.c_str(), mb, 4 * keys,
                Settled() - shown, opened - shown, StatusLine(*editor).c_str());
    // As many keys again, spread over the document: the memory of the first round stays, no more comes.
    const double first = Settled();
    for (int i = 0; i < 4 * keys; ++i) {
        SetCursor(edit, edit->document()->characterCount() * (i % 4) / 4);
        QTest::keyClick(edit, Qt::Key_C);
    }
    Pause();
    std::printf("%-10s %d MB  resident after %d keys more: %.1f MB (before them %.1f)\n", shape.c_str(), mb, 4 * keys,
                Settled() - shown, first - shown);
    edit->document()->setModified(false);

    // The same file again, typed in at once at its start: the first key finishes the layout.
    const std::string again = path + ".again.rtf";
    std::ofstream(again, std::ios::binary) << rtf;
    files.Fake().answers.push_back(again);
    editor->OpenDoc1Click();
    QCoreApplication::processEvents();
    edit = editor->CurrentEditor();
    edit->setFocus();
    std::vector<double> early;
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    bool firstShown = false;
    for (int i = 0; i < keys; ++i) {
        early.push_back(Timed([&] { QTest::keyClick(edit, Qt::Key_A); }));
        if (i == 0)
            firstShown = edit->document()->begin().text().startsWith(QLatin1Char('a'));
    }
    Print(shape, mb, "first key at once", {early.front()});
    std::printf("%-10s %d MB  the first key at once %s\n", shape.c_str(), mb,
                firstShown ? "shows with it" : "does NOT show with it");
    Print(shape, mb, "keys at once (start)", early);
    // The keys are in the whole document once it is there.
    double swap = 0;
    WaitForRest(*editor, &swap);
    Print(shape, mb, "whole doc after 1st key", {Milliseconds(sinceFirst)});
    Print(shape, mb, "longest step to whole", {swap});
    std::printf("%-10s %d MB  the keys at once %s\n", shape.c_str(), mb,
                edit->document()->begin().text().startsWith(QString(keys, QLatin1Char('a'))) ? "are at the start"
                                                                                             : "are NOT at the start");
    // The layout goes on after the keys and reaches every paragraph: none is left without its lines.
    Print(shape, mb, "layout after the keys", {WaitForLayout(edit)});
    std::printf("%-10s %d MB  after the keys at once the paragraph before the last %s\n", shape.c_str(), mb,
                edit->document()->lastBlock().previous().layout()->lineCount() > 0 ? "is laid out"
                                                                                   : "has NO lines (not shown)");
    edit->document()->setModified(false);
    editor.reset();
    Settled();
}

// A file one paragraph over the limit, a bold word in each: refused with a message, no document; the reader
// alone beside it.
void RefuseCase(const QDir& dir, int runs)
{
    const std::string path = dir.filePath(QStringLiteral("over.rtf")).toStdString();
    {
        std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}";
        for (int i = 0; i <= RtfLimits{}.paragraphs; ++i)
            rtf += "{\\b a}b\\par\n";
        std::ofstream(path, std::ios::binary) << rtf << "a}";
    }
    {
        std::ifstream in(path, std::ios::binary);
        const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<double> reader;
        for (int i = 0; i < runs; ++i) {
            RtfContent content;
            reader.push_back(Timed([&] { (void)ReadRtf(rtf, content); }));
        }
        Print("refuse", 1, "reader alone", reader);
    }
    FakeMessageBox boxes;
    ScopedFakeFileDialogs files;
    ScopedFakePrinterService printers;
    TwoPhasePtr<TRTFEdit> editor(CreateTwoPhase<TRTFEdit>());
    editor->show();
    QCoreApplication::processEvents();
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        files.Fake().answers.push_back(path);
        ms.push_back(Timed([&] { editor->OpenDoc1Click(); }));
    }
    if (editor->Documents.size() > 1)
        std::printf("refuse: the file was opened\n");
    Print("refuse", 1, "over the paragraphs", ms);
}

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<std::string> shapes;
    std::vector<int> sizes;
    int keys = 9;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--keys" && i + 1 < argc)
            keys = std::atoi(argv[++i]);
        else if (a == "1" || a == "4" || a == "8")
            sizes.push_back(std::atoi(argv[i]));
        else
            shapes.push_back(a);
    }
    if (shapes.empty())
        shapes = {"report", "paragraphs", "formats", "refuse"};
    if (sizes.empty())
        sizes = {1, 4, 8};
    if (double load[3]; getloadavg(load, 3) == 3)
        std::printf("load average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    QTemporaryDir dir;
    for (const std::string& shape : shapes) {
        if (shape == "refuse") {
            RefuseCase(QDir(dir.path()), 3);
            continue;
        }
        for (const int mb : sizes)
            EditorCase(QDir(dir.path()), shape, mb, keys);
    }
    return 0;
}
