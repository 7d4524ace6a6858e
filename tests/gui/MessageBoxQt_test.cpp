/*
 * Tests the message-box layer: a fake handler that records each request and answers from a script,
 * and the Qt box that ShowQtMessageBox builds, with its Dutch captions, button results, plain text
 * and escape answer. BoxWatcher drives the real modal boxes. A timer on the GUI thread polls for
 * the active modal box while ShowQtMessageBox blocks in the box's own loop, and clicks or rejects
 * the box so that the call returns. The last test asks for a box from a worker thread through the
 * installed handler, while the GUI thread keeps its event loop running with qWait.
 */
#include "gui/MessageBoxQt.h"
#include "tests/doubles/FakeMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using ::testing::ElementsAre;

namespace {

// Waits on the GUI thread for the next modal message box and hands it to `action` (which must close it).
class BoxWatcher
{
public:
    explicit BoxWatcher(std::function<void(QMessageBox*)> action) : m_action(std::move(action))
    {
        // The 5 ms poll fires only while some event loop runs on this thread, which is the box's
        // own modal loop once ShowQtMessageBox blocks.
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Remembering the handled box keeps one box from being acted on twice while it is
            // still closing. QPointer becomes null once that box is deleted, so a later box at the
            // same address is not mistaken for it.
            if (box == nullptr || box == m_handled)
                return;
            m_handled = box;
            // QObject::thread is the thread the box lives in, kept so a test can check where the
            // box was created.
            m_boxThread = box->thread();
            // The action must close the box, or the modal loop it was found in never returns.
            m_action(box);
        });
        m_timer.start();
    }
    [[nodiscard]] QThread* boxThread() const { return m_boxThread; }

private:
    std::function<void(QMessageBox*)> m_action;
    QTimer m_timer;
    QPointer<QMessageBox> m_handled;
    QThread* m_boxThread = nullptr;
};

QAbstractButton* buttonWithText(QMessageBox* box, const QString& text)
{
    // The comparison is exact, so the text must include any ampersand, as in "&Ja". The function
    // returns null when no button matches.
    for (QAbstractButton* b : box->buttons()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

QStringList buttonTexts(QMessageBox* box)
{
    QStringList texts;
    for (QAbstractButton* b : box->buttons())
        texts << b->text();
    // Sorting makes the comparison independent of the order in which the box lays out its buttons.
    texts.sort();
    return texts;
}

TEST(FakeMessageBox, RecordsAndAnswersFromItsScript)
{
    int outerCalls = 0;
    // SetMessageBoxHandler returns the handler it replaces. This outer handler counts its calls to
    // show that it is bypassed while the fake exists and used again after.
    const MessageBoxHandler before = SetMessageBoxHandler([&outerCalls](const MessageBoxRequest&) {
        ++outerCalls;
        return mrIgnore;
    });
    {
        FakeMessageBox boxes;
        boxes.Answer(mrNo);
        // The one scripted answer is used up by this first call, so the next call falls back to
        // the default answer.
        EXPECT_EQ(ShowMessageBox("Opslaan?", TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel, 12), mrNo);
        // Beyond the script: the box's first button in the order OK, Yes, ...
        EXPECT_EQ(ShowMessageBox("Nog eens?", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0), mrYes);
        EXPECT_THAT(boxes.Texts(), ElementsAre("Opslaan?", "Nog eens?"));
        EXPECT_EQ(boxes.Requests()[0].helpContext, 12);
        EXPECT_EQ(boxes.Requests()[0].type, TMsgDlgType::mtConfirmation);
        EXPECT_EQ(boxes.Last().buttons, static_cast<TMsgDlgButtons>(mbYes | mbNo));
        EXPECT_EQ(boxes.PendingAnswers(), 0);
    }
    // The previous handler is back.
    EXPECT_EQ(ShowMessageBox("x", TMsgDlgType::mtError, mbOK, 0), mrIgnore);
    // Only the call after the scope reached the outer handler; both calls inside it went to the
    // fake.
    EXPECT_EQ(outerCalls, 1);
    SetMessageBoxHandler(before);
}

TEST(QtMessageBox, DutchCaptionsAndTheResultOfEachButton)
{
    struct Case
    {
        TMsgDlgButtons buttons;
        const char* click;
        int expected;
    };
    const Case kCases[] = {
        {mbOK | mbCancel, "OK", mrOk},
        {mbOK | mbCancel, "Annuleren", mrCancel},
        {mbAbort | mbRetry | mbIgnore, "&Afbreken", mrAbort},
        {mbAbort | mbRetry | mbIgnore, "&Opnieuw", mrRetry},
        {mbAbort | mbRetry | mbIgnore, "&Negeren", mrIgnore},
        {mbYes | mbNo, "&Ja", mrYes},
        {mbYes | mbNo, "&Nee", mrNo},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.click);
        QString title;
        bool found = false;
        BoxWatcher watcher([&](QMessageBox* box) {
            title = box->windowTitle();
            QAbstractButton* button = buttonWithText(box, QString::fromUtf8(c.click));
            found = button != nullptr;
            if (button != nullptr)
                button->click();
            else
                box->reject();
        });
        // This blocks in the box's modal loop until the watcher's timer clicks a button or rejects
        // the box.
        const int result = ShowQtMessageBox({"Doorgaan?", TMsgDlgType::mtConfirmation, c.buttons, 0});
        // When the caption is missing the box is rejected instead, so the test fails here rather
        // than hanging.
        EXPECT_TRUE(found);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(title, QStringLiteral("Bevestiging"));
    }
}

TEST(QtMessageBox, TextIsPlainAndCloseAnswersTheEscapeButton)
{
    QString text;
    QStringList buttons;
    Qt::TextFormat format = Qt::AutoText;
    QString title;
    BoxWatcher watcher([&](QMessageBox* box) {
        text = box->text();
        buttons = buttonTexts(box);
        format = box->textFormat();
        title = box->windowTitle();
        box->reject();
    });
    const int result = ShowQtMessageBox(
        {"Fout in <b>Caf\xE9</b>:\r\nregel 2\n\rregel 3", TMsgDlgType::mtError, mbYes | mbNo | mbCancel, 0});
    // Rejecting, as Escape or the close button would, answers Cancel when Cancel is among the
    // buttons.
    EXPECT_EQ(result, mrCancel);
    // Both line-break pairs become one newline each, and the markup stays literal because the box
    // uses plain text.
    EXPECT_EQ(text, QString::fromUtf8("Fout in <b>Café</b>:\nregel 2\nregel 3"));
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(title, QStringLiteral("Fout"));
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nee"), QStringLiteral("Annuleren")}));

    // Without Cancel, closing the box answers No; with only OK, OK.
    BoxWatcher closeAgain([](QMessageBox* box) { box->reject(); });
    EXPECT_EQ(ShowQtMessageBox({"?", TMsgDlgType::mtWarning, mbYes | mbNo, 0}), mrNo);
    BoxWatcher closeOnce([](QMessageBox* box) { box->reject(); });
    EXPECT_EQ(ShowQtMessageBox({"!", TMsgDlgType::mtInformation, mbOK, 0}), mrOk);
}

TEST(QtMessageBox, WorkerThreadBoxIsShownOnTheGuiThread)
{
    // This routes ShowMessageBox to the Qt boxes and returns the previous handler, which is
    // restored before the asserts.
    const MessageBoxHandler previous = InstallQtMessageBoxes();
    BoxWatcher watcher([](QMessageBox* box) {
        if (QAbstractButton* no = buttonWithText(box, QStringLiteral("&Nee")))
            no->click();
        else
            box->reject();
    });
    std::atomic<int> result{-1};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        result = ShowMessageBox("Vanuit de achtergrond", TMsgDlgType::mtConfirmation, mbYes | mbNo, 0);
        done = true;
    });
    // The GUI thread keeps its event loop going while the worker waits for the answer.
    for (int i = 0; i < 500 && !done; ++i)
        QTest::qWait(10);
    const bool answeredInTime = done;
    while (!done) { // never leave the worker waiting
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        QTest::qWait(10);
    }
    // The worker is joined before any assert can return, because it holds references to result and
    // done.
    worker.join();
    EXPECT_TRUE(answeredInTime);
    SetMessageBoxHandler(previous);
    EXPECT_EQ(result, mrNo);
    // The box was created on the GUI thread even though the worker thread asked for it.
    EXPECT_EQ(watcher.boxThread(), QApplication::instance()->thread());
}

} // namespace
