// The conversion of previous-edition case files, in a small main window whose page reads and writes the case.

#include "app/TmMainLink.h"
#include "app/dialogs/TmConv.h"
#include "base/FileUtils.h"
#include "base/VynErrors.h"
#include "base/clock.h"
#include "base/wtAlg32.h"
#include "base/wtAlg32Settings.h"
#include "casecalc/CaseFields.h"
#include "casecalc/ZulIO.h"
#include "framework/VynHoofdForm.h"
#include "platform/ScreenInfo.h"
#include "programcase/ProgramCase.h"
#include "tests/app/AppTestSupport.h"
#include "tests/doubles/FakeFileDialogs.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/ProgramDocumentAccess.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace fwtest;

namespace {

// A page form with one notebook page, "Personen": reading the document loads the case named by the
// window's current document, and resetting the page clears the case variables.
class CasePage final : public TVynSubForm
{
public:
    CasePage(const TwoPhaseKey& key, QWidget* parent) : TVynSubForm(key, parent)
    {
        (new TVynNb(this))->AddPage("Personen");
    }
    void ReadDocument() override
    {
        try {
            // The case is read from the name the window holds as its current document. After a
            // conversion that name is the target without its extension, so the case variables the
            // tests check come from the converted file.
            LoadCase(WindowData().CurrentDocument(), "", true);
        } catch (const CaseFileError& e) {
            // A case-file error is rethrown as the framework's EVynFouten, so a failed read takes
            // the framework's error path instead of leaving as a case-library type.
            throw EVynFouten(e.what());
        }
    }
    void ResetPage() override { ClearCase(); }
};

// The main window the conversion works against. Converteren reaches it through ITmMain, and most
// of those members return empty or do nothing here. OpenCaseFile records its argument in opened,
// so each test can tell whether a conversion ended by opening its target.
class ConvMain final : public apptest::ProgramTestWindow, public ITmMain
{
public:
    explicit ConvMain(const TwoPhaseKey& key) : ProgramTestWindow(key, Page<CasePage>("Personalia")) {}
    // With these names the tests expect the title "Converteren van 2021 naar 2022", the source
    // pattern *.S21V and the target extension S22V. Changing the names changes those expectations.
    void InitIniConst() override
    {
        ProgramTestWindow::InitIniConst();
        TKorvadinINI& ini = IniBestand();
        ini.KorteNaam = "Quilvaart";
        ini.VolledigeNaam = "Quilvaart 2022";
        ini.VorigeToepassing = "Zorpa2021";
    }
    // ITmMain
    void UpdatePageButtons() override {}
    [[nodiscard]] std::string CaseFileBaseName() const override { return {}; }
    // Reached once a conversion has written its target. The modified mark is cleared before the
    // file is opened. The page shown afterwards is Personalia\Personen, which the conversion test
    // checks as the current page name.
    void OpenCaseFile(const std::string& file) override
    {
        opened = file;
        DocumentModified = false;
        OpenByName(file);
        GotoTocPath("\\Personalia\\Personen");
    }
    void GotoPagePath(const std::string&) override {}
    [[nodiscard]] std::string TextsFolder() const override { return {}; }
    [[nodiscard]] QWidget* OwnerWindow() override { return this; }

    // Stays empty until a conversion opens its result; several tests check that it is still empty
    // after a conversion fails or is left.
    std::string opened;
};

class ConvertTest : public apptest::ProgramEnvTest
{
protected:
    // Both folders exist before any test writes into them. DocumentFolder is set to nieuw(), so a
    // bare target name such as "jansen" becomes nieuw()+"jansen.S22V". Without browsing, the
    // source is looked for there too, as the first test's message shows.
    ConvertTest()
    {
        fs::create_directories(oud());
        fs::create_directories(nieuw());
        main = CreateTwoPhase<ConvMain>();
        main->BouwVyn();
        DocumentFolder = nieuw();
    }
    // The window is destroyed first. Events it left queued are then delivered at once, so none of
    // them reach the next test.
    ~ConvertTest() override
    {
        DestroyTwoPhase(main);
        QCoreApplication::sendPostedEvents();
    }

    // Both folder names end in a slash, so a file name can simply be appended, as in
    // oud()+"jansen.s21v".
    std::string oud() const { return root + "/oud/"; }
    std::string nieuw() const { return root + "/nieuw/"; }

    // A previous-edition file of a small case: the current layout without its last block.
    void writeOldCase(const std::string& file, std::size_t cut = 0)
    {
        // The case is cleared before and after writing. Before, so only the two values below
        // differ from an empty case. After, so those values can only be in memory after a
        // conversion if they came from the converted file.
        ClearCase();
        Str40[str40::NaamOuder1] = "Jan";
        Getallen[getal::Reserve5] = 12345;
        std::string bytes = CaseFileBytes(Mvars);
        // Dropping sizeof VormResultaten from the current layout's bytes gives the
        // previous-edition size. A nonzero cut makes the file that much shorter still: cut 100
        // leaves it 100 bytes short, which the short-source test expects to be refused.
        bytes.resize(bytes.size() - sizeof Mvars.VormResultaten - cut);
        ASSERT_TRUE(WriteFileAtomically(file, bytes));
        ClearCase();
    }

    // Runs the dialog; `script` acts on it while it is open and must close it (or leave it to `closeAfter`).
    void runDialog(const std::function<void(TConvertDlg&)>& script)
    {
        // Converteren runs the dialog modally and returns only once it closes. The timer callback
        // therefore runs inside that loop, finds the dialog as the active modal widget, and the
        // by-reference capture of script is still alive. If the script leaves the dialog open,
        // reject closes it so Converteren can return.
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<TConvertDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            script(*dlg);
            if (dlg->isVisible())
                dlg->reject();
        });
        Converteren(*main, ProgramDocument());
    }
    static void click(TConvertDlg& d, const char* name)
    {
        // Buttons are found by object name, so renaming one in the dialog breaks these lookups.
        auto* b = d.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void typeTarget(TConvertDlg& d, const char* text)
    {
        // The field is cleared first because browsing fills it with the source's base name
        // ("jansen" in the conversion test); typed keys would otherwise be added to that name.
        auto* e = d.findChild<QLineEdit*>(QStringLiteral("eTargetFile"));
        e->clear();
        QTest::keyClicks(e, QString::fromLatin1(text));
    }
    static bool startEnabled(TConvertDlg& d)
    {
        return d.findChild<QPushButton*>(QStringLiteral("bStart"))->isEnabled();
    }

    // Restores the program's global state after each test, since the tests change the case
    // variables, the current document and the modified mark.
    StateGuard state;
    // A fixed screen of 1280 by 1024 at 96 dpi, so the dialog's layout does not depend on the
    // machine that runs the tests.
    ScopedScreenInfo screen{{1280, 1024, 96}};
    // Collects the messages shown, in order, for Count and Texts, and answers questions with the
    // value a test gives to Answer.
    FakeMessageBox boxes;
    // File dialogs take their answers from the answers queue, one per browse, and record each
    // request with its folder, pattern and caption.
    ScopedFakeFileDialogs dialogs;
    ConvMain* main = nullptr;
};

} // namespace

// Start is enabled only once a target name is typed. Pressing it without a browsed source keeps
// the dialog open and shows one message naming the pattern in DocumentFolder, nieuw()+"*.S21V".
TEST_F(ConvertTest, StartWithoutBrowsingReportsTheFolderPattern)
{
    runDialog([&](TConvertDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Converteren van 2021 naar 2022"));
        EXPECT_FALSE(startEnabled(d));
        typeTarget(d, "nieuw");
        EXPECT_TRUE(startEnabled(d));
        click(d, "bStart");
        EXPECT_TRUE(d.isVisible());
    });
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Texts()[0], "Kan bestand " + nieuw() + "*.S21V niet vinden");
}

TEST_F(ConvertTest, ConvertsOpensAndRemembersTheFolder)
{
    // The source has a lower-case extension, yet the target is written as jansen.S22V. The name
    // that is opened and made current has no extension.
    writeOldCase(oud() + "jansen.s21v");
    dialogs.Fake().answers.push_back(oud() + "jansen.s21v");
    runDialog([&](TConvertDlg& d) {
        click(d, "btnSourceDir");
        // Browsing fills the target field with the source's name, without its folder or extension.
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("eTargetFile"))->text(), QStringLiteral("jansen"));
        click(d, "bStart");
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Texts()[0] : "");
    ASSERT_TRUE(FileExists(nieuw() + "jansen.S22V"));
    EXPECT_EQ(main->opened, nieuw() + "jansen");
    EXPECT_EQ(WindowData().CurrentDocument(), nieuw() + "jansen");
    EXPECT_EQ(main->CurrentPageForm()->CurrentPageName(), "Personen");
    EXPECT_EQ(Str40[str40::NaamOuder1].str(), "Jan");
    EXPECT_EQ(Getallen[getal::Reserve5], 12345);
    // The figures equal a fresh read of the source.
    const std::string converted = CaseFileBytes(Mvars);
    // Reading the source directly must give the same record bytes as the converted and reopened
    // case, so the conversion loses or changes no field.
    LoadCase(oud() + "jansen", "", false);
    EXPECT_EQ(CaseFileBytes(Mvars), converted);

    // The next browse starts in the source's folder.
    dialogs.Fake().answers.push_back("");
    // An empty answer ends the browse without a source, and runDialog then rejects the dialog. The
    // second request's folder is compared with a trailing slash added, so the folder may be given
    // with or without one.
    runDialog([&](TConvertDlg& d) { click(d, "btnSourceDir"); });
    ASSERT_EQ(dialogs.Fake().openRequests.size(), 2u);
    EXPECT_EQ(IncludeTrailingSlash(dialogs.Fake().openRequests[1].initialDir), oud());
    EXPECT_EQ(dialogs.Fake().openRequests[1].pattern, "*.S21V");
    EXPECT_EQ(dialogs.Fake().openRequests[1].caption, "Selecteer 2021 (bron-)bestand");
}

TEST_F(ConvertTest, TargetInUseOrExisting)
{
    writeOldCase(oud() + "a.S21V");
    // The target is refused when it names the current document. "OPEN  " matches "Open" despite
    // its upper case and trailing blanks. The message repeats the name as typed, which is why
    // three spaces come before "is".
    TheMainWindow->SetCurrentDocument(nieuw() + "Open");
    dialogs.Fake().answers.push_back(oud() + "a.S21V");
    runDialog([&](TConvertDlg& d) {
        click(d, "btnSourceDir");
        typeTarget(d, "OPEN  ");
        click(d, "bStart");
        EXPECT_TRUE(d.isVisible());
    });
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Texts()[0], "Doel bestand " + nieuw() + "OPEN   is in gebruik. Kies een andere bestandsnaam.");
    // Cleared so the runs below have no open document to clash with.
    TheMainWindow->SetCurrentDocument({});

    // The existing target has a lower-case extension. The read through CaseFileName still finds
    // it: after No, the bytes read are the "oud" written here.
    ASSERT_TRUE(WriteFileAtomically(nieuw() + "x.s22v", "oud"));
    // No must leave the file as written and Yes must replace it; the same source is browsed again
    // in each run.
    for (int answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer);
        boxes.Answer(answer);
        dialogs.Fake().answers.push_back(oud() + "a.S21V");
        runDialog([&](TConvertDlg& d) {
            click(d, "btnSourceDir");
            typeTarget(d, "x");
            click(d, "bStart");
        });
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(CaseFileName(nieuw() + "x", "S22V"), bytes));
        EXPECT_EQ(bytes == "oud", answer == mrNo);
    }
    // Index 1 is the first overwrite question, because messages accumulate over the test and index
    // 0 is the in-use message from the first run.
    EXPECT_EQ(boxes.Texts()[1], "Doel bestand " + nieuw() + "x bestaat al. Overschrijven?");
}

// A target that is the user's own link to a case kept elsewhere: the question names that file and the link, Yes
// converts into it and the link stays; a link to no file is refused with its message and nothing is made.
TEST_F(ConvertTest, ATargetThatIsALinkIsNamedWhereItLeads)
{
    writeOldCase(oud() + "a.S21V");
    const std::filesystem::path real = std::filesystem::path(root) / "archief" / "y.S22V";
    std::filesystem::create_directories(real.parent_path());
    ASSERT_TRUE(WriteFileAtomically(real.string(), "oud"));
    // y.S22V in nieuw() is a link to an existing file in archief.
    std::filesystem::create_symlink(real, nieuw() + "y.S22V");
    const std::filesystem::path nowhere = std::filesystem::path(root) / "archief" / "z.S22V";
    // z.S22V is a link to a file that does not exist.
    std::filesystem::create_symlink(nowhere, nieuw() + "z.S22V");
    // Yes answers every question, so the only reason the link to nowhere is not written is that it
    // is refused.
    boxes.Answer(mrYes);
    for (const char* target : {"y", "z"}) {
        dialogs.Fake().answers.push_back(oud() + "a.S21V");
        runDialog([&](TConvertDlg& d) {
            click(d, "btnSourceDir");
            typeTarget(d, target);
            click(d, "bStart");
        });
    }
    ASSERT_GE(boxes.Count(), 2);
    // The question names the file the link leads to, and then the link itself.
    EXPECT_EQ(boxes.Texts()[0],
              "Doel bestand " + real.string() + " (via de koppeling " + nieuw() + "y.S22V) bestaat al. Overschrijven?");
    // After Yes, the link is still a link and the bytes behind it are no longer "oud", so the
    // conversion wrote through the link.
    EXPECT_TRUE(std::filesystem::is_symlink(nieuw() + "y.S22V"));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(real.string(), bytes));
    EXPECT_NE(bytes, "oud");
    const std::vector<std::string> texts = boxes.Texts();
    // The refusal text comes from ResolveWriteTarget itself, so the test follows its wording. The
    // missing file behind the link is not created.
    EXPECT_NE(std::find(texts.begin(), texts.end(), ResolveWriteTarget(nieuw() + "z.S22V").refused), texts.end());
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

TEST_F(ConvertTest, ShortSourceWritesNothingAndKeepsTheDialog)
{
    // cut 100 leaves the source 100 bytes short of the previous-edition layout.
    writeOldCase(oud() + "kort.S21V", 100);
    dialogs.Fake().answers.push_back(oud() + "kort.S21V");
    runDialog([&](TConvertDlg& d) {
        click(d, "btnSourceDir");
        click(d, "bStart");
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_FALSE(FileExists(nieuw() + "kort.S22V"));
    // Two messages appear: the read error naming the source, then the conversion failure. No
    // target is written and nothing is opened.
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_NE(boxes.Texts()[0].find("Fout bij openen van " + oud() + "kort.S21V"), std::string::npos);
    EXPECT_EQ(boxes.Texts()[1], "Kan bestand " + oud() + "kort.S21V niet converteren.");
    EXPECT_TRUE(main->opened.empty());
}

// A FIFO named as a previous-edition file is refused at once: opening it would wait for a writer that never comes.
TEST_F(ConvertTest, AFifoIsRefusedWithoutWaiting)
{
    const std::string fifo = oud() + "pijp.S21V";
    // Owner read and write only. A plain open of a FIFO for reading blocks until some writer opens
    // it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> hung = false;
    // A writer lets an open stuck on the FIFO go, so the failure ends the test instead of hanging it.
    std::jthread unblock([&](const std::stop_token& stop) {
        // Waits up to 100 steps of 100 ms, about ten seconds, checking for stop between steps.
        // Only if the test has not stopped it by then is the conversion taken as stuck: hung is
        // set, and a non-blocking writer is opened and closed to release the reader.
        for (int i = 0; i < 100 && !stop.stop_requested(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!stop.stop_requested()) {
            hung = true;
            ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        }
    });
    dialogs.Fake().answers.push_back(fifo);
    runDialog([&](TConvertDlg& d) {
        click(d, "btnSourceDir");
        click(d, "bStart");
    });
    // Asking to stop ends the wait within one step; the jthread joins when it goes out of scope at
    // the end of the test.
    unblock.request_stop();
    EXPECT_FALSE(hung);
    EXPECT_FALSE(FileExists(nieuw() + "pijp.S22V"));
    ASSERT_GE(boxes.Count(), 1);
    // The refusal is the first message, and no target is made.
    EXPECT_EQ(boxes.Texts()[0], "Het bestand " + fifo + " kon niet worden ingelezen");
    EXPECT_TRUE(main->opened.empty());
}

// "Nee" to the save question, then a conversion that cannot write its target or a dialog closed without one: the
// case the user had stays in memory, with its name, and its edits still count as unsaved.
TEST_F(ConvertTest, AConversionThatFailsOrIsLeftKeepsTheUsersCaseAndItsUnsavedMark)
{
    writeOldCase(oud() + "jansen.S21V");
    // Automatic saving is off, so a modified case makes the conversion ask the save question,
    // which is answered No below.
    main->SetAutomatischeOpslag(false);
    // One run with a target in a folder that does not exist, one with the dialog closed after only
    // browsing.
    for (const bool start : {true, false}) {
        SCOPED_TRACE(start ? "target cannot be written" : "dialog closed");
        // The user's own case: a name, a current document and unsaved edits, all of which must
        // survive the run.
        ClearCase();
        Str40[str40::NaamOuder1] = "Piet";
        TheMainWindow->SetCurrentDocument(nieuw() + "Pieters");
        DocumentModified = true;
        boxes.Clear();
        boxes.Answer(mrNo);
        dialogs.Fake().answers.push_back(oud() + "jansen.S21V");
        runDialog([&](TConvertDlg& d) {
            click(d, "btnSourceDir");
            if (!start)
                return;
            typeTarget(d, "geen-map/jansen");
            click(d, "bStart");
            EXPECT_TRUE(d.isVisible());
        });
        ASSERT_GE(boxes.Count(), 1);
        // The save question is the first message in both runs, so it is asked before any
        // conversion is tried.
        EXPECT_NE(boxes.Texts()[0].find("Wilt u het bestand opslaan?"), std::string::npos) << boxes.Texts()[0];
        if (start) {
            // After a failed start, the last message is the conversion failure naming the source.
            EXPECT_EQ(boxes.Last().text, "Kan bestand " + oud() + "jansen.S21V niet converteren.");
        }
        EXPECT_FALSE(FileExists(nieuw() + "geen-map/jansen.S22V"));
        EXPECT_EQ(Str40[str40::NaamOuder1].str(), "Piet");
        EXPECT_EQ(WindowData().CurrentDocument(), nieuw() + "Pieters");
        EXPECT_TRUE(DocumentModified) << "closing asks again";
        EXPECT_TRUE(main->opened.empty());
    }
    // Reset so the fixture's teardown finds no document and no unsaved mark.
    TheMainWindow->SetCurrentDocument({});
    DocumentModified = false;
}
