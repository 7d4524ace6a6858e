// The labels and typed values of the real main window keep their shaped texts between paints: with a realistic
// case every page is drawn exactly as Qt draws the same texts, a repaint of an unchanged page lays out no text
// again, and a text, font, colour, alignment or place that changes is drawn as it now is.
#include "casecalc/CaseFields.h"
#include "controls/KolSGrid32.h"
#include "controls/VynLabel.h"
#include "framework/VynSubForm.h"
#include "framework/VynTreeView.h"
#include "gui/ShapedText.h"
#include "programcase/ProgramCase.h"
#include "tests/app/MainWindowKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ShapedTextsTest : public mainkit::MainWindowKit
{
protected:
    ~ShapedTextsTest() override { ShapedText::SetKeeping(true); }

    // The window as painted now: with the kept texts, or with every text drawn by Qt.
    QImage Picture(bool keeping)
    {
        ShapedText::SetKeeping(keeping);
        QImage image = Main().grab().toImage();
        ShapedText::SetKeeping(true);
        return image;
    }

    // The window drawn with the kept texts (twice: as they are made and as kept) is the window as Qt draws it;
    // a difference names the widget under its first pixel.
    void ExpectAsQtDraws(const std::string& what)
    {
        const QImage qt = Picture(false);
        for (int pass = 0; pass < 2; ++pass) {
            const QImage kept = Picture(true);
            ASSERT_EQ(kept.size(), qt.size());
            if (kept == qt)
                continue;
            for (int y = 0; y < qt.height(); ++y)
                for (int x = 0; x < qt.width(); ++x)
                    if (kept.pixel(x, y) != qt.pixel(x, y)) {
                        const QWidget* at = Main().childAt(x, y);
                        ADD_FAILURE() << what << " pass " << pass << ": first difference at " << x << "," << y << " in "
                                      << (at != nullptr ? at->metaObject()->className() : "the window") << " "
                                      << (at != nullptr ? at->objectName().toStdString() : "");
                        return;
                    }
        }
    }

    void OpenRealisticCase()
    {
        const fs::path file = fs::path(docs()) / "Familie.S22V";
        fs::copy_file(ZORPA_REALISTIC_CASE, file, fs::copy_options::overwrite_existing);
        Main().OpenCaseFile(file.string());
        apptest::settle();
        ASSERT_EQ(boxes.Count(), 0) << ::testing::PrintToString(boxes.Texts());
    }

    std::vector<std::string> PagePaths()
    {
        std::vector<std::string> paths;
        Main().TreeView()->Items().ForEach(nullptr, true, 0,
                                           [&](TVynTreeNode*& node, int) {
                                               if (!node->Key.empty())
                                                   paths.push_back(node->Key);
                                               return true;
                                           },
                                           {});
        return paths;
    }

    // The visible labels of the page on screen, in a fixed order.
    std::vector<TVynCustomLabel*> VisibleLabels()
    {
        std::vector<TVynCustomLabel*> labels;
        for (TVynCustomLabel* label : Main().CurrentPageForm()->findChildren<TVynCustomLabel*>())
            if (label->isVisible())
                labels.push_back(label);
        return labels;
    }

    // What the page on screen shows as text: every visible label's and grid cell's.
    std::map<const QObject*, std::vector<std::string>> ShownTexts()
    {
        std::map<const QObject*, std::vector<std::string>> texts;
        for (TVynCustomLabel* label : VisibleLabels())
            texts[label].push_back(label->Caption());
        for (TKolomGrid* grid : Main().CurrentPageForm()->findChildren<TKolomGrid*>())
            if (grid->isVisible())
                for (int row = 0; row < grid->RowCount(); ++row)
                    for (int column = 0; column < grid->ColCount(); ++column)
                        texts[grid].push_back(grid->Cells(column, row));
        return texts;
    }
};

} // namespace

TEST_F(ShapedTextsTest, EveryPageOfARealisticCaseIsDrawnAsQtDrawsItsTexts)
{
    Start();
    OpenRealisticCase();
    const std::vector<std::string> paths = PagePaths();
    ASSERT_GE(paths.size(), 10u);
    std::size_t labels = 0;
    std::size_t values = 0;
    std::size_t cells = 0;
    const long long start = ShapedText::LayoutsMade();
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(Main().GotoTocPath(path));
        apptest::settle();
        for (TVynCustomLabel* label : VisibleLabels())
            ++(qobject_cast<TCalcLabel*>(label) != nullptr ? values : labels);
        for (TKolomGrid* grid : Main().CurrentPageForm()->findChildren<TKolomGrid*>())
            if (grid->isVisible())
                cells += static_cast<std::size_t>(grid->RowCount() * grid->ColCount());
        ExpectAsQtDraws(path);
        // Painted once more, nothing changed: no text is laid out again.
        const long long before = ShapedText::LayoutsMade();
        (void)Picture(true);
        EXPECT_EQ(ShapedText::LayoutsMade(), before) << "texts laid out again for an unchanged page";
    }
    EXPECT_GE(labels, 20u);
    EXPECT_GE(values, 300u);
    EXPECT_GE(cells, 200u);
    EXPECT_GE(ShapedText::LayoutsMade() - start, static_cast<long long>(labels));
}

// Each kind of label text, changed after it was drawn and kept: a tab, word wrap, an empty text, every alignment,
// another font, another colour, a text from the right, another place with a frame.
TEST_F(ShapedTextsTest, EveryKindOfLabelTextChangedAfterItWasKeptIsDrawnAsQtDrawsIt)
{
    Start();
    ShowPage("Personalia/Personen");
    std::vector<TVynCustomLabel*> labels;
    for (int i = 0; i < 9; ++i) {
        auto* label = new TNewLabel("Legaat " + std::to_string(i + 1), Main().CurrentPageForm());
        label->SetAutoSize(false);
        label->setGeometry(16 + 230 * (i % 3), 12 + 70 * (i / 3), 200, 24);
        label->show();
        label->raise();
        labels.push_back(label);
    }
    apptest::settle();
    (void)Picture(true);
    const long long before = ShapedText::LayoutsMade();

    labels[0]->SetCaption("Naam\tBedrag\t1.234");
    labels[1]->setWordWrap(true);
    labels[1]->resize(120, 60);
    labels[1]->SetCaption("Vruchtgebruik van de woning voor de langstlevende, bloot eigendom voor de kinderen");
    labels[2]->SetCaption("");
    labels[3]->resize(labels[3]->width() + 60, labels[3]->height() + 10);
    labels[3]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labels[4]->resize(labels[4]->width() + 40, labels[4]->height() + 12);
    labels[4]->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    QFont serif(QStringLiteral("DejaVu Serif"), 12);
    serif.setBold(true);
    labels[5]->setFont(serif);
    labels[6]->SetFontColour(0x0000C0);
    labels[6]->SetFontStyles(fsItalic);
    labels[7]->setText(QStringLiteral("\u05e9\u05dc\u05d5\u05dd 12"));
    labels[8]->move(labels[8]->pos() + QPoint(3, 1));
    labels[8]->setFrameStyle(QFrame::Box | QFrame::Plain);
    apptest::settle();

    ExpectAsQtDraws("changed labels");
    EXPECT_GT(ShapedText::LayoutsMade(), before) << "the changed texts were laid out again";
}

// An edit that changes what the page shows (a new calculation date: the ages) is drawn with the new texts.
TEST_F(ShapedTextsTest, AnEditShowsTheTextsItChanged)
{
    Start();
    ASSERT_EQ(Shown(), "Personalia/Personen");
    (void)Picture(true);
    const auto before = ShownTexts();
    TKolomGrid* date = Grid("kgDatBerek");
    ASSERT_NE(date, nullptr);
    const std::string dateBefore = Str40[str40::Berekeningsdatum].str();
    ClickCell(date, 0, 0);
    if (QLineEdit* editor = date->InplaceEditor(); editor != nullptr && editor->isVisible())
        editor->selectAll();
    Type(dateBefore == "01012010" ? QStringLiteral("01012040") : QStringLiteral("01012010"));
    Press(Qt::Key_Tab);
    ASSERT_EQ(boxes.Count(), 0) << ::testing::PrintToString(boxes.Texts());
    ASSERT_NE(Str40[str40::Berekeningsdatum].str(), dateBefore) << "the edit landed";

    const auto after = ShownTexts();
    int labels = 0;
    int grids = 0;
    for (const auto& [widget, texts] : after)
        if (before.contains(widget) && before.at(widget) != texts)
            ++(qobject_cast<const TVynCustomLabel*>(widget) != nullptr ? labels : grids);
    EXPECT_GE(labels, 2) << "labels whose text the edit changed (the ages)";
    EXPECT_GE(grids, 1) << "grids with a cell the edit changed";
    ExpectAsQtDraws("after the edit");
}
