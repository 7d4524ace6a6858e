// What the user reads in the real main window: the contents show whole captions on a 1024 x 768 screen, the
// Resultaten table names every scenario, and the help of a page explains the captions the page shows.
#include "base/StrTypes.h"
#include "controls/KolSGrid32.h"
#include "controls/VynLabel.h"
#include "controls/VynRBgrp.h"
#include "framework/VynSubForm.h"
#include "framework/VynTree.h"
#include "framework/VynTreeView.h"
#include "platform/QtText.h"
#include "platform/ScreenInfo.h"
#include "programcase/ProgramCase.h"
#include "tests/app/MainWindowKit.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class PageLabelsTest : public mainkit::MainWindowKit
{};

// A help page as the reader sees it: the text without markup, runs of blanks as one.
QString helpText(const char* page)
{
    QFile file(QStringLiteral(ZORPA_SOURCE_ROOT "/app/help/") + QString::fromLatin1(page));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QTextDocumentFragment::fromHtml(QString::fromUtf8(file.readAll())).toPlainText().simplified();
}

} // namespace

TEST_F(PageLabelsTest, TheContentsShowWholeCaptionsOnA1024By768Screen)
{
    const ScopedScreenInfo screen1024{{1024, 768, 96}};
    Start();
    TVynTreeView* tree = Main().TreeView();
    std::vector<std::string> captions;
    tree->Items().ForEach(nullptr, true, 0,
                          [&](TVynTreeNode*& node, int) {
                              captions.push_back(node->Caption);
                              const TVynTreeViewNodeData* d = TVynTreeView::DataOf(node);
                              const int image =
                                  d->ImageList != nullptr && !d->ImageList->empty() ? d->ImageList->front().width() : 0;
                              // Room for the caption in the row as it is drawn: after the indent, the picture and the margins.
                              const int room = tree->width() - d->NodeIndent - image - 2 * d->TextMargin;
                              for (const QFont* font : {&d->Font, &d->SelectedFont, &d->MouseOverItemFont})
                                  EXPECT_LE(QFontMetrics(*font).horizontalAdvance(QtFromCp1252(node->Caption)), room)
                                      << node->Caption;
                              return true;
                          },
                          {});
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "Voor eerste overlijden"), 1);
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "Voor tweede overlijden"), 1);
    // The window grew for the tree and stays on the screen, the page beside it whole.
    EXPECT_LE(Main().frameGeometry().right(), 1023);
    EXPECT_GE(Main().frameGeometry().left(), 0);
    EXPECT_GE(Main().centralWidget()->width(), tree->width() + 660);
}

TEST_F(PageLabelsTest, EveryRadioGroupIsFittedInTheFontItShows)
{
    Start();
    int fitted = 0;
    for (TVynRadioGroup* group : Main().findChildren<TVynRadioGroup*>()) {
        // A fixed size is the page's choice; a group given room of its own was fitted to its texts.
        if (group->minimumWidth() == 0 || group->minimumSize() == group->maximumSize())
            continue;
        // Fitted again now, in the font it has on its page: the room it kept is what that font needs.
        const QSize kept = group->minimumSize();
        group->setMinimumSize(0, 0);
        group->BestFit();
        EXPECT_EQ(group->size(), kept) << group->objectName().toStdString();
        ++fitted;
    }
    EXPECT_GE(fitted, 1); // the marriage regime on Personalia
}

TEST_F(PageLabelsTest, TheResultsNameAScenarioWithoutADescriptionByItsNumber)
{
    Start();
    Scenarios[2].Omschrijving = "Eigen naam";
    ShowPage("Scenarios/Resultaten");
    TKolomGrid* results = Grid("kgResultaten");
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(Trim(results->Cells(0, results->FixedRows())), "Scenario 1");
    EXPECT_EQ(Trim(results->Cells(0, results->FixedRows() + 1)), "Eigen naam");
    EXPECT_EQ(Trim(results->Cells(0, results->FixedRows() + 7)), "Scenario 8");
    // The case itself keeps its empty descriptions.
    EXPECT_TRUE(Scenarios[1].Omschrijving.empty());
}

// Every caption on every page of Testament and Scenarios is named on the page's help. Captions that name no field
// (page titles, units, separators, the numbered column heads) are left out by their shape: titles carry the form's
// name or a count of years. A couple without children shows other captions on Testament than one with a child.
TEST_F(PageLabelsTest, TheHelpOfTestamentAndScenariosNamesEveryCaptionOfTheirPages)
{
    for (const mainkit::KitFamily family : {mainkit::KitFamily::WithChild, mainkit::KitFamily::WithoutChildren}) {
        SCOPED_TRACE(family == mainkit::KitFamily::WithChild ? "with a child" : "without children");
        Start(family);
        if (HasFatalFailure())
            return;
        for (const char* form : {"Testament", "Scenarios"}) {
            const QString page =
                helpText(form == std::string("Testament") ? "Quilvaart__Testament.htm" : "Quilvaart__Scenarios.htm");
            ASSERT_FALSE(page.isEmpty()) << form;
            ASSERT_TRUE(Main().StartSubForm(form, {}, -1)) << form;
            apptest::settle();
            TVynSubForm* pages = Main().CurrentPageForm();
            ASSERT_NE(pages, nullptr);
            const std::vector<std::string> names = pages->PageNames;
            int checked = 0;
            for (std::size_t p = 0; p < names.size(); ++p) {
                if (!pages->PageAvailable(static_cast<int>(p)) || names[p].empty())
                    continue;
                ShowPage(std::string(form) + "/" + names[p]);
                for (const QLabel* label : Main().CurrentPageForm()->findChildren<QLabel*>()) {
                    if (!label->isVisible() || qobject_cast<const TCalcLabel*>(label) != nullptr)
                        continue;
                    QString caption = label->text().simplified();
                    // The leading dash of a sub-row; the "=" before a count.
                    caption.remove(QRegularExpression(QStringLiteral("^- |^\\(=| =$")));
                    const bool noField = caption.isEmpty() || caption.startsWith(QLatin1String(form)) ||
                                         caption.contains(QLatin1String(" jaar")) ||
                                         caption.contains(QRegularExpression(QStringLiteral("^Scenario \\d$"))) ||
                                         !caption.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}")));
                    if (noField)
                        continue;
                    ++checked;
                    EXPECT_TRUE(page.contains(caption))
                        << form << "/" << names[p] << ": \"" << caption.toStdString() << "\" is not on the help page";
                }
            }
            // Without children Testament has only its overview and the Ik-opa form.
            EXPECT_GT(checked, family == mainkit::KitFamily::WithChild ? 40 : 30) << form;
        }
    }
}
