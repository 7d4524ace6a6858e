// The print dialog, the print preview and the print settings dialog, on the sample case.
#include "base/FileUtils.h"
#include "base/IniFile.h"
#include "base/MessageBox.h"
#include "base/ScopedOverride.h"
#include "base/cp1252.h"
#include "controls/KolSGrid32.h"
#include "framework/VynHoofdForm.h"
#include "framework/wtAlg32VarList.h"
#include "platform/TwoPhase.h"
#include "printing/AfdrukDlg.h"
#include "printing/PdfPageDevice.h"
#include "printing/SchermAf.h"
#include "printing/WinPrInsDlg.h"
#include "printing/WinPrInsOutput.h"
#include "printing/rtf_Editor.h"
#include "programcase/ProgramCase.h"
#include "tests/doubles/FakeHelpViewer.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/doubles/FakePrinterService.h"
#include "tests/doubles/FakeShell.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/printing/OutsideTools.h"
#include "tests/printing/ProgramReportFixture.h"
#include "tests/support/ProgramPrintingAccess.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include <unistd.h>

using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

std::string Text(QWidget* parent, const char* name)
{
    auto* label = parent->findChild<QLabel*>(QString::fromLatin1(name));
    return label != nullptr ? label->text().toStdString() : "<" + std::string(name) + " ontbreekt>";
}

// Clicks a tick box on its box.
void ClickBox(QCheckBox* box)
{
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// A key as the user types it: to the control that has the focus in the window, else to the window.
void Key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr && window->isAncestorOf(focus) ? focus : window, key, modifiers);
}

// The text of a one-column grid's cell.
std::string CellText(TKolomGrid* grid, int row = 0)
{
    return QString::fromStdString(grid->Cells(0, grid->FixedRows() + row)).trimmed().toStdString();
}

// Runs `act` on the modal window of class T once it is up (a report run lets timers through before that).
template <typename T, typename F>
void WhenModal(F act)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(window);
        }
    });
    poll->start();
}

// Entries of the shared temporary folder that a print run could have left.
std::vector<std::string> TempLeftovers()
{
    std::vector<std::string> found;
    for (const QString& name : QDir(QDir::tempPath()).entryList({QStringLiteral("TmpDruk*")}, QDir::AllEntries))
        found.push_back(name.toStdString());
    return found;
}

// A report-builder case with the real outputs, a printer that writes a PDF, and the print settings in a folder of
// the test.
class PrintDialogTest : public ProgramReportTest
{
protected:
    PrintDialogTest()
    {
        LoadSample();
        NameSample();
        m_engine.Outputs() = {};
        ProgramPrintSettings().Folder = (dir.path() / "instellingen").string() + "/";
        ProgramPrintSettings().FileName = "Zorpa2022.prs";
        texts = (dir.path() / "teksten").string() + "/";
        fs::create_directories(texts);
        printers.Fake().pdfPath = (dir.path() / "printer.pdf").string();
        // A temporary folder of the test's own: other tests running meanwhile leave theirs in the shared one.
        fs::create_directories(dir.path() / "tmp");
        tmpEnv.set("TMPDIR", (dir.path() / "tmp").string());
    }
    ~PrintDialogTest() override
    {
        dialog.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    testsupport::ScopedEnv tmpEnv;

    TAfdrukDlg& Dialog()
    {
        if (!dialog) {
            dialog.reset(CreateTwoPhase<TAfdrukDlg>());
            dialog->Context = {texts, "Jansen", "", &Mvars, &ProgramPrinting()};
            dialog->show();
        }
        return *dialog;
    }
    void Tick(std::initializer_list<int> sections)
    {
        for (int s : sections)
            Dialog().SectionBox(s)->setChecked(true);
    }
    // Every run to the printer is recorded; the screen and the files get the real outputs.
    prtest::RecordingOutput::Log& RecordPrinter()
    {
        printed = {};
        m_engine.Outputs() = [this](TPrintEngine& e) -> std::unique_ptr<ReportOutput> {
            if (e.PrintOutputKind == OutputPrinter)
                return std::make_unique<prtest::RecordingOutput>(printed);
            return MakeStandardOutput(e, ProgramPrinting().PdfWriter());
        };
        return printed;
    }

    testsupport::TempDir dir;
    std::string texts;
    FakeMessageBox boxes;
    ScopedFakePrinterService printers;
    ScopedFakeShell shell;
    TwoPhasePtr<TAfdrukDlg> dialog;
    prtest::RecordingOutput::Log printed;
    ScopedOverride<bool> modified{DocumentModified, false};
};

TEST(PrintDialog, ScenarioListsAreWrittenOut)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "1,2,3,4,5,6,7,8"}, {"-", "-"},         {"1-3,8", "1,2,3,8"}, {"12-4", "12,3,4"}, {"-5", "5"},
        {"5-2", "5,2"},          {"2-5", "2,3,4,5"}, {"1,3-5", "1,3,4,5"}, {"7-", "7"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ExpandScenarioList(text), expected) << '"' << text << '"';
}

TEST(PrintDialog, SectionFileNames)
{
    EXPECT_EQ(SectionPdfEnding(3), " OudBvWv.pdf");
    EXPECT_EQ(SectionRtfTitle(3), "OudBvWV");
    EXPECT_EQ(SectionPdfEnding(11), " Scenarios - conclusie.pdf");
    EXPECT_EQ(SectionRtfTitle(11), "Scenarios - conclusie");
    EXPECT_EQ(SectionPdfEnding(12), "");
}

TEST_F(PrintDialogTest, NothingTickedIsRefusedOnEveryRoadWithoutATemporaryFile)
{
    const auto before = TempLeftovers();
    Dialog().sbvoorbeeldClick();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Er is geen onderdeel geselecteerd om af te drukken...");
    for (auto road : {&TAfdrukDlg::sbPrinterClick, &TAfdrukDlg::sbBestandClick, &TAfdrukDlg::sbPDFClick}) {
        boxes.Clear();
        (Dialog().*road)();
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text, "Er is niets geselecteerd om te printen");
    }
    EXPECT_EQ(TempLeftovers(), before);
    EXPECT_FALSE(Dialog().Busy());
}

TEST_F(PrintDialogTest, SelectAllAndClearTakeEveryBox)
{
    Tick({11});
    auto* all = Dialog().findChild<QToolButton*>(QStringLiteral("spAllesSel"));
    auto* none = Dialog().findChild<QToolButton*>(QStringLiteral("sbVerwijderVinkjes"));
    ASSERT_NE(all, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->text(), QStringLiteral("Vinkjes &verwijderen    "));
    QTest::mouseClick(none, Qt::LeftButton);
    for (int s = 1; s <= 11; ++s)
        EXPECT_FALSE(Dialog().SectionBox(s)->isChecked()) << s;
    QTest::mouseClick(all, Qt::LeftButton);
    for (int s = 1; s <= 11; ++s)
        EXPECT_TRUE(Dialog().SectionBox(s)->isChecked()) << s; // "Conclusie scenarios" too
    QTest::mouseClick(none, Qt::LeftButton);
    for (int s = 1; s <= 11; ++s)
        EXPECT_FALSE(Dialog().SectionBox(s)->isChecked()) << s;
}

// A couple without children: the forms and their summary would print only the line that they do not apply, so
// "Alles selecteren" leaves them out; a box ticked by hand still prints.
TEST_F(PrintDialogTest, SelectAllLeavesOutTheSectionsThatDoNotApply)
{
    for (int c = 1; c <= kChildren; ++c)
        Kinderen[c] = TKindRecord{};
    QTest::mouseClick(Dialog().findChild<QToolButton*>(QStringLiteral("spAllesSel")), Qt::LeftButton);
    for (int s = 1; s <= 11; ++s)
        EXPECT_EQ(Dialog().SectionBox(s)->isChecked(), s >= 9) << s;
    Tick({aoSamenvatting});
    EXPECT_TRUE(Dialog().SectionBox(aoSamenvatting)->isChecked());
}

TEST_F(PrintDialogTest, PdfOfTheFirstSectionGoesToTheTextsFolderUnderTheCaseName)
{
    Tick({1});
    EXPECT_TRUE(Dialog().MakeDocuments(true, false, false));
    const fs::path pdf = fs::path(texts) / "Jansen WetVerdel.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Bestand(en) zijn geprint in " + texts + "\r\nonder de naam Jansen*.pdf");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(texts))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Jansen WetVerdel.pdf"}); // no side file left
    const QString pdfinfo = prtest::Tool("pdfinfo", "poppler-utils");
    if (!pdfinfo.isEmpty()) {
        const QString info = prtest::RunTool(pdfinfo, {QString::fromStdString(pdf.string())});
        EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
        EXPECT_TRUE(info.contains(
            QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(m_engine.LastWriter().PagesStarted))))
            << info.toStdString() << " pages " << m_engine.LastWriter().PagesStarted;
    }
}

// Names outside ASCII, and outside cp1252, reach the disk as the user typed them, on every road that writes a file:
// the PDF, the RTF of the external editor, and the report run's own temporary file.
TEST_F(PrintDialogTest, ReportsUnderNamesOutsideAsciiAreMadeUnderExactlyThoseNames)
{
    struct Case
    {
        const char* folder; // UTF-8, as on disk
        const char* caseName; // UTF-8
    };
    const Case cases[] = {{"\u03A9mega \u6587\u4EF6", "Zo\u00EB M\u00FCller"},
                          {"Zo\u00EB M\u00FCller", "\u03A9mega \u6587\u4EF6"}};
    Tick({1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const fs::path folder = dir.path() / c.folder;
        fs::create_directories(folder / "tmp");
        tmpEnv.set("TMPDIR", (folder / "tmp").string());
        const std::string textsFolder = SystemPathToCp1252(folder.string()) + "/";
        Dialog().Context = {textsFolder, SystemPathToCp1252(c.caseName), "", &Mvars, &ProgramPrinting()};
        boxes.Clear();
        EXPECT_TRUE(Dialog().MakeDocuments(true, false, false));
        const fs::path pdf = folder / (std::string(c.caseName) + " WetVerdel.pdf");
        EXPECT_TRUE(fs::is_regular_file(pdf)) << pdf;
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text.rfind("Bestand(en) zijn geprint in " + textsFolder, 0), 0u);

        EXPECT_TRUE(Dialog().MakeDocuments(false, false, true));
        const fs::path rtf = folder / (std::string(c.caseName) + " WetVerdel.rtf");
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(FromFsPath(rtf), bytes)) << rtf;
        EXPECT_EQ(bytes.rfind("{\\rtf1", 0), 0u);
        EXPECT_EQ(boxes.Count(), 1) << boxes.Last().text;
        EXPECT_EQ(shell.Fake().opened.back(), FromFsPath(rtf));
    }
}

TEST_F(PrintDialogTest, FailedPdfRunKeepsTheOldFileAndReportsNoSuccess)
{
    const fs::path pdf = fs::path(texts) / "Jansen WetVerdel.pdf";
    std::ofstream(pdf) << "oud";
    Tick({1});
    ProgramPrintSettings().Settings.HetFont = "Geenletter";
    ProgramPrintSettings().Groups.fill(true);
    WritePrintSettingsFile(ProgramPrintSettings()); // the dialog reads the settings when it is made
    boxes.Answer(mrYes); // replace the file
    boxes.Answer(mrCancel); // the font warning: cancelled, so the output does not open
    EXPECT_FALSE(Dialog().MakeDocuments(true, false, false));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(pdf.string(), bytes));
    EXPECT_EQ(bytes, "oud");
    for (const std::string& text : boxes.Texts())
        EXPECT_EQ(text.find("Bestand(en) zijn geprint"), std::string::npos) << text;
    EXPECT_EQ(std::distance(fs::directory_iterator(texts), fs::directory_iterator()), 1);

    // A read-only file is refused, and left as it was.
    fs::permissions(pdf, fs::perms::owner_write, fs::perm_options::remove);
    ProgramPrintSettings().Settings.HetFont = "Arial";
    boxes.Clear();
    EXPECT_FALSE(Dialog().MakeDocuments(true, false, false));
    ASSERT_TRUE(ReadWholeFile(pdf.string(), bytes));
    EXPECT_EQ(bytes, "oud");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Het bestand " + pdf.string() + " is schrijfbeveiligd.");
}

// A PDF run over files that exist asks once, for all of them, before anything is made: No keeps them (and makes
// the others), Yes replaces them.
TEST_F(PrintDialogTest, ExistingPdfsAreReplacedOnlyAfterOneQuestion)
{
    const std::string wet = (fs::path(texts) / "Jansen WetVerdel.pdf").string();
    const std::string sam = (fs::path(texts) / "Jansen Samenvatting.pdf").string();
    const auto bytes = [](const std::string& path) {
        std::string text;
        EXPECT_TRUE(ReadWholeFile(path, text)) << path;
        return text.substr(0, 5);
    };
    Tick({1, 8});
    std::ofstream(wet) << "oud";
    std::ofstream(sam) << "oud";
    boxes.Answer(mrNo);
    EXPECT_FALSE(Dialog().MakeDocuments(true, false, false));
    ASSERT_EQ(boxes.Count(), 1) << boxes.Last().text;
    EXPECT_EQ(boxes.Last().text, "De Pdf-bestanden zijn al aanwezig: \r\n" + wet + "\r\n" + sam + "\r\n" +
                                     "Wilt u deze bestanden overschrijven? ");
    EXPECT_EQ(boxes.Last().buttons, mbYes | mbNo);
    EXPECT_EQ(bytes(wet), "oud");
    EXPECT_EQ(bytes(sam), "oud");

    boxes.Clear();
    boxes.Answer(mrYes);
    EXPECT_TRUE(Dialog().MakeDocuments(true, false, false));
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Texts()[1].rfind("Bestand(en) zijn geprint in ", 0), 0u);
    EXPECT_EQ(bytes(wet), "%PDF-");
    EXPECT_EQ(bytes(sam), "%PDF-");

    // One file there: the question names it alone; No keeps it and the other section is made.
    fs::remove(sam);
    std::ofstream(wet) << "oud";
    boxes.Clear();
    boxes.Answer(mrNo);
    EXPECT_FALSE(Dialog().MakeDocuments(true, false, false));
    ASSERT_EQ(boxes.Count(), 1) << boxes.Last().text;
    EXPECT_EQ(boxes.Last().text,
              "Het Pdf-bestand is al aanwezig: \r\n" + wet + "\r\n" + "Wilt u dit bestand overschrijven? ");
    EXPECT_EQ(bytes(wet), "oud");
    EXPECT_EQ(bytes(sam), "%PDF-");
    EXPECT_EQ(std::distance(fs::directory_iterator(texts), fs::directory_iterator()), 2);
}

// A batch of PDFs that cannot be written (a file-size limit here; a full disk goes the same way): one message naming
// the file and the system's reason.
TEST_F(PrintDialogTest, APdfThatCannotBeWrittenNamesTheSystemsReason)
{
    Tick({8});
    bool made = true;
    // The PDF module is read into memory as it loads, which the limit would stop: loaded before.
    ASSERT_TRUE(PdfOutputMissing().empty());
    {
        const testsupport::ScopedFileSizeLimit full(1000);
        made = Dialog().MakeDocuments(true, false, false);
    }
    EXPECT_FALSE(made);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_THAT(boxes.Last().text, HasSubstr((fs::path(texts) / "Jansen Samenvatting.pdf").string()));
    EXPECT_THAT(boxes.Last().text, HasSubstr(SysErrorMessage(EFBIG)));
    EXPECT_FALSE(fs::exists(fs::path(texts) / "Jansen Samenvatting.pdf"));
}

// A report that is the user's own symbolic link is replaced where the link leads after "Ja", and the question names
// that file: the link stays a link.
TEST_F(PrintDialogTest, APdfThatIsTheUsersOwnLinkIsWrittenWhereItLeads)
{
    const fs::path link = fs::path(texts) / "Jansen WetVerdel.pdf";
    const fs::path elsewhere = dir.path() / "archief";
    fs::create_directories(elsewhere);
    const fs::path kept = elsewhere / "wet.pdf";
    std::ofstream(kept) << "oud";
    fs::create_symlink(kept, link);
    Tick({1});
    boxes.Answer(mrYes);
    EXPECT_TRUE(Dialog().MakeDocuments(true, false, false));
    ASSERT_GE(boxes.Count(), 1);
    EXPECT_EQ(boxes.Texts().front(), "Het Pdf-bestand is al aanwezig: \r\n" + kept.string() + " (via de koppeling " +
                                         link.string() + ")\r\nWilt u dit bestand overschrijven? ");
    EXPECT_TRUE(fs::is_symlink(link));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(kept.string(), bytes));
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1) << "no temporary left";
}

// A report's name that is a link leading to no file, or a link another user planted in a shared texts folder
// (only root can give a link to another user; without root that case is left out): no question, a message naming
// the link and where it leads, nothing written anywhere, and the other sections are made.
TEST_F(PrintDialogTest, APdfThatIsALinkToNoFileOrOfAnotherUserIsNotWritten)
{
    const fs::path archive = dir.path() / "archief";
    fs::create_directories(archive);
    const fs::path victim = archive / "Eigen.S22V";
    std::ofstream(victim) << "van mij";
    const fs::path nowhere = archive / "nieuw.pdf";
    const fs::path link = fs::path(texts) / "Jansen WetVerdel.pdf";
    struct Case
    {
        const char* name;
        fs::path leads;
    };
    std::vector<Case> cases{{"to no file", nowhere}};
    {
        const fs::path probe = dir.path() / "probe";
        fs::create_symlink(victim, probe);
        if (::lchown(probe.c_str(), 4242, 4242) == 0)
            cases.push_back({"of another user", victim});
        fs::remove(probe);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_symlink(c.leads, link);
        if (c.leads == victim) {
            ASSERT_EQ(::lchown(link.c_str(), 4242, 4242), 0);
        }
        Tick({1, 8});
        boxes.Clear();
        EXPECT_FALSE(Dialog().MakeDocuments(true, false, false));
        ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().front();
        EXPECT_THAT(boxes.Texts().front(), HasSubstr(link.string()));
        EXPECT_THAT(boxes.Texts().front(), HasSubstr(c.leads.string()));
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_FALSE(fs::exists(nowhere));
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(victim.string(), bytes));
        EXPECT_EQ(bytes, "van mij");
        ASSERT_TRUE(ReadWholeFile((fs::path(texts) / "Jansen Samenvatting.pdf").string(), bytes));
        EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
        EXPECT_EQ(std::distance(fs::directory_iterator(texts), fs::directory_iterator()), 2) << "no temporary left";
        fs::remove(link);
        fs::remove(fs::path(texts) / "Jansen Samenvatting.pdf");
    }
}

// The report replaces the file the question named: a link put at its name while the question is open is replaced,
// not written through, and a new report next to it is made as before.
TEST_F(PrintDialogTest, APdfLinkPutThereDuringTheQuestionIsNotFollowed)
{
    const fs::path victim = dir.path() / "Eigen.S22V";
    std::ofstream(victim) << "van mij";
    const fs::path wet = fs::path(texts) / "Jansen WetVerdel.pdf";
    const fs::path sam = fs::path(texts) / "Jansen Samenvatting.pdf";
    std::ofstream(wet) << "oud";
    Tick({1, 8});
    std::vector<std::string> asked;
    const ScopedOverride<MessageBoxHandler> swapping(SetMessageBoxHandler,
                                                     MessageBoxHandler([&](const MessageBoxRequest& request) {
                                                         asked.push_back(request.text);
                                                         if (asked.size() == 1) {
                                                             fs::remove(wet);
                                                             fs::create_symlink(victim, wet);
                                                         }
                                                         return request.buttons == (mbYes | mbNo) ? mrYes : mrOk;
                                                     }));
    EXPECT_TRUE(Dialog().MakeDocuments(true, false, false));
    ASSERT_GE(asked.size(), 1u);
    EXPECT_EQ(asked.front(),
              "Het Pdf-bestand is al aanwezig: \r\n" + wet.string() + "\r\nWilt u dit bestand overschrijven? ");
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(victim.string(), bytes));
    EXPECT_EQ(bytes, "van mij");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(wet)));
    for (const fs::path& made : {wet, sam}) {
        ASSERT_TRUE(ReadWholeFile(made.string(), bytes)) << made;
        EXPECT_EQ(bytes.substr(0, 5), "%PDF-") << made;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(texts), fs::directory_iterator()), 2) << "no temporary left";
}

// A PDF that cannot be put in place is reported under the name the user asked for, not its temporary's.
TEST_F(PrintDialogTest, AFailedPdfIsReportedUnderItsOwnName)
{
    Tick({1});
    const fs::path folder = fs::path(texts);
    const fs::path gone = dir.path() / "weg";
    // The folder goes once the run has opened its file.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (const TPrintEngine* run = m_engine.RunInProgress(); run != nullptr && run->Outputopen) {
            fs::rename(folder, gone);
            watch.stop();
        }
    });
    watch.start(0);
    EXPECT_FALSE(Dialog().MakeDocuments(true, false, false));
    watch.stop();
    ASSERT_TRUE(fs::exists(gone));
    fs::rename(gone, folder);
    const std::string target = (folder / "Jansen WetVerdel.pdf").string();
    ASSERT_GE(boxes.Count(), 1);
    EXPECT_EQ(boxes.Texts()[0].rfind("Bestand niet aangemaakt: \r\n" + target + "\r\n", 0), 0u) << boxes.Texts()[0];
    for (const std::string& text : boxes.Texts())
        EXPECT_EQ(text.find("~zorpa"), std::string::npos) << text;
}

// The external editor's files: one question naming those that exist, where a link of the user's own leads
// included; No keeps them (and opens only what was written), Yes replaces them and the link stays a link.
TEST_F(PrintDialogTest, ExternalEditorWritesEveryTickedSectionAndOpensIt)
{
    Tick({1, 8});
    auto* printer = Dialog().findChild<QToolButton*>(QStringLiteral("sbPrinter"));
    ClickBox(Dialog().findChild<QCheckBox*>(QStringLiteral("UseExtEditor1")));
    EXPECT_FALSE(printer->isEnabled());
    const fs::path first = fs::path(texts) / "Jansen WetVerdel.rtf";
    const fs::path second = fs::path(texts) / "Jansen Samenvatting.rtf";
    const fs::path archive = dir.path() / "archief";
    fs::create_directories(archive);
    const fs::path kept = archive / "samenvatting.rtf";
    std::ofstream(first) << "oud";
    std::ofstream(kept) << "oud";
    fs::create_symlink(kept, second);
    const auto start = [&](int answer) {
        boxes.Clear();
        shell.Fake().opened.clear();
        boxes.Answer(answer);
        QTest::mouseClick(Dialog().findChild<QToolButton*>(QStringLiteral("sbBestand")), Qt::LeftButton);
    };
    const auto head = [](const fs::path& path) {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(path.string(), bytes)) << path;
        return bytes.substr(0, 6);
    };
    const std::string question = "De editor bestanden zijn al aanwezig: \r\n" + first.string() + "\r\n" +
                                 kept.string() + " (via de koppeling " + second.string() + ")\r\n" +
                                 "Wilt u deze bestanden overschrijven? ";

    start(mrNo);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{question});
    EXPECT_EQ(boxes.Last().buttons, mbYes | mbNo);
    EXPECT_EQ(head(first), "oud");
    EXPECT_EQ(head(kept), "oud");
    EXPECT_TRUE(shell.Fake().opened.empty());

    start(mrYes);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{question});
    EXPECT_EQ(shell.Fake().opened, (std::vector<std::string>{first.string(), second.string()}));
    EXPECT_EQ(head(first), "{\\rtf1");
    EXPECT_EQ(head(kept), "{\\rtf1");
    EXPECT_TRUE(fs::is_symlink(second));
    EXPECT_EQ(std::distance(fs::directory_iterator(archive), fs::directory_iterator()), 1) << "no temporary left";

    // Only one there: it alone is named, and No still writes and opens the other.
    fs::remove(second);
    std::ofstream(first) << "oud";
    start(mrNo);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Het editor bestand is al aanwezig: \r\n" + first.string() +
                                                      "\r\nWilt u dit bestand overschrijven? "});
    EXPECT_EQ(head(first), "oud");
    EXPECT_EQ(shell.Fake().opened, std::vector<std::string>{second.string()});
    ClickBox(Dialog().findChild<QCheckBox*>(QStringLiteral("UseExtEditor1")));
    EXPECT_TRUE(printer->isEnabled());
}

TEST_F(PrintDialogTest, ShowingAndHidingKeepsTheModifiedFlag)
{
    for (const bool before : {false, true}) {
        DocumentModified = before;
        Dialog().show();
        DocumentModified = !before; // a settings change in between marks the case
        Dialog().hide();
        EXPECT_EQ(DocumentModified, before);
    }
}

TEST_F(PrintDialogTest, PrinterRunStaysBusyUntilTheQueueIsPrintedAndEndsWithTheDialog)
{
    ProgramPrintSettings().Settings.ValSymAfdruk = 1; // no euro sign: the editor's short delays
    ProgramPrintSettings().Groups.fill(true);
    WritePrintSettingsFile(ProgramPrintSettings());
    const auto leftovers = TempLeftovers();
    Tick({1, 8, 9});
    std::vector<std::string> titles;
    Dialog().Editor->OnPrinted = [&titles](const TRtfFileInfo& doc, int) { titles.push_back(doc.Title); };
    EXPECT_TRUE(Dialog().MakeDocuments(false, false, false));
    EXPECT_TRUE(Dialog().Busy());
    EXPECT_EQ(TempLeftovers(), leftovers);

    // A second run gets the busy message and leaves the queue alone.
    EXPECT_FALSE(Dialog().MakeDocuments(false, false, false));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Het programma/printer is bezig. Wacht even voordat u opnieuw gaat printen.");
    ASSERT_EQ(Dialog().Editor->Documents.size(), 3u);

    // Closing the dialog prints what is still queued at once; nothing of the job is left after its window.
    QPointer<TRTFEdit> editor = Dialog().Editor;
    dialog.reset();
    EXPECT_EQ(titles, (std::vector<std::string>{"WetVerdel", "Samenvatting", "IkOpa"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(boxes.Count(), 1);
}

// "voorbeeld op scherm" and "maak .pdf bestand" ask no printer (it would start the system's printing support for a
// report only shown or exported): the preview shows the page of the printer last printed on, which a run to the printer keeps in the settings file for the
// next session; before any print the standard page.
TEST_F(PrintDialogTest, PreviewAndPdfAskNoPrinterAndThePreviewShowsThePageLastPrintedOn)
{
    ASSERT_TRUE(ProgramPrintSettings().Settings.Wysiwyg == 1);
    Tick({1});
    const auto previewPicture = [this] {
        QSize size;
        WhenModal<TfrmTmSchermAf>([&size](TfrmTmSchermAf* preview) {
            size = preview->PreviewPicture().size();
            QTest::mouseClick(preview->findChild<QPushButton*>(QStringLiteral("ButPrnAnnuleer")), Qt::LeftButton);
        });
        QTest::mouseClick(Dialog().findChild<QToolButton*>(QStringLiteral("sbvoorbeeld")), Qt::LeftButton);
        return size;
    };
    EXPECT_EQ(previewPicture(), QSize(749, 1092));
    EXPECT_TRUE(Dialog().MakeDocuments(true, false, false));
    EXPECT_EQ(printers.Fake().requests, 0) << "neither the preview nor the PDF asks a printer";
    boxes.Clear(); // where the PDF files went

    EXPECT_TRUE(Dialog().MakeDocuments(false, false, false));
    dialog.reset();
    const auto printer = CurrentPrinterService().DefaultPrinter(QPrinter::HighResolution);
    const PrinterPage page = PageOfPrinter(*printer);
    const int asked = printers.Fake().requests;
    StoredPrintSettings nextSession;
    nextSession.Folder = ProgramPrintSettings().Folder;
    nextSession.FileName = ProgramPrintSettings().FileName;
    WinPrinterLees(nextSession);
    EXPECT_EQ(nextSession.Page, std::optional<PrinterPage>(page));

    Tick({1});
    EXPECT_EQ(previewPicture(), QSize(page.width * 96 / page.resolution, page.height * 96 / page.resolution));
    EXPECT_EQ(printers.Fake().requests, asked);
    EXPECT_EQ(boxes.Count(), 0);
}

// Ctrl+P, "Alles selecteren", "direct naar printer" on a computer without a printer: one message, and nothing
// goes on printing afterwards.
TEST_F(PrintDialogTest, WithoutAPrinterThePrinterRoadSaysSoOnceAndEnds)
{
    printers.Fake().pdfPath.clear();
    dialog.reset(CreateTwoPhase<TAfdrukDlg>());
    dialog->Context = {texts, "Jansen", "", &Mvars, &ProgramPrinting()};
    dialog->show();
    QTest::mouseClick(Dialog().findChild<QToolButton*>(QStringLiteral("spAllesSel")), Qt::LeftButton);
    auto* printer = Dialog().findChild<QToolButton*>(QStringLiteral("sbPrinter"));
    QTest::mouseClick(printer, Qt::LeftButton);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Er is geen printer ge\xEFnstalleerd.");
    EXPECT_FALSE(Dialog().Busy());
    EXPECT_TRUE(Dialog().Editor->Documents.empty());

    // Another try says the same once more, never that the program is busy.
    QTest::mouseClick(printer, Qt::LeftButton);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Last().text, "Er is geen printer ge\xEFnstalleerd.");
    QPointer<TRTFEdit> editor = Dialog().Editor;
    QTest::qWait(400);
    dialog.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(400);
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(editor.isNull());

    // A queue that finds no printer when its first document is due ends there, with one message.
    auto queue = TwoPhasePtr<TRTFEdit>(CreateTwoPhase<TRTFEdit>());
    for (const char* title : {"Een", "Twee", "Drie"}) {
        TRtfFileInfo* doc = queue->NewDocument();
        doc->Title = title;
        doc->Lines = {"{\\rtf1 tekst\\par}"};
    }
    queue->StartMultiDocPrint();
    QTRY_VERIFY_WITH_TIMEOUT(!queue->MultiDocPrintBusy(), 5000);
    QTest::qWait(400);
    EXPECT_EQ(boxes.Count(), 3);
    EXPECT_EQ(boxes.Last().text, "Er is geen printer ge\xEFnstalleerd.");
}

// --- The preview ---

class PreviewTest : public PrintDialogTest
{
protected:
    TfrmTmSchermAf& Preview(std::initializer_list<int> sections)
    {
        TSectionChoice choice;
        choice.Current = 0;
        for (int s : sections) {
            choice.Selected[static_cast<std::size_t>(s)] = 1;
            if (choice.Current == 0)
                choice.Current = s;
        }
        preview.reset(CreateTwoPhase<TfrmTmSchermAf>());
        preview->SetDocuments({&ProgramPrinting(), choice, ""});
        preview->show();
        return *preview;
    }
    std::string Labels() { return Text(preview.get(), "LHuidigNum") + " " + Text(preview.get(), "LLaatsteNum"); }
    QToolButton* Button(const char* name) { return preview->findChild<QToolButton*>(QString::fromLatin1(name)); }
    QPushButton* Push(const char* name) { return preview->findChild<QPushButton*>(QString::fromLatin1(name)); }

    TwoPhasePtr<TfrmTmSchermAf> preview;
};

TEST_F(PreviewTest, OneSectionHasOnePrintButton)
{
    Preview({9});
    EXPECT_EQ(Push("Printen1")->text(), QStringLiteral("&Printen"));
    EXPECT_FALSE(Push("Printen2")->isVisible());
    EXPECT_FALSE(Push("Printen2")->isEnabled());
    EXPECT_EQ(Text(preview.get(), "LLaatsteNum"), "1/1");
    EXPECT_FALSE(preview->findChild<QLabel*>(QStringLiteral("imVoorbeeld"))->pixmap().isNull());
    // The bottom panel's texts in the window's text colour, also under a scheme with another panel colour.
    const QColor text = preview->palette().color(QPalette::WindowText);
    EXPECT_EQ(preview->findChild<QWidget*>(QStringLiteral("LHuidigeTxt"))->palette().color(QPalette::WindowText), text);
    EXPECT_EQ(Push("ButPrnAnnuleer")->palette().color(QPalette::ButtonText), text);

    auto& log = RecordPrinter();
    QTest::mouseClick(Push("Printen1"), Qt::LeftButton);
    EXPECT_EQ(log.opens, 1);
    EXPECT_EQ(preview->Writer().PrintOutputKind, OutputPreview);
}

TEST_F(PreviewTest, PagingRunsThroughTheSectionsEachFromItsFirstPage)
{
    Preview({2, 8, 11});
    EXPECT_EQ(Push("Printen1")->text(), QStringLiteral("alles &Printen"));
    EXPECT_TRUE(Push("Printen2")->isVisible());
    std::vector<std::string> documents;
    std::vector<int> firstPages;
    for (int guard = 0; guard < 100; ++guard) {
        const std::string doc = Text(preview.get(), "LLaatsteNum");
        if (documents.empty() || documents.back() != doc) {
            documents.push_back(doc);
            firstPages.push_back(preview->Writer().PreviewPage);
        }
        if (!Button("spbVolgende")->isEnabled())
            break;
        QTest::mouseClick(Button("spbVolgende"), Qt::LeftButton);
    }
    EXPECT_EQ(documents, (std::vector<std::string>{"1/3", "2/3", "3/3"}));
    EXPECT_EQ(firstPages, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Text(preview.get(), "LHuidigeTxt"), "Pagina");
    EXPECT_EQ(Text(preview.get(), "LLaatsteTxt"), "Document");
    EXPECT_EQ(preview->Sections().Current, 11);

    // Back from the first page of the last section: the previous section, at its first page.
    while (preview->Writer().PreviewPage > 1)
        Key(preview.get(), Qt::Key_PageUp);
    Key(preview.get(), Qt::Key_PageUp);
    EXPECT_EQ(Text(preview.get(), "LLaatsteNum"), "2/3");
    EXPECT_EQ(preview->Writer().PreviewPage, 1);
}

TEST_F(PreviewTest, PrintAllMakesOneJobPerSectionAndPrintDocumentTheOneShown)
{
    Preview({3, 9});
    auto& log = RecordPrinter();
    QTest::mouseClick(Push("Printen1"), Qt::LeftButton);
    EXPECT_EQ(log.opens, 2);
    EXPECT_EQ(log.closes, 2);

    Preview({2, 8, 11});
    while (preview->Sections().Current != 8)
        QTest::mouseClick(Button("spbVolgende"), Qt::LeftButton);
    log = {};
    // On a writer of its own, to the printer.
    ASSERT_TRUE(RunSummarySection());
    const std::string summary = prtest::PlainText(log.pages);
    log = {};
    QTest::mouseClick(Push("Printen2"), Qt::LeftButton);
    EXPECT_EQ(log.opens, 1);
    EXPECT_EQ(prtest::PlainText(log.pages), summary);
}

TEST_F(PreviewTest, ZoomFollowsWholePointSizes)
{
    struct Case
    {
        int size;
        std::vector<int> clicks; // 0 shrink, 1 default, 2 enlarge
        std::vector<int> zoom;
        std::vector<int> points;
    };
    const Case cases[] = {{10, {2, 2, 1, 0}, {111, 123, 100, 90}, {11, 12, 10, 9}}, {9, {2}, {123}, {11}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Each case from 100 %: the last preview, which the next would start from, goes first.
        preview.reset();
        ProgramPrinting().LastPreviewZoom = {};
        ProgramPrintSettings().Settings.StandaardGr = c.size;
        Preview({9});
        for (std::size_t i = 0; i < c.clicks.size(); ++i) {
            preview->spbSchalenClick(c.clicks[i]);
            EXPECT_EQ(preview->Writer().PreviewScaleInt, c.zoom[i]) << i;
            EXPECT_EQ(ApplyPreviewFontSize(preview->Writer(), c.size), c.points[i]) << i;
        }
    }
    // The keys: "+" enlarges, space the default size, "-" shrinks.
    ProgramPrintSettings().Settings.StandaardGr = 10;
    preview.reset();
    ProgramPrinting().LastPreviewZoom = {};
    Preview({9});
    Key(preview.get(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(preview->Writer().PreviewScaleInt, 111);
    Key(preview.get(), Qt::Key_Space);
    EXPECT_EQ(preview->Writer().PreviewScaleInt, 100);
    Key(preview.get(), Qt::Key_Minus);
    EXPECT_EQ(preview->Writer().PreviewScaleInt, 90);
}

TEST_F(PreviewTest, WheelPastTheTopShowsTheFootOfThePreviousPage)
{
    Preview({1});
    preview->resize(700, 500);
    ASSERT_GE(preview->Writer().PageCountOfLastRun, 2);
    QScrollBar* bar = preview->ScrollBox()->verticalScrollBar();
    auto wheel = [this](int delta) {
        QWidget* viewport = preview->ScrollBox()->viewport();
        QWheelEvent event(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    QTest::mouseClick(Button("spbVolgende"), Qt::LeftButton);
    ASSERT_EQ(preview->Writer().PreviewPage, 2);
    ASSERT_EQ(bar->value(), 0);
    ASSERT_GT(bar->maximum(), 0);
    wheel(120);
    EXPECT_EQ(preview->Writer().PreviewPage, 1);
    EXPECT_EQ(bar->value(), bar->maximum());

    // At the foot of the last page of the last section nothing happens.
    while (Button("spbVolgende")->isEnabled())
        QTest::mouseClick(Button("spbVolgende"), Qt::LeftButton);
    const int last = preview->Writer().PreviewPage;
    bar->setValue(bar->maximum());
    wheel(-120);
    EXPECT_EQ(preview->Writer().PreviewPage, last);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(PreviewTest, PageSizeMessagePlacesThePageOnItsBackground)
{
    Preview({9});
    preview->PreviewPageSize(800, 1100);
    EXPECT_EQ(preview->BackGround()->geometry(), QRect(0, 0, 820, 1120));
    EXPECT_EQ(preview->ImagePanel()->geometry(), QRect(10, 10, 800, 1100));

    // The window fits the work area: a page higher than the screen takes its full height.
    preview->FitToWorkArea();
    const QRect work = preview->screen()->availableGeometry();
    EXPECT_TRUE(work.contains(preview->frameGeometry())) << work.height() << " " << preview->frameGeometry().height();
    EXPECT_EQ(preview->frameGeometry().height(), work.height());
}

// A PDF made while a preview is open prints on a writer of its own: the preview keeps its page, zoom and page count
// and draws its page as before, and the PDF is whole.
TEST_F(PreviewTest, APdfMadeWhileAPreviewIsOpenLeavesThePreviewAlone)
{
    Preview({1});
    QTest::mouseClick(Button("spbVolgende"), Qt::LeftButton);
    preview->spbSchalenClick(2);
    const TPrintEngine& shown = preview->Writer();
    ASSERT_EQ(shown.PreviewPage, 2);
    ASSERT_GE(shown.PageCountOfLastRun, 2);
    const int pages = shown.PageCountOfLastRun;
    const int zoom = shown.PreviewScaleInt;
    const double scale = shown.PreviewScale;
    ASSERT_NE(zoom, 100);
    const std::string labels = Labels();
    const QImage page = preview->PreviewPicture().copy();

    Tick({aoIkOpa});
    ASSERT_TRUE(Dialog().MakeDocuments(true, false, false));
    const EndedWriter pdfRun = m_engine.LastWriter();
    ASSERT_NE(pdfRun.Writer, &shown);
    // A run that would have left its own figures on a shared writer is seen here: the PDF has another page count.
    ASSERT_NE(pdfRun.PageCountOfLastRun, pages);

    EXPECT_EQ(&preview->Writer(), &shown);
    EXPECT_EQ(shown.PrintOutputKind, OutputPreview);
    EXPECT_EQ(shown.PreviewPage, 2);
    EXPECT_EQ(shown.PageCountOfLastRun, pages);
    EXPECT_EQ(shown.PreviewScaleInt, zoom);
    EXPECT_EQ(shown.PreviewScale, scale);
    EXPECT_EQ(Labels(), labels);
    QTest::mouseClick(Button("spbVorige"), Qt::LeftButton);
    EXPECT_EQ(shown.PreviewPage, 1);
    QTest::mouseClick(Button("spbVolgende"), Qt::LeftButton);
    EXPECT_EQ(shown.PreviewPage, 2);
    EXPECT_EQ(Labels(), labels);
    EXPECT_TRUE(preview->PreviewPicture() == page) << "page 2 drawn otherwise after the PDF";

    const fs::path pdf = fs::path(texts) / "Jansen IkOpa.pdf";
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(pdf.string(), bytes)) << pdf;
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_NE(bytes.find("%%EOF", bytes.size() > 32 ? bytes.size() - 32 : 0), std::string::npos);
    const QString pdfinfo = prtest::Tool("pdfinfo", "poppler-utils");
    if (!pdfinfo.isEmpty()) {
        const QString info = prtest::RunTool(pdfinfo, {QString::fromStdString(pdf.string())});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(pdfRun.PagesStarted))))
            << info.toStdString();
    }
}

// The next preview starts at the zoom the last one ended with.
TEST_F(PreviewTest, APreviewStartsAtTheZoomOfTheLastOne)
{
    Preview({9});
    preview->spbSchalenClick(2);
    const int zoom = preview->Writer().PreviewScaleInt;
    ASSERT_NE(zoom, 100);
    Preview({9});
    EXPECT_EQ(preview->Writer().PreviewScaleInt, zoom);
    EXPECT_EQ(Button("spbSchaal100")->text(), QStringLiteral("%1 %").arg(zoom));
}

// --- The print settings dialog ---

class PrintSettingsDialogTest : public PrintDialogTest
{
protected:
    TfrmPrIns& Settings()
    {
        if (!settings) {
            settings.reset(CreateTwoPhase<TfrmPrIns>());
            settings->SetPrinting(ProgramPrinting());
            settings->show();
            settings->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(settings.get()));
            settings->FullRefresh();
            QCoreApplication::processEvents();
        }
        return *settings;
    }
    TKolomGrid* Grid(const char* name) { return Settings().findChild<TKolomGrid*>(QString::fromLatin1(name)); }
    // "Wijzig" to a folder that holds a settings file, answering the choice with `option` (its text checked).
    void ChooseFolderWithSettings(const fs::path& there, const char* option, const char* text)
    {
        Settings();
        const VraagDirHook previous =
            SetVraagDirHook([&there](std::string& folder, const std::string&, const std::string&) {
                folder = there.string();
                return true;
            });
        QTimer::singleShot(0, [option, text] {
            QWidget* choice = QApplication::activeModalWidget();
            ASSERT_NE(choice, nullptr);
            auto* button = choice->findChild<QRadioButton*>(QString::fromLatin1(option));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), QString::fromLatin1(text));
            QTest::mouseClick(button, Qt::LeftButton);
            QTest::mouseClick(choice->findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
        });
        QTest::mouseClick(Settings().findChild<QPushButton*>(QStringLiteral("bbWijzigAanmaakdir")), Qt::LeftButton);
        SetVraagDirHook(previous);
    }
    // Types into a one-cell grid and leaves it with Enter.
    void TypeInto(const char* name, const char* text)
    {
        TKolomGrid* grid = Grid(name);
        ASSERT_NE(grid, nullptr) << name;
        grid->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QLineEdit* editor = grid->InplaceEditor();
        ASSERT_NE(editor, nullptr);
        editor->clear();
        QTest::keyClicks(editor, QString::fromLatin1(text));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static void WriteSettings(const fs::path& file, int leftMargin)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "[Printer]\r\nLinkerM=" << leftMargin << "\r\nHetFont=Arial\r\n";
    }

    TwoPhasePtr<TfrmPrIns> settings;
};

TEST_F(PrintSettingsDialogTest, SizesAndMarginsOutsideTheirRangeAreRefused)
{
    const std::pair<const char*, const char*> refused[] = {
        {"kgStandaardGr", "5"}, {"kgKop1Gr", "15"}, {"kgLinkerM", "16"}};
    for (const auto& [name, text] : refused) {
        SCOPED_TRACE(name);
        settings.reset();
        boxes.Clear();
        const PrintSettings before = ProgramPrintSettings().Settings;
        TypeInto(name, text);
        EXPECT_GE(boxes.Count(), 1);
        EXPECT_EQ(ProgramPrintSettings().Settings.StandaardGr, before.StandaardGr);
        EXPECT_EQ(ProgramPrintSettings().Settings.Kop1Gr, before.Kop1Gr);
        EXPECT_EQ(ProgramPrintSettings().Settings.LinkerM, before.LinkerM);
    }
    settings.reset();
    TypeInto("kgLinkerM", "12");
    EXPECT_EQ(ProgramPrintSettings().Settings.LinkerM, 12);
    TypeInto("kgKop2Gr", "14");
    EXPECT_EQ(ProgramPrintSettings().Settings.Kop2Gr, 14);
}

TEST_F(PrintSettingsDialogTest, SettingsFromAnotherFileAreWrittenToTheUsualFile)
{
    const fs::path other = dir.path() / "elders" / "ander.prs";
    WriteSettings(other, 3);
    Settings();
    shell.Fake().chosenFiles.push_back(other.string());
    QTest::mouseClick(Settings().findChild<QPushButton*>(QStringLiteral("bbOpen")), Qt::LeftButton);
    EXPECT_EQ(ProgramPrintSettings().Settings.LinkerM, 3);
    EXPECT_EQ(CellText(Grid("kgLinkerM")), "3");
    EXPECT_EQ(Text(&Settings(), "LKopOpslaggebied"), "Bestand afdrukinstellingen (Zorpa2022.prs)");
    EXPECT_EQ(ProgramPrintSettings().FileName, "Zorpa2022.prs");
    QTest::mouseClick(Settings().findChild<QPushButton*>(QStringLiteral("bbClose")), Qt::LeftButton);
    IniFile usual(PrintSettingsPath(ProgramPrintSettings()));
    EXPECT_EQ(usual.ReadString("Printer", "LinkerM", ""), "3");
}

TEST_F(PrintSettingsDialogTest, CancelledFolderChoiceChangesNothing)
{
    Settings();
    const std::string folder = ProgramPrintSettings().Folder;
    const VraagDirHook previous =
        SetVraagDirHook([](std::string&, const std::string&, const std::string&) { return false; });
    QTest::mouseClick(Settings().findChild<QPushButton*>(QStringLiteral("bbWijzigAanmaakdir")), Qt::LeftButton);
    SetVraagDirHook(previous);
    EXPECT_EQ(ProgramPrintSettings().Folder, folder);
}

TEST_F(PrintSettingsDialogTest, FolderWithASettingsFileCanBeOpened)
{
    const fs::path there = dir.path() / "gedeeld";
    WriteSettings(there / "Zorpa2022.prs", 5);
    ChooseFolderWithSettings(there, "Optie0", "Openen en deze printerinstellingen gebruiken");
    EXPECT_EQ(ProgramPrintSettings().Folder, there.string() + "/");
    EXPECT_EQ(ProgramPrintSettings().Settings.LinkerM, 5);
    EXPECT_EQ(CellText(Grid("kgLinkerM")), "5");
}

TEST_F(PrintSettingsDialogTest, FolderWithASettingsFileCanBeOverwritten)
{
    const fs::path there = dir.path() / "gedeeld";
    WriteSettings(there / "Zorpa2022.prs", 5);
    Settings();
    const int current = ProgramPrintSettings().Settings.LinkerM;
    ASSERT_NE(current, 5);
    ChooseFolderWithSettings(there, "Optie1", "Overschrijven met de huidige instellingen");
    EXPECT_EQ(ProgramPrintSettings().Folder, there.string() + "/");
    EXPECT_EQ(ProgramPrintSettings().Settings.LinkerM, current);
    EXPECT_EQ(IniFile((there / "Zorpa2022.prs").string()).ReadString("Printer", "LinkerM", ""),
              std::to_string(current));
}

} // namespace

namespace {

// The three windows as the user sees them, saved for a look (/tmp/hprint_*.png).
TEST_F(PreviewTest, ScreensOfTheThreeWindows)
{
    Tick({1, 8, 11});
    Dialog().adjustSize();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Dialog().grab().save(QStringLiteral("/tmp/hprint_afdrukdlg.png")));

    Preview({2, 8, 11});
    preview->resize(900, 700);
    QCoreApplication::processEvents();
    EXPECT_TRUE(preview->grab().save(QStringLiteral("/tmp/hprint_voorbeeld.png")));

    auto settings = TwoPhasePtr<TfrmPrIns>(CreateTwoPhase<TfrmPrIns>());
    settings->SetPrinting(ProgramPrinting());
    settings->show();
    settings->FullRefresh();
    QCoreApplication::processEvents();
    settings->adjustSize();
    QCoreApplication::processEvents();
    EXPECT_TRUE(settings->grab().save(QStringLiteral("/tmp/hprint_afdrukinstellingen.png")));
}

} // namespace

namespace {

TEST_F(PrintDialogTest, EditorRoadShowsTheDocumentsWithoutWritingThem)
{
    Tick({2, 11});
    std::vector<std::string> titles;
    std::vector<std::string> paths;
    WhenModal<TRTFEdit>([&](TRTFEdit* editor) {
        for (const auto& doc : editor->Documents) {
            titles.push_back(doc->Title);
            paths.push_back(doc->FilePath);
            EXPECT_TRUE(doc->HeaderOnAllPages);
            EXPECT_FALSE(doc->Lines.empty());
        }
        editor->done(QDialog::Accepted);
    });
    QTest::mouseClick(Dialog().findChild<QToolButton*>(QStringLiteral("sbBestand")), Qt::LeftButton);
    EXPECT_EQ(titles, (std::vector<std::string>{"GelijkErf", "Scenarios - conclusie"}));
    EXPECT_EQ(paths,
              (std::vector<std::string>{texts + "Jansen GelijkErf.rtf", texts + "Jansen Scenarios - conclusie.rtf"}));
    EXPECT_TRUE(fs::is_empty(texts));
    EXPECT_FALSE(Dialog().Busy());
}

// Only the roads that fill the editor make one: a preview or a PDF run leaves no editor window behind.
TEST_F(PrintDialogTest, OnlyTheEditorRoadsMakeAnEditor)
{
    const auto editors = [] {
        int count = 0;
        for (QWidget* w : QApplication::allWidgets())
            count += qobject_cast<TRTFEdit*>(w) != nullptr ? 1 : 0;
        return count;
    };
    Tick({1});
    EXPECT_TRUE(Dialog().MakeDocuments(true, false, false));
    bool previewed = false;
    WhenModal<TfrmTmSchermAf>([&previewed](TfrmTmSchermAf* preview) {
        previewed = true;
        Key(preview, Qt::Key_Escape);
    });
    QTest::mouseClick(Dialog().findChild<QToolButton*>(QStringLiteral("sbvoorbeeld")), Qt::LeftButton);
    EXPECT_TRUE(previewed);
    EXPECT_FALSE(Dialog().Busy());
    EXPECT_EQ(Dialog().Editor.Made(), nullptr);
    EXPECT_EQ(editors(), 0);

    EXPECT_TRUE(Dialog().MakeDocuments(false, true, true)); // the outside editor's files pass through it
    ASSERT_NE(Dialog().Editor.Made(), nullptr);
    EXPECT_EQ(Dialog().Editor->Documents.size(), 1u);
    EXPECT_EQ(editors(), 1);
}

TEST_F(PrintDialogTest, PreviewButtonShowsTheFirstTickedSectionWithTheTypedScenarios)
{
    Tick({9, 10});
    TKolomGrid* grid = Dialog().ScenarioGrid();
    grid->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    QTest::keyClicks(grid->InplaceEditor(), QStringLiteral("1-3x,8"));
    std::string labels;
    WhenModal<TfrmTmSchermAf>([&labels](TfrmTmSchermAf* preview) {
        labels = Text(preview, "LHuidigNum") + " " + Text(preview, "LLaatsteNum");
        QTest::mouseClick(preview->findChild<QPushButton*>(QStringLiteral("ButPrnAnnuleer")), Qt::LeftButton);
    });
    QTest::mouseClick(Dialog().findChild<QToolButton*>(QStringLiteral("sbvoorbeeld")), Qt::LeftButton);
    EXPECT_EQ(labels, "1/1 1/2");
    EXPECT_EQ(Dialog().Sections.Current, 9);
    EXPECT_EQ(ReportBuilder().ScenarioSelection, "1,2,3,8");
    EXPECT_EQ(Dialog().Sections.Selected[9] + Dialog().Sections.Selected[10], 2);
}

} // namespace

namespace {

TEST_F(PrintDialogTest, DialogStaysOpenWhileARunIsOpen)
{
    Tick({1});
    bool refused = false;
    QTimer::singleShot(0, [this, &refused] {
        Dialog().done(QDialog::Rejected);
        refused = Dialog().isVisible();
    });
    EXPECT_TRUE(Dialog().MakeDocuments(true, false, false));
    EXPECT_TRUE(refused);
    Dialog().done(QDialog::Rejected);
    EXPECT_FALSE(Dialog().isVisible());
}

TEST_F(PrintDialogTest, F1AndTheHelpButtonOpenTheSameTopic)
{
    ScopedFakeHelpViewer help;
    fwtest::FakeMainWindow main; // keeps the help keyword
    ScopedMainWindow installed(&main);
    Dialog().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog()));
    Key(&Dialog(), Qt::Key_F1);
    QTest::mouseClick(Dialog().findChild<QToolButton*>(QStringLiteral("sbHelp")), Qt::LeftButton);
    EXPECT_EQ(help.Fake().calls,
              (std::vector<std::string>{"keyword:Quilvaart__Afdrukken", "keyword:Quilvaart__Afdrukken"}));
}

TEST_F(PrintSettingsDialogTest, HelpButtonOpensItsContextAndClosingWritesTheFile)
{
    ScopedFakeHelpViewer help;
    fwtest::FakeMainWindow main; // keeps the help keyword
    ScopedMainWindow installed(&main);
    QTest::mouseClick(Settings().findChild<QPushButton*>(QStringLiteral("bbHelp")), Qt::LeftButton);
    EXPECT_EQ(help.Fake().calls, std::vector<std::string>{"context:2013"});
    EXPECT_EQ(WindowData().CurrentHelpKeyword(), "Opmaak_lettertypen");
    TypeInto("kgBovenM", "7");
    EXPECT_FALSE(FileExists(PrintSettingsPath(ProgramPrintSettings())));
    Key(&Settings(), Qt::Key_Escape);
    EXPECT_FALSE(Settings().isVisible());
    IniFile file(PrintSettingsPath(ProgramPrintSettings()));
    EXPECT_EQ(file.ReadString("Printer", "BovenM", ""), "7");
}

} // namespace

TEST_F(PrintDialogTest, ExternalEditorCreatesTheTextsFolderAFreshInstallLacks)
{
    fs::remove_all(texts);
    Tick({8});
    ClickBox(Dialog().findChild<QCheckBox*>(QStringLiteral("UseExtEditor1")));
    QTest::mouseClick(Dialog().findChild<QToolButton*>(QStringLiteral("sbBestand")), Qt::LeftButton);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
    const fs::path made = fs::path(texts) / "Jansen Samenvatting.rtf";
    EXPECT_EQ(shell.Fake().opened, std::vector<std::string>{made.string()});
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(made.string(), bytes));
    EXPECT_EQ(bytes.rfind("{\\rtf1", 0), 0u);
    ClickBox(Dialog().findChild<QCheckBox*>(QStringLiteral("UseExtEditor1")));
}
namespace {

// Ten previews in one session of the print dialog, each closed with Escape: each run ends when its window goes,
// and nothing of a closed preview (its window, its page picture) stays behind.
TEST_F(PrintDialogTest, EveryPreviewEndsItsRunAndLetsGoOfItsPage)
{
    Tick({1, 8});
    Dialog().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog()));
    auto* button = Dialog().findChild<QToolButton*>(QStringLiteral("sbvoorbeeld"));
    bool stuck = false;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        bool shown = false;
        WhenModal<TfrmTmSchermAf>([&shown](TfrmTmSchermAf* preview) {
            shown = preview->isVisible() && !preview->PreviewPicture().isNull();
            Key(preview, Qt::Key_Escape);
        });
        // A run whose window went without ending it would never come back: end it so the test can report it.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&stuck] {
            stuck = true;
            for (auto* preview : QApplication::allWidgets())
                if (auto* p = qobject_cast<TfrmTmSchermAf*>(preview)) {
                    p->show();
                    p->QDialog::done(QDialog::Rejected);
                }
        });
        watchdog.start(20000);
        QTest::mouseClick(button, Qt::LeftButton);
        watchdog.stop();
        EXPECT_FALSE(stuck);
        EXPECT_TRUE(shown);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int previews = 0;
        for (QWidget* w : QApplication::allWidgets())
            previews += qobject_cast<TfrmTmSchermAf*>(w) != nullptr ? 1 : 0;
        EXPECT_EQ(previews, 0);
        EXPECT_EQ(m_engine.LastWriter().PreviewWindow, nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(Dialog().isVisible());
        if (stuck)
            break;
    }
}

// A preview's run ends also when its owner releases it while the first page is still being drawn.
TEST_F(PrintDialogTest, APreviewReleasedWhileItsFirstPageIsDrawnEndsItsRun)
{
    Tick({1});
    bool released = false;
    // The first timer that runs while the preview draws: the owner is activated as if by a late platform event.
    QTimer::singleShot(0, [this, &released] {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&Dialog(), &activate);
        released = true;
    });
    QTimer watchdog;
    bool stuck = false;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&stuck] {
        stuck = true;
        for (auto* w : QApplication::allWidgets())
            if (auto* p = qobject_cast<TfrmTmSchermAf*>(w)) {
                p->show();
                p->QDialog::done(QDialog::Rejected);
            }
    });
    watchdog.start(20000);
    WhenModal<TfrmTmSchermAf>([](TfrmTmSchermAf* preview) { Key(preview, Qt::Key_Escape); });
    Dialog().sbvoorbeeldClick();
    watchdog.stop();
    EXPECT_TRUE(released);
    EXPECT_FALSE(stuck);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_engine.LastWriter().PreviewWindow, nullptr);
}

} // namespace

// A case without a name writes its PDFs under the section's name alone, without a leading blank.
TEST_F(PrintDialogTest, AnUnnamedCaseWritesItsPdfsWithoutALeadingBlank)
{
    Dialog().Context = {texts, "", "", &Mvars, &ProgramPrinting()};
    Tick({1});
    EXPECT_TRUE(Dialog().MakeDocuments(true, false, false));
    EXPECT_TRUE(fs::exists(fs::path(texts) / "WetVerdel.pdf"));
    EXPECT_FALSE(fs::exists(fs::path(texts) / " WetVerdel.pdf"));
}

// A run of every section into a folder that cannot be written says once what was not written, and why.
TEST_F(PrintDialogTest, APdfRunIntoAFolderThatCannotBeWrittenSaysSoOnce)
{
    const fs::path blocked = dir.path() / "geen map";
    std::ofstream(blocked) << "een bestand, geen map";
    const std::string folder = blocked.string() + "/";
    Dialog().Context = {folder, "Jansen", "", &Mvars, &ProgramPrinting()};
    for (int s = 1; s <= 11; ++s)
        Tick({s});
    EXPECT_FALSE(Dialog().MakeDocuments(true, false, false));
    ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().back();
    const std::string text = boxes.Last().text;
    EXPECT_EQ(boxes.Last().type, TMsgDlgType::mtError);
    EXPECT_EQ(text.rfind("Deze Pdf-bestanden zijn niet aangemaakt:\r\n", 0), 0u) << text;
    for (const char* name : {"Jansen WetVerdel.pdf", "Jansen Samenvatting.pdf"})
        EXPECT_NE(text.find(folder + name), std::string::npos) << name << " in " << text;
}
