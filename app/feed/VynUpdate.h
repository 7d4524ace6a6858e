#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class QWidget;
class TDlgUpdate;

// The maker's web site and professional portal, until the program sets others.
inline constexpr const char* kMakerWebsite = "https://www.korvadin.nl";
inline constexpr const char* kProfessionalSite = "https://professional.korvadin.nl";
// The program's product code at the maker, for ProdIDStr.
inline constexpr const char* kProductCode = "QV22";

// The online update check: explains the check in its dialog and from there opens the update page of the maker's
// site with product, version and module in the address; the site decides whether a newer version exists. Also
// opens the maker's site and portal. Tested in tests/app/VynUpdate_test.cpp.
class TVynUpdate final : public QObject
{
    Q_OBJECT

public:
    // `owner` is the main window (the dialog's parent); may be null.
    explicit TVynUpdate(QWidget* owner);
    ~TVynUpdate() override;

    // A blank text stores the maker's site.
    void SetWebsite(std::string_view website);
    [[nodiscard]] const std::string& Website() const { return m_website; }
    std::int32_t ProdID = 0;
    // Sent instead of ProdID when not empty.
    std::string ProdIDStr;
    bool Enabled = true;
    // Sent when above 0.
    std::int32_t ModuleID = 0;
    void SetModuleName(std::string_view name);
    [[nodiscard]] const std::string& ModuleName() const { return m_moduleName; }
    void SetVersie(std::string_view version) { m_versie = std::string(version); }
    // NormalizeVersion of the stored text; when none is stored and a main window exists, of the program's
    // version text.
    [[nodiscard]] std::string Versie() const;

    // Called before a check with a continue flag that starts false; the check goes on only when it is set.
    std::function<void(TVynUpdate& sender, bool& doContinue)> OnBeforeCheckUpdate;
    // Called after the dialog closed.
    std::function<void(TVynUpdate& sender)> OnAfterCheckUpdate;

    // The menu's "Online updatecheck...": the dialog, modally.
    void ShowUpdateCheck();
    bool OpenWebsite();
    bool OpenProfessionalSite();
    // Opens an http or https address of at least 5 characters through the shell; true when the shell took it.
    // Any other address is refused with a message.
    bool OpenUrl(std::string_view address);

    // The update page: Website + the fixed path and query with ProdID, Versie and, above 0, ModuleID.
    [[nodiscard]] std::string UpdateCheckAddress(std::string_view versionText, std::int32_t moduleId) const;
    // Made at the first use: the start does not pay for a dialog few users open.
    [[nodiscard]] TDlgUpdate* Dialog();

private:
    QPointer<QWidget> m_owner;
    bool m_ownerGiven = false;
    std::string m_website = kMakerWebsite;
    std::string m_moduleName;
    std::string m_versie;
    QPointer<TDlgUpdate> m_dialog;
};
