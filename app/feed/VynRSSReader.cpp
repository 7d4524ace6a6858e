/*
 * Runs one feed check at a time on a worker thread. The worker starts the download program as a
 * separate process, reads its output within a byte limit and a time limit, parses it and posts a
 * single result back to the GUI thread. There TRSSReader shows any messages, stores the items and
 * calls the owner's callback. The worker polls two stop signals: its own abort flag and the
 * owner's stop flag. Either one kills the process and drops the result. TRSSReaderDlg lists the
 * matching items and opens the selected link through OpenFeedLink, which accepts only web
 * addresses.
 */
#include "app/feed/VynRSSReader.h"

#include "app/feed/VynRSSReader_Add.h"
#include "base/FileUtils.h"
#include "base/MessageBox.h"
#include "base/ScopeGuard.h"
#include "base/Shell.h"
#include "base/StrTypes.h"
#include "base/cp1252.h"
#include "base/wtAlg32.h"
#include "platform/EventGuard.h"
#include "platform/QtText.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <system_error>

// Shared across threads without a lock: run sets it at entry and its ScopeExit guard clears it on
// every return, including the early stop and the exception paths.
std::atomic<bool> FeedBusy{false};

namespace {

constexpr const char* kProgramName = "QvsRssReader";
// Enough for one line of explanation from the download program.
constexpr qint64 kMaxErrorBytes = 4096;

// Used in two places: by StartForProgram before any worker exists, and by execute when the program
// has gone missing after the start.
std::string missingProgramMessage(const std::string& path, const std::string& address)
{
    return std::string(kProgramName) + " (" + path + ") niet gevonden \r\ntbv de RSS van " + address;
}

// The error_code overload turns errors such as a denied or broken path into false instead of
// throwing, so an unreadable program counts as absent.
bool programExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(FsPath(path), ec);
}

// trimmed() also drops a "\r" before the newline. A multi-line error output therefore yields only
// its first line, and empty input yields an empty string.
std::string firstLineOf(const QByteArray& bytes)
{
    QByteArray line = bytes;
    const qsizetype end = line.indexOf('\n');
    if (end >= 0)
        line.truncate(end);
    return utf8ToCp1252(line.trimmed().toStdString());
}

} // namespace

std::string FeedProgramPath() { return NormalizeDirPath(ProgramDir()) + kProgramName; }

// --- TRSSThread ---

TRSSThread::TRSSThread(Job job, const std::atomic<bool>* stopFlag) : m_job(std::move(job)), m_stopFlag(stopFlag) {}

// The abort flag must be set before waiting: execute polls it every 50 ms and then kills the
// process, so wait does not sit out the whole download timeout.
TRSSThread::~TRSSThread()
{
    RequestStop();
    wait();
}

// The owner's flag may be null, and then only RequestStop counts.
bool TRSSThread::stopRequested() const { return m_abort.load() || (m_stopFlag != nullptr && m_stopFlag->load()); }

void TRSSThread::run()
{
    FeedBusy = true;
    ScopeExit busy([] { FeedBusy = false; });
    // A stop before the start skips the process entirely and emits nothing.
    if (stopRequested())
        return;
    TRSSFetchResult result;
    // The result starts with the last seen title, so an error ending or an exception still hands
    // that title back.
    result.title = m_job.lastTitle;
    // Exceptions from execute or from the parser become failure text instead of ending the thread.
    try {
        execute(result);
    } catch (const std::exception& e) {
        result.failure = e.what();
    } catch (...) {
        result.failure = "onbekende fout";
    }
    // A stop during the check throws away everything gathered; the GUI side then sees only the
    // thread's finished signal.
    if (!stopRequested())
        Q_EMIT Fetched(result);
}

void TRSSThread::execute(TRSSFetchResult& result)
{
    // Checked again here because the program can disappear between StartForProgram's check and
    // this point. In that case deliver stays false, so no callback runs.
    if (!programExists(m_job.program)) {
        result.missingMessage = "DownloadRSS() \r\n" + missingProgramMessage(m_job.program, m_job.address);
        return;
    }
    QProcess process;
    process.setProgram(QtFromCp1252(m_job.program));
    process.setArguments({QtFromCp1252(m_job.address)});
    process.setWorkingDirectory(QStringLiteral("/"));
    // With the null device as standard input, a program that reads input gets end-of-file at once
    // instead of blocking.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    // Waits up to 10 seconds for the start; on failure, Qt's error string is added to the message.
    if (!process.waitForStarted(10000)) {
        result.failure = Cp1252FromQt(QStringLiteral("%1 kon niet worden gestart: ").arg(QLatin1String(kProgramName)) +
                                      process.errorString());
        return;
    }
    QByteArray output;
    QByteArray errors;
    QElapsedTimer clock;
    clock.start();
    // Used on every early return that leaves the process running: kill, then allow 5 seconds for
    // it to end.
    auto kill = [&process] {
        process.kill();
        process.waitForFinished(5000);
    };
    // Only what has arrived, up to one byte over the limit: a read of the whole allowance would reserve that much
    // memory every turn.
    const auto readArrived = [&] {
        // room stays at least 1 while output is within the limit. For example, with maxBytes 10
        // and 8 bytes already read, room is 3, at most 3 more bytes are taken, and 11 bytes then
        // trip the check below.
        const qint64 room = m_job.limits.maxBytes + 1 - output.size();
        output += process.read(std::min(process.bytesAvailable(), room));
    };
    while (true) {
        if (stopRequested()) {
            kill();
            return;
        }
        // Waits at most 50 ms for data, which bounds how long a stop request or the timeout can go
        // unnoticed.
        process.waitForReadyRead(50);
        readArrived();
        const QByteArray err = process.readAllStandardError();
        // Standard error is drained every turn so it does not pile up in QProcess, but only the
        // first 4096 bytes are kept. Once errors holds 4096 bytes, left(0) appends nothing.
        errors += err.left(std::max<qsizetype>(0, kMaxErrorBytes - errors.size()));
        if (output.size() > m_job.limits.maxBytes) {
            kill();
            // Rounds down to whole MiB: a limit of 5242880 reads "5", and a 1.5 MiB limit reads
            // "1".
            result.failure = "meer dan " + std::to_string(m_job.limits.maxBytes / (1024 * 1024)) + " MiB ontvangen";
            return;
        }
        // The end is checked after reading, so data that arrived just before the exit is kept; the
        // rest is read after the loop.
        if (process.state() == QProcess::NotRunning)
            break;
        // Counted from the successful start; the default of 30000 shows as 30 seconds.
        if (clock.elapsed() > m_job.limits.timeoutMs) {
            kill();
            result.failure = "geen antwoord binnen " + std::to_string(m_job.limits.timeoutMs / 1000) + " seconden";
            return;
        }
    }
    // Picks up output still buffered when the process ended, under the same limit.
    readArrived();
    errors += process.readAllStandardError().left(std::max<qsizetype>(0, kMaxErrorBytes - errors.size()));
    if (output.size() > m_job.limits.maxBytes) {
        result.failure = "meer dan " + std::to_string(m_job.limits.maxBytes / (1024 * 1024)) + " MiB ontvangen";
        return;
    }
    // An ending with an error is no feed (no network, for instance): nothing to show, only logged.
    result.deliver = true;
    // A crash or a non-zero exit still delivers. The items stay empty, the code stays rssNothing
    // and the title stays the last seen one, so the callback runs with those values. The first
    // line of standard error goes to the log.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        result.logLine = std::string(kProgramName) + " gaf geen RSS (code " + std::to_string(process.exitCode()) +
                         "): " + firstLineOf(errors);
        return;
    }
    // Parsing and the only-new decision both run on the worker, so the GUI thread receives
    // finished items, code and title.
    TRSSParseResult parsed = ParseFeed(output, m_job.filter, m_job.programName);
    const TRSSOutcome outcome = FeedOutcomeOf(parsed.items, m_job.onlyNew, m_job.lastTitle);
    result.items = std::move(parsed.items);
    result.announcedVersion = std::move(parsed.announcedVersion);
    result.code = outcome.code;
    result.title = outcome.title;
}

// --- TRSSReader ---

TRSSReader::TRSSReader(const std::atomic<bool>* stopFlag, TResultCallback callback, QObject* owner)
    : m_stopFlag(stopFlag), m_callback(std::move(callback)), m_owner(owner)
{
    // The registration lets TRSSFetchResult travel through the queued Fetched connection between
    // threads.
    qRegisterMetaType<TRSSFetchResult>();
}

TRSSReader::~TRSSReader()
{
    if (m_worker != nullptr) {
        // Disconnecting first stops signals emitted during the shutdown from being queued to this
        // object.
        m_worker->disconnect(this);
        m_worker->RequestStop();
        m_worker->wait();
    }
}

bool TRSSReader::Start(int mode, bool onlyNew, const std::string& lastTitle)
{
    return StartFiltered(mode, onlyNew, {}, lastTitle);
}

bool TRSSReader::StartFiltered(int mode, bool onlyNew, const std::string& filter, const std::string& lastTitle)
{
    return StartForProgram(mode, onlyNew, {}, filter, lastTitle);
}

bool TRSSReader::StartForProgram(int mode, bool onlyNew, const std::string& programName, const std::string& filter,
                                 const std::string& lastTitle)
{
    // One item list per reader: a second check would overwrite the first one's result.
    if (m_worker != nullptr) {
        // Only-new checks are the quiet ones: they show neither this message nor the
        // missing-program message.
        if (!onlyNew)
            ShowMessageBox("De berichten worden nog opgehaald.", TMsgDlgType::mtInformation, mbOK, 0);
        return false;
    }
    m_mode = mode;
    m_onlyNew = onlyNew;
    m_lastTitle = lastTitle;
    m_filter = filter;
    // Stored trimmed and in lower case; Start and StartFiltered pass an empty name.
    m_programName = LowerCaseAscii(Trim(programName));
    const std::string program = FeedProgramPath();
    if (!programExists(program)) {
        if (!onlyNew)
            ShowMessageBox(missingProgramMessage(program, m_feedAddress), TMsgDlgType::mtInformation, mbOK, 0);
        return false;
    }
    // The job holds copies, so later changes to the address, filter or limits affect only the next
    // check.
    TRSSThread::Job job{program, m_feedAddress, m_filter, m_programName, m_lastTitle, m_onlyNew, m_limits};
    m_worker = std::make_unique<TRSSThread>(std::move(job), m_stopFlag);
    // Both connections are queued to this object's thread. Fetched is emitted inside run, before
    // the thread's finished signal, so fetched() has already run by the time the worker is
    // released and CheckEnded goes out.
    connect(m_worker.get(), &TRSSThread::Fetched, this,
            Guarded("TRSSReader.FeedFetched", [this](const TRSSFetchResult& result) { fetched(result); }),
            Qt::QueuedConnection);
    connect(
        m_worker.get(), &QThread::finished, this,
        [this] {
            // Resetting destroys the thread object, which must only happen once it has finished.
            // Busy turns false here, so a new Start is accepted only after this point.
            if (m_worker != nullptr && m_worker->isFinished()) {
                m_worker.reset();
                Q_EMIT CheckEnded();
            }
        },
        Qt::QueuedConnection);
    m_worker->start();
    return true;
}

void TRSSReader::fetched(const TRSSFetchResult& result)
{
    // Checked again on the GUI thread, because the owner may set its stop flag after the worker
    // emitted.
    if (m_stopFlag != nullptr && m_stopFlag->load())
        return;
    if (!result.missingMessage.empty())
        ShowMessageBox(result.missingMessage, TMsgDlgType::mtInformation, mbOK, 0);
    if (!result.logLine.empty())
        ShowErrorMessage(result.logLine, true);
    // Only a delivered result replaces the items and the last title; a failure or a missing
    // program keeps the previous check's items.
    if (result.deliver) {
        m_items = result.items;
        RecordAnnouncedVersion(result.announcedVersion);
        m_lastTitle = result.title;
        if (m_callback)
            m_callback(m_owner, result.title, result.code);
    }
    // A parse exception happens after deliver was set, so the callback can run with empty items
    // before this failure is shown.
    if (!result.failure.empty())
        ShowErrorMessage("Fout bij ophalen RSS: " + result.failure, false);
}

void ShowFeedItems(QWidget* owner, const std::string& caption, const std::vector<TRSSData>& items)
{
    // The dialog lives on the stack: ShowItems blocks in exec when there are rows, and the dialog
    // is destroyed on return.
    TRSSReaderDlg dialog(owner);
    if (!caption.empty())
        dialog.setWindowTitle(QtFromCp1252(caption));
    dialog.ShowItems(items);
}

bool OpenFeedLink(const std::string& link)
{
    if (!IsWebLink(link)) {
        ShowMessageBox("Deze koppeling wordt niet geopend: " + link, TMsgDlgType::mtWarning, mbOK, 0);
        return false;
    }
    // An address only ever goes to the desktop's URL handler: looked up as a file, "http://x.sh" would name a
    // program in the working folder.
    return CurrentShell().OpenDocument(link) == 0;
}

// --- TRSSReaderDlg ---

TRSSReaderDlg::TRSSReaderDlg(QWidget* owner)
    : QDialog(owner), m_list(new TRSSListView(this)),
      m_leesVerder(new QPushButton(QStringLiteral("Lees verder..."), this)), m_statusPanel(new QLabel(this)),
      m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("RSSReaderDlg"));
    setWindowTitle(QStringLiteral("Belastingadvies & Accountancy nieuws"));
    resize(640, 400);

    m_list->setObjectName(QStringLiteral("LV1"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("Titel"), QStringLiteral("Datum")});
    // Flat rows, single selection and no editing: the list serves only to pick a link.
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    // The title column takes the remaining width, and the date column stays at 150 px.
    m_list->header()->resizeSection(1, 150);

    m_leesVerder->setObjectName(QStringLiteral("sbLeesVerder"));
    // Stays disabled until selectionChanged sees a valid row.
    m_leesVerder->setEnabled(false);
    m_leesVerder->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("Sluiten"), this);
    close->setObjectName(QStringLiteral("SpeedButton1"));
    close->setAutoDefault(false);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    m_statusPanel->setObjectName(QStringLiteral("StatusPanel"));
    m_statusPanel->setTextFormat(Qt::PlainText);
    status->addWidget(m_statusPanel, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_leesVerder);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    layout->addWidget(status);

    m_timer->setObjectName(QStringLiteral("Timer1"));
    // A single 100 ms shot after each show, so focus moves once the dialog is on screen.
    m_timer->setInterval(100);
    m_timer->setSingleShot(true);

    connect(m_timer, &QTimer::timeout, this, Guarded("TRSSReaderDlg.Timer1Timer", [this](auto&&...) { focusFirst(); }));
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            Guarded("TRSSReaderDlg.LV1Change", [this](auto&&...) { selectionChanged(); }));
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            Guarded("TRSSReaderDlg.LV1DblClick", [this](auto&&...) { openSelected(); }));
    connect(m_list, &TRSSListView::EnterReleased, this,
            Guarded("TRSSReaderDlg.LV1KeyUp", [this](auto&&...) { openSelected(); }));
    connect(m_leesVerder, &QPushButton::clicked, this,
            Guarded("TRSSReaderDlg.sbLeesVerderClick", [this](auto&&...) { openSelected(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

TRSSReaderDlg::~TRSSReaderDlg() = default;

int TRSSReaderDlg::FillItems(const std::vector<TRSSData>& items)
{
    m_list->clear();
    m_links.clear();
    for (const TRSSData& item : items) {
        if (!item.matchesFilter)
            continue;
        // Each row stores its position in m_links, because skipped items break the link between
        // row and input index. For items A (match), B (no match) and C (match), the rows hold 0
        // and 1, and m_links holds the links of A and C.
        auto* row = new QTreeWidgetItem(m_list, {QtFromCp1252(" " + item.title), QtFromCp1252(item.date)});
        row->setData(0, Qt::UserRole, static_cast<int>(m_links.size()));
        m_links.push_back(item.link);
    }
    // Returns 0 when no item matches, and ShowItems then never opens the dialog.
    return static_cast<int>(m_links.size());
}

bool TRSSReaderDlg::ShowItems(const std::vector<TRSSData>& items)
{
    if (FillItems(items) > 0)
        exec();
    return true;
}

void TRSSReaderDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Restarted on every show, so each show gets its own focus step.
    m_timer->start();
}

void TRSSReaderDlg::focusFirst()
{
    if (m_list->isEnabled() && m_list->isVisible())
        m_list->setFocus();
    if (m_list->topLevelItemCount() > 0)
        m_list->selectionModel()->setCurrentIndex(m_list->model()->index(0, 0), QItemSelectionModel::NoUpdate);
}

void TRSSReaderDlg::selectionChanged()
{
    // Cleared first, so an empty or out-of-range selection leaves no stale link showing.
    m_statusPanel->clear();
    const auto selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    const int index = selected.front()->data(0, Qt::UserRole).toInt();
    if (index < 0 || index >= static_cast<int>(m_links.size()))
        return;
    m_statusPanel->setText(QtFromCp1252(m_links[static_cast<std::size_t>(index)]));
    m_leesVerder->setEnabled(true);
}

void TRSSReaderDlg::openSelected()
{
    const auto selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    const int index = selected.front()->data(0, Qt::UserRole).toInt();
    // Uses the same stored-index lookup as selectionChanged; a double click, a released Enter and
    // the button all come here.
    if (index >= 0 && index < static_cast<int>(m_links.size()))
        OpenFeedLink(m_links[static_cast<std::size_t>(index)]);
}
