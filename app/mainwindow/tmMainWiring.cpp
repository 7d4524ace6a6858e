// The main window's commands that open the program's dialogs, tools and bookmarks.

#include "app/charts/ChartEntryPoints.h"
#include "app/dialogs/QrtvAbout.h"
#include "app/dialogs/TmConv.h"
#include "app/dialogs/VynAlmanak.h"
#include "app/dialogs/tmBookmark.h"
#include "app/mainwindow/tmMain.h"
#include "app/pages/TmScenarios.h"
#include "app/printing/TmPrintDialogs.h"
#include "app/tools/TmErfbelasting.h"
#include "app/tools/TmKapitaliseren.h"
#include "app/tools/TmRente.h"
#include "base/FileUtils.h"
#include "framework/VynToc.h"
#include "printing/ProgramPrinting.h"

#include <QMenu>

namespace {
// "&Toevoegen bladwijzer", "&Organiseren bladwijzers" and the separator stay; the bookmarks follow.
constexpr int kFixedBookmarkItems = 3;
} // namespace

void TfTmMain::CreateAppComponents()
{
    // The bookmark dialog is made when the bookmarks are first used, not at the start.
    m_almanak = new TVynAlmanak(this, ExtractNamePart(ProgramFileName()));
    m_almanak->setObjectName(QStringLiteral("VynAlmanak1"));
    m_almanak->MaxLength = 0;
    m_almanak->OfferColor = false;
    m_almanak->CanShowAll = true;
    m_almanak->OfferWZK = false;
    m_almanak->ShowName = true;
    m_almanak->OfferDorvik = true;
    m_almanak->SetServerPath("Z:\\Almanak link server");
    m_almanak->SetXMLInhoudName("inhoud7.xml");
    // The Scenarios page's chart buttons run their charts over this window.
    SetScenarioChartHandler(
        [this](std::string_view button) { ShowScenarioChart(*this, m_document, m_printing.Builder(), button); });
}

void TfTmMain::Converteren1Click()
{
    Converteren(*this, m_document);
    UpdatePageButtons();
}

void TfTmMain::mAfdrukInstellingenClick() { EditPrintSettings(); }

void TfTmMain::mPrintenClick()
{
    if (!ValidateAndAskSave())
        return;
    RunPrintDialog(*this, m_document, m_printing);
    UpdatePageButtons();
}

void TfTmMain::sbKapitalisatieClick()
{
    KapitalisatieCommand(*this, m_document);
    UpdatePageButtons();
}

void TfTmMain::RenteEnkelvSamengClick()
{
    RenteberekeningCommand(*this);
    UpdatePageButtons();
}

void TfTmMain::Erfbelasting1Click()
{
    ErfbelastingCommand(*this, m_document);
    UpdatePageButtons();
}

void TfTmMain::Addbookmark1Click()
{
    const TTocRec* entry = TocEntry(TocNr());
    if (entry == nullptr)
        return;
    AddBookmarkCommand(*this, m_bookmarks, entry->Caption, entry->TocPath);
}

void TfTmMain::Editbookmark1Click() { OrganiseBookmarksCommand(*this, m_bookmarks); }

void TfTmMain::BookmarkMenuShow(QMenu* menu)
{
    if (m_bookmarks.isNull())
        m_bookmarks = CreateTwoPhase<TfBookmarkDlg>(this, this);
    m_bookmarks->BuildBookmarkMenu(menu, kFixedBookmarkItems);
}

void TfTmMain::mVersieClick() { ShowAboutBox(this); }
