/*
 * Tests printing a form to PDF: the scale of the image, the confirmation that must be answered OK
 * before anything is written, and the error box when the job fails. AnswerBoxes answers every
 * message box with a fixed reply and records each request. Output goes to files in a temporary
 * folder.
 */
#include "base/MessageBox.h"
#include "base/ScopedOverride.h"
#include "base/wtAlg32Settings.h"
#include "gui/PrintForm.h"
#include "tests/support/testsupport.h"

#include <QLabel>
#include <QPrinter>
#include <QVBoxLayout>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

class AnswerBoxes
{
public:
    // For the object's lifetime, every message box request is recorded and answered with the given
    // value.
    explicit AnswerBoxes(int answer)
        : m_installed(SetMessageBoxHandler, [this, answer](const MessageBoxRequest& r) {
              requests.push_back(r);
              return answer;
          })
    {}
    std::vector<MessageBoxRequest> requests;

private:
    ScopedOverride<MessageBoxHandler> m_installed;
};

} // namespace

TEST(PrintFormTest, ImageFitsThePageBothWays)
{
    struct Case
    {
        const char* name;
        QSize image;
        QSize page;
        QSize expected;
    };
    // Each case fits the image inside the page and keeps its proportions. For example, 400x300 on
    // 4800x6800 scales by min(12, 22.67) = 12 to 4800x3600, and 1000x100 on 6800x4800 scales by
    // min(6.8, 48) = 6.8 to 6800x680. A 0x0 image gives 0x0.
    const Case cases[] = {
        {"wide form, portrait page", {400, 300}, {4800, 6800}, {4800, 3600}},
        {"tall form, portrait page", {400, 1000}, {4800, 6800}, {2720, 6800}},
        {"wide form, landscape page", {400, 300}, {6800, 4800}, {6400, 4800}},
        {"very wide form, landscape page", {1000, 100}, {6800, 4800}, {6800, 680}},
        {"empty form", {0, 0}, {4800, 6800}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PrintImageSize(c.image, c.page), c.expected);
    }
}

TEST(PrintFormTest, PrintsOnlyAfterOk)
{
    testsupport::TempDir tmp;
    QWidget form;
    form.resize(400, 300);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(new QLabel(QStringLiteral("Testament")));

    const QString cancelled = QString::fromStdString((tmp.path() / "nee.pdf").string());
    const QString printed = QString::fromStdString((tmp.path() / "ja.pdf").string());
    {
        AnswerBoxes boxes(mrCancel);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(cancelled);
        // Cancel yields false after exactly one OK/Cancel confirmation, and no file is created.
        EXPECT_FALSE(PrintForm(&form, printer));
        ASSERT_EQ(boxes.requests.size(), 1u);
        EXPECT_THAT(boxes.requests[0].text, ::testing::StartsWith("Afdruk scherm naar "));
        EXPECT_EQ(boxes.requests[0].type, TMsgDlgType::mtConfirmation);
        EXPECT_EQ(boxes.requests[0].buttons, static_cast<TMsgDlgButtons>(mbOK | mbCancel));
    }
    EXPECT_FALSE(std::filesystem::exists(cancelled.toStdString()));
    {
        AnswerBoxes boxes(mrOk);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        EXPECT_TRUE(PrintForm(&form, printer));
    }
    // The size check shows that a PDF with real content was written, not an empty file.
    EXPECT_GT(std::filesystem::file_size(printed.toStdString()), 1000u);
}

TEST(PrintFormTest, RefusedJobIsReported)
{
    testsupport::TempDir tmp;
    testsupport::ScopedEnv env;
    env.set("ZORPA_ROOT", tmp.path().string()); // the error log stays inside the test folder
    // Reset here so discovery sees the new ZORPA_ROOT, and again at the end so later tests do not
    // keep this temporary folder.
    ResetDataDirDiscovery();
    QWidget form;
    form.resize(100, 80);
    AnswerBoxes boxes(mrOk);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The parent folders do not exist, so the job fails after the user has already answered OK.
    printer.setOutputFileName(QString::fromStdString((tmp.path() / "geen" / "map" / "x.pdf").string()));
    EXPECT_FALSE(PrintForm(&form, printer));
    ASSERT_EQ(boxes.requests.size(), 2u); // the question, then the failure
    EXPECT_THAT(boxes.requests[1].text, ::testing::HasSubstr("Fout bij afdrukken scherm:\r\nDe afdruk naar "));
    EXPECT_EQ(boxes.requests[1].type, TMsgDlgType::mtError);
    ResetDataDirDiscovery();
}
