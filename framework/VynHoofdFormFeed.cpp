// The news-feed checks the main window starts and shows, the support e-mail to the help desk, and the error log
// read newest first.
#include "framework/VynHoofdForm.h"

#include "base/FileUtils.h"
#include "base/MessageBox.h"
#include "base/Shell.h"
#include "base/StrTypesText.h"
#include "base/SystemInfo.h"
#include "base/cp1252.h"
#include "base/wtAlg32.h"
#include "base/wtAlg32Settings.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

namespace {

// Runs its job once, in the turn after the window's first paint.
class AfterFirstPaint final : public QObject
{
public:
    // The filter gets the window as its QObject parent, so the window deletes it if the job never
    // runs. It watches every event the window receives from this point on.
    AfterFirstPaint(QWidget& window, std::function<void()> job) : QObject(&window), m_job(std::move(job))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // m_scheduled stops later paints from queuing the job again while the first one is still
        // waiting.
        if (event->type() == QEvent::Paint && !m_scheduled && watched == parent()) {
            m_scheduled = true;
            // A zero-delay single shot runs after the current event has been handled, so the first
            // paint finishes before the job starts; deleteLater then removes the helper and its
            // filter.
            QTimer::singleShot(0, this, [this] {
                m_job();
                deleteLater();
            });
        }
        // Returning false lets every event, the paint included, reach the window unchanged.
        return false;
    }

private:
    std::function<void()> m_job;
    bool m_scheduled = false;
};

constexpr char kDefaultHelpDeskAddress[] = "servicedesk@korvadin.nl";

// name@host.domain of letters, digits and ". _ + -" (host: letters, digits, "." and "-"), nothing else.
bool isBareMailAddress(std::string_view address)
{
    // find returns the first '@', so a second '@' ends up in the host and fails the host character
    // check; "@host.nl", "name" and anything over 254 characters are rejected here.
    const std::size_t at = address.find('@');
    if (at == 0 || at == std::string_view::npos || address.size() > 254)
        return false;
    const std::string_view local = address.substr(0, at);
    const std::string_view host = address.substr(at + 1);
    const auto alnum = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    const bool localOk = std::all_of(local.begin(), local.end(),
                                     [&](char c) { return alnum(c) || c == '.' || c == '_' || c == '+' || c == '-'; });
    const bool hostOk = std::all_of(host.begin(), host.end(), [&](char c) { return alnum(c) || c == '.' || c == '-'; });
    return localOk && hostOk && host.find('.') != std::string_view::npos && host.front() != '.' && host.back() != '.' &&
           host.front() != '-';
}

std::string trimmedText(const std::string& text)
{
    // A text of only spaces, tabs, CR and LF gives an empty string, which ErrorLogNewestFirst
    // treats as a break between entries.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    // For "  ab \n", first is 2 and the last non-blank is 3, so substr(2, 2) gives "ab".
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The line as UTF-8 with everything but letters and digits percent-encoded.
std::string encodedLine(const std::string& cp1252)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The conversion to UTF-8 comes first, so a non-ASCII character becomes several encoded bytes:
    // "é" gives "%C3%A9", and a space gives "%20".
    for (char c : cp1252ToUtf8(cp1252)) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) {
            out += c;
        } else {
            out += '%';
            // The high and low nibble each pick an uppercase hex digit, so '-' (0x2D) becomes
            // "%2D".
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

} // namespace

// --- feed ---

std::string TVynHoofdForm::GetProductKeywords() const
{
    // Without settings the name part is empty and the result starts with ";"; otherwise each
    // listed word is passed to RemoveText before the program name and the two fixed terms are
    // appended, all separated by semicolons.
    std::string name = m_ini != nullptr ? m_ini->VolledigeNaam : std::string();
    for (const char* word : {"Korvadin", "Paldrim desktop", "Classic", "Database"})
        name = RemoveText(word, name);
    return name + ";" + ProgramName + ";Tqx;Communicatie Module";
}

void TVynHoofdForm::ShowRSSProductService(bool mode, bool onlyNew)
{
    StartupTrace("TVynHoofdForm.ShowRSSProductService");
    m_feedReader->SetFeedAddress(m_ini != nullptr ? m_ini->ReadString(Section(), "RSSFeed", "") : std::string());
    if (!onlyNew) {
        m_feedReader->StartForProgram(mode ? 1 : 0, false, {}, {}, {});
        return;
    }
    // An only-new check in mode true is skipped entirely when m_rssMode is 0.
    if (mode && m_rssMode == 0)
        return;
    const std::string lastTitle = m_ini != nullptr ? m_ini->ReadString(Section(), "RSS Titel", "") : std::string();
    // Keywords go to the reader only when m_rssMode is 2. The title stored by FeedResult under
    // "RSS Titel" is passed as the last title.
    m_feedReader->StartForProgram(mode ? 1 : 0, true, {}, m_rssMode == 2 ? GetProductKeywords() : std::string(),
                                  lastTitle);
}

// Unlike ShowRSSProductService, this version passes the program and the keywords on both paths,
// including the full listing when onlyNew is false.
void TVynHoofdForm::ShowRSSProductServicePlus(bool mode, bool onlyNew, const std::string& program)
{
    StartupTrace("TVynHoofdForm.ShowRSSProductServicePlus");
    m_feedReader->SetFeedAddress(m_ini != nullptr ? m_ini->ReadString(Section(), "RSSFeed", "") : std::string());
    const std::string keywords = m_rssMode == 2 ? GetProductKeywords() : std::string();
    if (!onlyNew) {
        m_feedReader->StartForProgram(mode ? 1 : 0, false, program, keywords, {});
        return;
    }
    if (mode && m_rssMode == 0)
        return;
    const std::string lastTitle = m_ini != nullptr ? m_ini->ReadString(Section(), "RSS Titel", "") : std::string();
    m_feedReader->StartForProgram(mode ? 1 : 0, true, program, keywords, lastTitle);
}

// The helper's QObject parent is the window, so the bare new is owned and not leaked.
void TVynHoofdForm::afterFirstPaint(std::function<void()> job) { new AfterFirstPaint(*this, std::move(job)); }

void TVynHoofdForm::startFeedWhenIdle(const std::string& program)
{
    // The download program competes with the start for the processor: it waits until the window is up.
    afterFirstPaint([this, program] { feedWhenPagesBuilt(program, 250); });
}

// Starting with 250 turns at 20 ms each, the pages get at least about five seconds (250 × 20 ms)
// to be built before the check runs anyway.
void TVynHoofdForm::feedWhenPagesBuilt(const std::string& program, int turnsLeft)
{
    // This is tested on every retry, so closing the window or stopping the feed during the wait
    // ends the chain of timers.
    if (MainClosing || m_feedStop)
        return;
    // A page that cannot be built must not hold the check back for good.
    if (!AllPageFormsCreated() && turnsLeft > 0) {
        QTimer::singleShot(20, this, [this, program, turnsLeft] { feedWhenPagesBuilt(program, turnsLeft - 1); });
        return;
    }
    // The call passes mode true and onlyNew true, so nothing starts when m_rssMode is 0.
    ShowRSSProductServicePlus(true, true, program);
}

void TVynHoofdForm::FeedResult(const std::string& title, int code)
{
    // This test avoids queuing work once the feed is stopped. It is repeated inside the lambda
    // because the stop can be set between queuing and running.
    if (m_feedStop)
        return;
    // The reader's worker calls this: the settings and the timer belong to the GUI thread.
    QMetaObject::invokeMethod(
        this,
        [this, title, code] {
            if (m_feedStop)
                return;
            // Only codes 2 and 3 with a non-empty title store it as "RSS Titel", the value the
            // only-new checks read back as the last title.
            if ((code == 2 || code == 3) && !title.empty() && m_ini != nullptr)
                m_ini->WriteString(Section(), "RSS Titel", title);
            // The code is kept for OnRSSTimer, which the started timer calls.
            m_feedTag = code;
            m_feedTimer->start();
        },
        Qt::QueuedConnection);
}

void TVynHoofdForm::OnRSSTimer()
{
    // The timer keeps ticking while the application is closing, a modal dialog is open or the
    // worker is busy, so the items appear at a later tick once these clear.
    if (MainClosing || QApplication::activeModalWidget() != nullptr || m_feedReader->WorkerRunning())
        return;
    // The timer is stopped before the tag is tested, so a tag of 0 or a stopped feed ends the
    // ticks without showing anything.
    m_feedTimer->stop();
    if (m_feedStop || m_feedTag == 0)
        return;
    // Tags 2 and 3 pass "RSS Productservice" to ShowItems and tag 1 passes an empty string; any
    // other tag shows nothing.
    if (m_feedTag >= 1 && m_feedTag <= 3)
        m_feedReader->ShowItems(this, m_feedTag >= 2 ? std::string("RSS Productservice") : std::string());
}

// --- help-desk mail ---

void TVynHoofdForm::ErrorLogNewestFirst(std::vector<std::string>& lines) const
{
    const std::string fileName = GetLogFileName();
    std::string bytes;
    // A missing or unreadable log leaves lines untouched, without even the header.
    if (!FileExists(fileName) || !ReadWholeFile(fileName, bytes))
        return;
    lines.push_back("FOUTMELDINGEN");
    const std::vector<std::string> log = SplitLines(bytes);
    std::vector<std::string> entry;
    auto flush = [&] {
        if (entry.empty())
            return;
        lines.insert(lines.end(), entry.rbegin(), entry.rend());
        lines.emplace_back();
        entry.clear();
    };
    // Reading the log backward, each entry collects its lines reversed, and flush reverses them
    // again. Entries therefore come newest first but keep their own line order. For "A1, A2,
    // blank, B1" the output is B1, blank, A1, A2, blank. Repeated blank lines give no extra
    // separator, because flush ignores an empty entry.
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        if (trimmedText(*it).empty())
            flush();
        else
            entry.push_back(*it);
    }
    // This last flush emits the oldest entry, which has no blank line above it to trigger one.
    flush();
}

void TVynHoofdForm::ShowErrorLog()
{
    std::vector<std::string> lines;
    ErrorLogNewestFirst(lines);
    ShowResultsList(GetLogFileName(), lines);
}

std::string TVynHoofdForm::HelpDeskMailText(const std::vector<std::string>& body) const
{
    std::string address = m_ini != nullptr ? m_ini->ReadString(Section(), "Helpdesk_email", kDefaultHelpDeskAddress)
                                           : std::string(kDefaultHelpDeskAddress);
    // The setting may come from a shared settings file: anything but a bare address (which could add recipients,
    // a subject or a body to the link) gives the program's own.
    if (!isBareMailAddress(address))
        address = kDefaultHelpDeskAddress;
    const std::string version = m_ini != nullptr ? m_ini->pc_Versienummer : std::string();
    const std::string section = m_ini != nullptr ? m_ini->Toepassing : std::string();
    // The subject is the application and version, encoded. The body opens with four encoded line
    // breaks, leaving room above the details for the user's own text.
    std::string text = "mailto:" + address + "?subject=" + encodedLine(section + " " + version) +
                       "&body=" + "%0D%0A%0D%0A%0D%0A%0D%0A";
    for (const std::string& line : body)
        text += encodedLine(line) + "%0D%0A";
    if (text.size() > 2000) {
        // Cut at the last whole line end that fits.
        std::size_t cut = text.rfind("%0D%0A", 2000 - 6);
        // rfind from 1994 finds a line break starting at most there, so the kept text ends with it
        // and is at most 2000 characters; if none is found, the whole text becomes empty.
        text.resize(cut == std::string::npos ? 0 : cut + 6);
    }
    return text;
}

bool TVynHoofdForm::MailHelpDesk(const std::vector<std::string>& extraLines)
{
    try {
        const std::string version = VersionText();
        // When the reader reports that this is not the newest version, only a Yes answer continues
        // to the mail.
        if (!m_feedReader->IsNewestVersion(version) &&
            ShowMessageBox("Uw huidige versie (" + version +
                               ") is NIET de nieuwste versie.\r\n"
                               "Mogelijk is uw probleem met de nieuwste versie verholpen.\r\n"
                               "Download en installeer daarom eerst de nieuwste versie !\r\n\r\n"
                               "Wilt u nu toch een e-mail aan onze Service Desk sturen?",
                           TMsgDlgType::mtConfirmation, mbYes | mbNo, 0) != mrYes)
            return false;
        // The body ends up in this order: these fixed lines, then the optional network and storage
        // lines, the communication module lines, any extra lines after a blank line, and last the
        // error log newest first.
        std::vector<std::string> body = {
            "===========================================",
            "Om onze technische support desk zo goed mogelijk van dienst te kunnen zijn, verzoeken wij u "
            "onderstaande informatie mee te sturen:",
            "Applicatie: " + IniBestand().VolledigeNaam + " versie " + version,
            "Windows versie: " + WindowsVersionText(),
            "Programma_naam: " + ProgramFileName(),
            "Lokale instellingen: " + GetLokaalIniName()};
        if (m_networkIni != nullptr)
            body.push_back("Netwerkinstellingen: " + m_networkIni->FileName());
        if (!DocumentFolder.empty())
            body.push_back("Opslaggebied: " + DocumentFolder);
        CommunicationModuleLines(body);
        // A refusal here ends without a mail, even though the lines gathered so far have already
        // been built.
        if (!MayMailHelpDesk())
            return false;
        if (!extraLines.empty()) {
            body.emplace_back();
            body.insert(body.end(), extraLines.begin(), extraLines.end());
        }
        ErrorLogNewestFirst(body);
        // OpenDocument's result is taken as failure whenever it is nonzero, and that failure is
        // reported as no mail program being found.
        if (CurrentShell().OpenDocument(HelpDeskMailText(body)) != 0) {
            ShowMessageBox("De e-mail aan de support desk kan hier niet worden gemaakt: er is geen e-mailprogramma "
                           "gevonden.\r\nStuur uw vraag vanuit uw eigen e-mailprogramma aan de support desk.",
                           TMsgDlgType::mtInformation, mbOK, 0);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        ShowErrorMessage(std::string("Fout bij het maken van de e-mail aan de helpdesk: %0D%0A") + e.what(), false);
        return false;
    }
}
