// The preparations the program makes while idle (the preview's font, the PDF painting threads, the chart code, the
// pages not entered yet) never run while the user works: input that keeps coming puts them off, a key whose handling
// runs an event loop of its own (as a message box does) never has them run inside it, and once the user stops they
// run a second later.

#include "base/ScopeGuard.h"
#include "framework/VynSubForm.h"
#include "platform/IdleWork.h"
#include "printing/WinPrInsOutput.h"
#include "tests/app/MainWindowKit.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class IdlePreparationsTest : public mainkit::MainWindowKit
{};

struct Ran
{
    std::string name;
    qint64 sinceInput = 0;
    bool insideKey = false;
};

// On F13 runs an event loop for `ms`, as a handler that shows a box does.
class LongKey final : public QObject
{
public:
    explicit LongKey(int ms) : m_ms(ms) {}
    bool inside = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F13) {
            inside = true;
            QEventLoop loop;
            QTimer::singleShot(m_ms, &loop, &QEventLoop::quit);
            loop.exec();
            inside = false;
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int m_ms;
};

TEST_F(IdlePreparationsTest, RunOnlyASecondAfterTheLastInputAndNeverInsideAKey)
{
    LongKey longKey(1500);
    std::vector<Ran> ran;
    IdleWork::SetObserver([&](const std::string& name) {
        ran.push_back({name, IdleWork::SinceLastInput(), longKey.inside});
    });
    const ScopeExit noObserver([] { IdleWork::SetObserver(nullptr); });

    // A key every 200 ms while the window starts and for a while after: the preparations are due all that time.
    QWidget typist;
    typist.installEventFilter(&longKey);
    QTimer typing;
    QObject::connect(&typing, &QTimer::timeout, &typist, [&typist] { QTest::keyClick(&typist, Qt::Key_Shift); });
    typing.start(200);
    Launch();
    QTest::qWait(1500);
    typing.stop();
    EXPECT_LT(IdleWork::SinceLastInput(), 400);
    for (const Ran& r : ran)
        ADD_FAILURE() << r.name << " ran while the user typed, " << r.sinceInput << " ms after a key";

    // A key whose handling takes longer than the quiet second.
    ran.clear();
    QTest::keyClick(&typist, Qt::Key_F13);
    ASSERT_TRUE(QTest::qWaitFor([&ran] { return ran.size() >= 5; }, 10000)) << ran.size() << " slices ran";
    for (const Ran& r : ran) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(r.insideKey);
        EXPECT_GE(r.sinceInput, IdleWork::kQuietMs);
    }
    EXPECT_EQ(ran.front().name, "TfTmMain.PreparePreview");
    EXPECT_EQ(ran[1].name, "TfTmMain.PreparePdfPainting");
}

// The pages not entered yet are made while idle, so their first visit only shows them; entered, they show the
// case as a page made on entry does.
TEST_F(IdlePreparationsTest, PagesNotEnteredYetAreMadeWhileIdle)
{
    Start();
    const auto partsLeft = [this] {
        int left = 0;
        for (const auto& [name, form] : Main().CreatedPageForms())
            left += form->LatePartsLeft();
        return left;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return Main().AllPageFormsCreated() && partsLeft() == 0; }, 20000))
        << partsLeft() << " parts left";
    ASSERT_NE(Main().CurrentPageForm(), nullptr);
    EXPECT_NE(Main().CurrentPageForm()->DisplayName(), "Scenarios");
    auto* topUp = Main().findChild<QWidget*>(QStringLiteral("ergOvl1AfvullegaatTv_1"));
    ASSERT_NE(topUp, nullptr) << "the first death's page of the Scenarios was not made";
    EXPECT_FALSE(topUp->isVisible());

    ASSERT_TRUE(Main().StartSubForm("Scenarios", "Eerste ovl", -1));
    QTest::qWait(50);
    EXPECT_TRUE(topUp->isVisible());
    EXPECT_EQ(Main().findChildren<QWidget*>(QStringLiteral("ergOvl1AfvullegaatTv_1")).size(), 1);
}

} // namespace

// The PDF painting threads end some minutes after their last batch; opening the print dialog makes them again while
// the sections are chosen.
TEST_F(IdlePreparationsTest, ThePrintDialogPreparesThePdfPaintingThreadsAgain)
{
    const auto turns = [](int n) {
        for (int i = 0; i < n; ++i) {
            QEventLoop loop;
            QTimer::singleShot(50, &loop, &QEventLoop::quit);
            loop.exec();
        }
    };
    Start();
    // Ended, as some minutes after a batch.
    KeepPdfPaintingThreadsFor(0);
    turns(2);
    KeepPdfPaintingThreadsFor(kPdfPaintingKeptMs);
    ASSERT_FALSE(PdfPaintingPrepared());
    bool inDialog = false;
    mainkit::DialogWalker walker;
    walker.inside["TAfdrukDlg"] = [&](QWidget* dialog) {
        // The module is checked on a thread of its own first, which a sanitizer build makes slow: a few seconds at
        // most, while the dialog stays open.
        for (int i = 0; i < 100 && !PdfPaintingPrepared(); ++i)
            turns(1);
        inDialog = PdfPaintingPrepared();
        QTest::keyClick(dialog, Qt::Key_Escape);
    };
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    Press(Qt::Key_P, Qt::ControlModifier);
    for (int i = 0; i < 250 && mainkit::AnyDialogShown(); ++i)
        QTest::qWait(20);
    ASSERT_EQ(walker.seen, std::vector<std::string>{"TAfdrukDlg"});
    EXPECT_TRUE(inDialog);
}
