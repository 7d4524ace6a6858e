/*
 * Builds the explanation text for the update check and the dialog that shows it: a read-only text
 * browser and two buttons on a single stacked page. The dialog keeps a reference to its
 * TVynUpdate. That object sets VersionText and ModuleID before exec and supplies both the address
 * and the opener when the check button is clicked. TVynUpdate's destructor deletes the dialog.
 */
#include "app/feed/VynUpdateDlg.h"

#include "app/feed/VynUpdate.h"
#include "platform/EventGuard.h"
#include "platform/Fonts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBlockFormat>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QVBoxLayout>

namespace {

// 100 twips (5 pt) in the document's pixels at 96 logical dots per inch.
constexpr double kParagraphSpacing = 5.0 * 96.0 / 72.0;

} // namespace

std::unique_ptr<QTextDocument> BuildUpdateExplanation()
{
    auto document = std::make_unique<QTextDocument>();
    QFont font = DrawingFont(QStringLiteral("Arial"));
    // The default font is 10-point Arial, applied to every block.
    font.setPointSize(10);
    document->setDefaultFont(font);
    QTextCursor cursor(document.get());
    QTextBlockFormat paragraph;
    paragraph.setTopMargin(kParagraphSpacing);
    paragraph.setBottomMargin(kParagraphSpacing);
    // Only the first block gets the spacing explicitly. insertBlock(paragraph) carries it into the
    // next block, which createList then turns into the first bullet.
    cursor.setBlockFormat(paragraph);
    cursor.insertText(QStringLiteral(
        "Om snel te achterhalen of er een nieuwe update van dit programma beschikbaar is, kunt u gebruikmaken van de "
        "online updatecheck. Als u op de knop Online updatecheck klikt, zal uw browser opstarten. Na het "
        "totstandkomen van de verbinding wordt gecontroleerd of de versie die u heeft overeenkomt met de versie die "
        "op onze website staat (daar staat altijd de nieuwste versie). De volgende situaties zijn mogelijk:"));
    cursor.insertBlock(paragraph);
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    cursor.createList(bullets);
    cursor.insertText(QStringLiteral("Als er een nieuwere versie is, zal dat worden gemeld. U kunt de update "
                                     "vervolgens downloaden en installeren."));
    cursor.insertBlock(); // the same list and spacing
    cursor.insertText(
        QStringLiteral("U blijkt over de nieuwste versie te beschikken. U hoeft dan verder niets te doen."));
    return document;
}

TDlgUpdate::TDlgUpdate(TVynUpdate& owner, QWidget* parent)
    : QDialog(parent), Owner(owner), m_text(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("DlgUpdate"));
    resize(480, 320);
    auto* notebook = new QStackedWidget(this);
    notebook->setObjectName(QStringLiteral("Notebook"));
    auto* page = new QWidget(notebook);
    page->setObjectName(QStringLiteral("UpdateOnSite"));
    notebook->addWidget(page);

    m_text->setObjectName(QStringLiteral("REUpdate"));
    m_text->setReadOnly(true);
    // Links are not followed inside the browser, so the only way to the web is the check button.
    m_text->setOpenLinks(false);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* check = new QPushButton(QStringLiteral("Online updatecheck"), page);
    check->setObjectName(QStringLiteral("sbCheckUpdate"));
    check->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("Sluiten"), page);
    close->setObjectName(QStringLiteral("sbTerug2"));
    close->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(check);
    buttons->addWidget(close);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(m_text, 1);
    pageLayout->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(notebook);

    connect(check, &QPushButton::clicked, this,
            Guarded("TDlgUpdate.sbCheckUpdateClick", [this](auto&&...) { sbCheckUpdateClick(); }));
    // Closing rejects, and ShowUpdateCheck then goes on to OnAfterCheckUpdate.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

TDlgUpdate::~TDlgUpdate() = default;

void TDlgUpdate::SetExplanation(std::unique_ptr<QTextDocument> document)
{
    // The browser owns its document and deletes the one it replaces.
    document->setParent(m_text);
    // The document is released only after setParent: QTextEdit takes ownership of a document only
    // when it is that document's parent, so without the parent the document would never be freed.
    m_text->setDocument(document.release());
}

void TDlgUpdate::sbCheckUpdateClick()
{
    // An address, never a program: looked up as a file, "https://x.nl/..." could name one in the working folder. A
    // browser that cannot be started is reported by the shell; the dialog stays open either way.
    (void)Owner.OpenUrl(Owner.UpdateCheckAddress(VersionText, ModuleID));
}
