#pragma once

#include "app/dialogs/QmtFile.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TVynAlmanak;

// One almanac link: what its link file holds, where it was read from, and whether the almanac's PDF data are
// present.
class TQMTInfo
{
public:
    explicit TQMTInfo(TVynAlmanak& owner) : m_owner(owner) {}

    // Reads the link file. False (and no topics) when it cannot be read, lacks the signature "QMT2" or is
    // malformed; a malformed file is written to the error log.
    bool ReadLinkFile();
    // Whether the almanac's library file is in its registry folder. The library is never loaded: nothing in the
    // program calls its exports, and loading a file from a folder the user can write would run its code.
    bool LoadAlmanakLibrary();

    // The file the link was read from; when none is stored: the program folder, the almanac code and ".qmt".
    [[nodiscard]] std::string LinkFile() const;
    void SetLinkFile(std::string file) { m_linkFile = std::move(file); }
    // The almanac's installation folder from the registry, or "" when there is none.
    [[nodiscard]] std::string AlmanakFolder() const;

    [[nodiscard]] const QmtLinkData& Data() const { return m_data; }
    [[nodiscard]] const std::vector<TQmtRecord>& Topics() const { return m_data.Topics; }
    [[nodiscard]] bool LibraryFound() const { return m_libraryFound; }
    bool PdfFlag = false;

private:
    TVynAlmanak& m_owner;
    std::string m_linkFile;
    QmtLinkData m_data;
    bool m_libraryFound = false;
};

// The almanac link: at creation it reads the link files next to the program, replaces each by a newer copy in
// its almanac's folder, and asks whether an almanac's PDF data are present. The program offers no almanac
// command, so the topics are read and kept but shown nowhere.
class TVynAlmanak final : public QObject
{
    Q_OBJECT

public:
    // `programFile` is the program file's name (its folder is not used; the links are searched in
    // ProgramFolder()).
    TVynAlmanak(QObject* owner, const std::string& programFile);
    ~TVynAlmanak() override;

    [[nodiscard]] int LinkCount() const { return static_cast<int>(m_links.size()); }
    [[nodiscard]] TQMTInfo& LinkInfo(int i) { return *m_links.at(static_cast<std::size_t>(i)).second; }
    // The key a link was added under: its file name without extension, trimmed, in lower case.
    [[nodiscard]] const std::string& LinkKey(int i) const { return m_links.at(static_cast<std::size_t>(i)).first; }
    [[nodiscard]] const std::string& OwnProgramCode() const { return m_ownProgramCode; }

    void ScanLinkFiles();
    void CheckNewerLinkFiles();
    bool PdfAvailable();

    // Stored for a topic dialog the program does not offer.
    std::uint16_t MaxLength = 0;
    bool OfferColor = true;
    bool CanShowAll = true;
    bool OfferWZK = true;
    bool ShowName = true;
    bool OfferDorvik = true;
    [[nodiscard]] const std::string& ServerPath() const { return m_serverPath; }
    void SetServerPath(const std::string& path);
    [[nodiscard]] const std::string& XMLInhoudName() const { return m_xmlInhoudName; }
    void SetXMLInhoudName(const std::string& name);
    std::function<void(TVynAlmanak&)> onHideDialog;

    // The registry key of the almanacs' folders.
    static constexpr const char* kNfoPathKey = "\\Software\\Korvadin\\NfoPath";

private:
    std::vector<std::pair<std::string, std::unique_ptr<TQMTInfo>>> m_links;
    std::string m_ownProgramCode;
    std::string m_serverPath;
    std::string m_xmlInhoudName;
};

// The program code of a program file: its name up to the first ".", cut before its first digit, in lower case.
[[nodiscard]] std::string ProgramCodeOf(const std::string& programFile);
