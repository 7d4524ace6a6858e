/*
 * Holds the update-check settings and builds the update address from the website, the product
 * string or number, the version and the module. The dialog, made on demand by Dialog(), shows an
 * explanation and passes that address to OpenUrl. OpenUrl is also the route for the website and
 * portal openers.
 */
#include "app/feed/VynUpdate.h"

#include "app/feed/VynRSSFeed.h"
#include "app/feed/VynUpdateDlg.h"
#include "base/FileUtils.h"
#include "base/MessageBox.h"
#include "base/StrTypes.h"
#include "base/StrTypesText.h"
#include "base/wtAlg32.h"
#include "framework/VynMainLink.h"

#include <QTextDocument>

// The flag is needed because the QPointer reads null in two cases, when no owner was given and
// when a given owner was destroyed, and Dialog() must tell them apart.
TVynUpdate::TVynUpdate(QWidget* owner) : QObject(owner), m_owner(owner), m_ownerGiven(owner != nullptr) {}

// The QPointer is null if the dialog was already deleted with its parent, so this delete then does
// nothing.
TVynUpdate::~TVynUpdate() { delete m_dialog.data(); }

TDlgUpdate* TVynUpdate::Dialog()
{
    // Once the owner has gone, so has the dialog's place: none is made.
    if (m_dialog.isNull() && (!m_ownerGiven || !m_owner.isNull()))
        m_dialog = new TDlgUpdate(*this, m_owner.data());
    return m_dialog.data();
}

void TVynUpdate::SetWebsite(std::string_view website)
{
    // A text of only whitespace counts as blank; any other text is stored untrimmed.
    m_website = Trim(website).empty() ? std::string(kMakerWebsite) : std::string(website);
}

void TVynUpdate::SetModuleName(std::string_view name) { m_moduleName = Trim(name); }

std::string TVynUpdate::Versie() const
{
    if (Trim(m_versie).empty() && TheMainWindow != nullptr)
        return NormalizeVersion(Trim(ProgramVersionText()));
    return NormalizeVersion(m_versie);
}

std::string TVynUpdate::UpdateCheckAddress(std::string_view versionText, std::int32_t moduleId) const
{
    // For example, with ProdIDStr empty, ProdID 7, versionText "1.2" and moduleId 3, the address
    // ends in "&ProdID=7&Versie=1.2&ModuleID=3"; with moduleId 0 the last part is left off.
    std::string address = m_website + "/Default.asp?pagetype=service&doc=/service/SoftwareUpdate.asp&ProdID=" +
                          (ProdIDStr.empty() ? std::to_string(ProdID) : ProdIDStr) +
                          "&Versie=" + std::string(versionText);
    if (moduleId > 0)
        address += "&ModuleID=" + std::to_string(moduleId);
    return address;
}

void TVynUpdate::ShowUpdateCheck()
{
    // Dialog() gives null once a given owner has gone.
    if (!Enabled || Dialog() == nullptr)
        return;
    if (OnBeforeCheckUpdate) {
        bool doContinue = false;
        OnBeforeCheckUpdate(*this, doContinue);
        if (!doContinue)
            return;
    }
    // A fresh explanation is built on every call, and it replaces the previous document.
    m_dialog->SetExplanation(BuildUpdateExplanation());
    m_dialog->setWindowTitle(QStringLiteral("Online updatecheck"));
    m_dialog->VersionText = Versie();
    m_dialog->ModuleID = ModuleID;
    m_dialog->ModuleName = m_moduleName;
    m_dialog->exec();
    if (OnAfterCheckUpdate)
        OnAfterCheckUpdate(*this);
}

bool TVynUpdate::OpenWebsite() { return OpenUrl(m_website); }

bool TVynUpdate::OpenProfessionalSite() { return OpenUrl(kProfessionalSite); }

bool TVynUpdate::OpenUrl(std::string_view address)
{
    // An address shorter than 5 characters is refused silently, without the message below.
    if (address.size() < 5)
        return false;
    if (!IsWebLink(address)) {
        ShowMessageBox("Deze koppeling wordt niet geopend: " + std::string(address), TMsgDlgType::mtWarning, mbOK, 0);
        return false;
    }
    return ShellOpenNoUI(address) == 0;
}
