// The in-program help viewer: a missing page never leaves an empty window, links between pages work, and the
// window's own captions are Dutch.

#include "platform/HelpViewer.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Writes a page in the same shape as the program's help pages: Dutch, UTF-8, with a title the
// viewer puts in its window caption.
void writePage(const fs::path& path, const std::string& title, const std::string& body)
{
    std::ofstream out(path, std::ios::binary);
    out << "<!DOCTYPE html>\n<html lang=\"nl\">\n<head><meta charset=\"utf-8\"><title>" << title
        << "</title></head>\n<body>\n"
        << body << "\n</body>\n</html>\n";
}

// A help folder "Hulp/" with a contents page and one topic, and the help file name that leads to it.
struct HelpFolder
{
    testsupport::TempDir tmp;
    // A .chm name next to the "Hulp" folder; the viewer looks for pages in the folder named like
    // this file without its extension, so the file itself is never created.
    std::string helpFile;

    // Passing false leaves out Inhoud.htm, for the tests where the contents page itself is
    // missing.
    explicit HelpFolder(bool withContents = true)
    {
        const fs::path folder = tmp.path() / "Hulp";
        fs::create_directories(folder);
        if (withContents)
            writePage(folder / "Inhoud.htm", "Inhoud",
                      "<h2>Inhoud</h2><p><a href=\"Onderwerp.htm#Tweede\">Onderwerp</a></p>");
        // The topic has the anchor "Tweede" that the contents links to, a link to Ontbreekt.htm,
        // which is never written, for the fallback test, and a link back to the contents.
        writePage(folder / "Onderwerp.htm", "Onderwerp",
                  "<h2>Onderwerp</h2><p>Eerste deel.</p><h3><a name=\"Tweede\">Tweede</a></h3><p>Tweede deel.</p>"
                  "<p><a href=\"Ontbreekt.htm\">Weg</a> <a href=\"Inhoud.htm\">Inhoud</a></p>");
        // A context number leads to a page named "context" followed by the number, so
        // ShowContext(…, 77) opens this page.
        writePage(folder / "context77.htm", "Rekenen", "<h2>Rekenen</h2><p>Over rekenen.</p>");
        helpFile = (tmp.path() / "Hulp.chm").string();
    }
};

// Returns the notice only while it is visible, so a hidden label counts as no notice; a missing
// label gives an empty string too.
QString noticeOf(const HelpBrowserViewer& viewer)
{
    auto* notice = viewer.Window()->findChild<QLabel*>(QStringLiteral("HelpNotice"));
    return notice != nullptr && notice->isVisible() ? notice->text() : QString();
}

// Only the file name, without folder or fragment, so results do not depend on the temporary
// folder's path.
QString fileOf(const QTextBrowser* browser) { return browser->source().fileName(); }

// Follows the links of the page with the keyboard, as a user without a mouse does: Tab to the link, Return.
void followLink(QTextBrowser* browser, int tabs)
{
    // Focus must be on the browser first, or the Tab and Return presses go nowhere.
    browser->setFocus();
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Return);
}

} // namespace

TEST(HelpViewer, APageThatIsThereIsShownWithItsTitle)
{
    HelpFolder help;
    HelpBrowserViewer viewer;
    viewer.ShowKeyword(help.helpFile, "Onderwerp");
    ASSERT_NE(viewer.Window(), nullptr);
    EXPECT_TRUE(viewer.Window()->isVisible());
    EXPECT_EQ(fileOf(viewer.Browser()), QStringLiteral("Onderwerp.htm"));
    // The caption is "Help - " followed by the page's title.
    EXPECT_EQ(viewer.Window()->windowTitle(), QStringLiteral("Help - Onderwerp"));
    EXPECT_TRUE(noticeOf(viewer).isEmpty());

    viewer.ShowContext(help.helpFile, 77);
    EXPECT_EQ(fileOf(viewer.Browser()), QStringLiteral("context77.htm"));
    EXPECT_TRUE(viewer.Browser()->toPlainText().contains(QStringLiteral("Over rekenen.")));
}

TEST(HelpViewer, AMissingTopicShowsTheContentsWithADutchLine)
{
    HelpFolder help;
    HelpBrowserViewer viewer;
    struct Request
    {
        const char* what;
        void (*ask)(HelpBrowserViewer&, const std::string&);
        const char* named;
    };
    // The named text is how the notice names the missing page: a keyword's space becomes an
    // underscore, a context becomes "context" plus its number, and a topic is named by its page
    // without the anchor.
    const Request requests[] = {
        {"keyword", [](HelpBrowserViewer& v, const std::string& f) { v.ShowKeyword(f, "Opmaak lettertypen"); },
         "Opmaak_lettertypen"},
        {"context", [](HelpBrowserViewer& v, const std::string& f) { v.ShowContext(f, 2013); }, "context2013"},
        {"topic", [](HelpBrowserViewer& v, const std::string& f) { v.ShowTopic(f, "Elders", "anker"); }, "Elders"},
    };
    for (const Request& request : requests) {
        SCOPED_TRACE(request.what);
        // A page that exists is shown first, so each fallback is seen replacing a real page rather
        // than the previous fallback.
        viewer.ShowKeyword(help.helpFile, "Onderwerp");
        request.ask(viewer, help.helpFile);
        EXPECT_EQ(fileOf(viewer.Browser()), QStringLiteral("Inhoud.htm"));
        EXPECT_TRUE(viewer.Browser()->toPlainText().contains(QStringLiteral("Onderwerp")));
        const QString notice = noticeOf(viewer);
        EXPECT_TRUE(notice.contains(QStringLiteral("geen hulptekst gevonden"))) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QLatin1String(request.named))) << notice.toStdString();
    }
    // The next page that is there clears the line.
    viewer.ShowKeyword(help.helpFile, "Onderwerp");
    EXPECT_TRUE(noticeOf(viewer).isEmpty());
}

TEST(HelpViewer, WithoutPagesTheWindowSaysWhereTheyWereLookedFor)
{
    // With a folder that lacks its contents page and with no folder at all, the window must still
    // show text naming the folder.
    for (const bool folderThere : {true, false}) {
        SCOPED_TRACE(folderThere ? "folder without a contents page" : "no folder");
        HelpFolder help(false);
        if (!folderThere)
            fs::remove_all(help.tmp.path() / "Hulp");
        HelpBrowserViewer viewer;
        viewer.ShowContext(help.helpFile, 2022);
        const QString text = viewer.Browser()->toPlainText();
        EXPECT_TRUE(text.contains(QStringLiteral("De hulpteksten zijn niet gevonden in de map"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Hulp"))) << text.toStdString();
        EXPECT_TRUE(noticeOf(viewer).contains(QStringLiteral("context2022")));
    }
}

TEST(HelpViewer, LinksOpenInTheViewerAndAMissingLinkFallsBackToTheContents)
{
    HelpFolder help;
    HelpBrowserViewer viewer;
    viewer.ShowKeyword(help.helpFile, "Inhoud");
    QTextBrowser* browser = viewer.Browser();

    // One Tab reaches the contents page's only link, and the anchor must survive in the source's
    // fragment.
    followLink(browser, 1); // "Onderwerp" at its anchor "Tweede"
    EXPECT_EQ(fileOf(browser), QStringLiteral("Onderwerp.htm"));
    EXPECT_EQ(browser->source().fragment(), QStringLiteral("Tweede"));
    EXPECT_TRUE(noticeOf(viewer).isEmpty());

    // On the topic page, one Tab reaches its first link, "Weg", whose target does not exist.
    followLink(browser, 1); // "Weg": a page that is not there
    EXPECT_EQ(fileOf(browser), QStringLiteral("Inhoud.htm"));
    EXPECT_TRUE(noticeOf(viewer).contains(QStringLiteral("Ontbreekt")));

    // "Terug" goes back to the page the link came from.
    auto* back = viewer.Window()->findChild<QPushButton*>(QStringLiteral("HelpBack"));
    ASSERT_NE(back, nullptr);
    // Back must be enabled, because the history still holds the topic page from before the
    // fallback.
    ASSERT_TRUE(back->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    // Back returns to the topic page that held the link, not to the missing page.
    EXPECT_EQ(fileOf(browser), QStringLiteral("Onderwerp.htm"));

    // "Inhoud" opens the contents page of the folder in use.
    auto* contents = viewer.Window()->findChild<QPushButton*>(QStringLiteral("HelpContents"));
    ASSERT_NE(contents, nullptr);
    QTest::mouseClick(contents, Qt::LeftButton);
    EXPECT_EQ(fileOf(browser), QStringLiteral("Inhoud.htm"));
    EXPECT_TRUE(noticeOf(viewer).isEmpty());
}

TEST(HelpViewer, TheWindowsOwnCaptionsAreDutchAndEscapeClosesIt)
{
    HelpFolder help;
    HelpBrowserViewer viewer;
    viewer.ShowKeyword(help.helpFile, "Onderwerp");
    QStringList captions;
    for (const QPushButton* button : viewer.Window()->findChildren<QPushButton*>())
        captions << button->text();
    // Sorted so the check does not depend on the order in which the buttons were created.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&Inhoud"), QStringLiteral("&Sluiten"), QStringLiteral("&Terug"),
                                     QStringLiteral("&Verder")}));
    viewer.Window()->activateWindow();
    // The test waits for the window to be active before sending Escape.
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer.Window()));
    viewer.Browser()->setFocus();
    QTest::keyClick(viewer.Browser(), Qt::Key_Escape);
    EXPECT_FALSE(viewer.Window()->isVisible());
}

TEST(HelpViewer, TheProgramsContentsPageLeadsToTheTopicsAtTheirAnchors)
{
    // Uses the program's real help folder app/help instead of a temporary one.
    const std::string helpFile = std::string(ZORPA_SOURCE_DIR) + "/app/help.chm";
    HelpBrowserViewer viewer;
    viewer.ShowKeyword(helpFile, "Bestaat niet");
    EXPECT_EQ(fileOf(viewer.Browser()), QStringLiteral("Inhoud.htm"));
    // The notice names the missing keyword with its space turned into an underscore.
    EXPECT_TRUE(noticeOf(viewer).contains(QStringLiteral("Bestaat_niet")));
    viewer.ShowTopic(helpFile, "Quilvaart__Bezit", "AB");
    EXPECT_EQ(fileOf(viewer.Browser()), QStringLiteral("Quilvaart__Bezit.htm"));
    EXPECT_TRUE(viewer.Browser()->toPlainText().contains(QStringLiteral("aanmerkelijk belang")));
    // The caption comes from the page's title "Bezit", not from its file name Quilvaart__Bezit.
    EXPECT_EQ(viewer.Window()->windowTitle(), QStringLiteral("Help - Bezit"));
}
