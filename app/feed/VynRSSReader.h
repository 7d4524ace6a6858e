#pragma once

#include "app/feed/VynRSSFeed.h"

#include <QDialog>
#include <QMetaType>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;
class QTreeWidgetItem;
class TRSSListView;

// The news feed reader: a check downloads the maker's feed with the download program "QvsRssReader" next to the
// program (a separate process, see README.md), parses it on a worker thread and hands the result to the GUI
// thread, where the owner's callback runs. Tested in tests/app/VynRSSReader_test.cpp.

// Set by the worker while a check runs.
extern std::atomic<bool> FeedBusy;
[[nodiscard]] inline bool FeedWorkerRunning() { return FeedBusy.load(); }

// The maker's feed; the main window may set another address.
inline constexpr const char* kDefaultFeedAddress = "https://www.korvadin.nl/rss/productservice.xml";
// The download program's path: the program's folder + "QvsRssReader".
[[nodiscard]] std::string FeedProgramPath();

struct TRSSDownloadLimits
{
    std::int64_t maxBytes = kMaxFeedBytes;
    int timeoutMs = 30000;
};

// What a worker hands to the GUI thread.
struct TRSSFetchResult
{
    std::vector<TRSSData> items;
    std::string title;
    TRssResultCode code = rssNothing;
    std::string announcedVersion;
    bool deliver = false; // call the owner's callback
    std::string missingMessage; // the program vanished after the start: information box
    std::string failure; // a download failure: "Fout bij ophalen RSS: " + failure, shown
    std::string logLine; // logged only (no feed: the program ended with an error)
};
Q_DECLARE_METATYPE(TRSSFetchResult)

// One check: runs the download program (argument list, never a shell) in "/", reads at most `maxBytes` of its
// output, kills it after `timeoutMs` or when stopped, parses and emits Fetched once (not when stopped).
class TRSSThread final : public QThread
{
    Q_OBJECT

public:
    struct Job
    {
        std::string program;
        std::string address;
        std::string filter;
        std::string programName;
        std::string lastTitle;
        bool onlyNew = false;
        TRSSDownloadLimits limits;
    };
    TRSSThread(Job job, const std::atomic<bool>* stopFlag);
    ~TRSSThread() override;

    // Ends the check as soon as possible, without a result.
    void RequestStop() { m_abort = true; }

Q_SIGNALS:
    void Fetched(const TRSSFetchResult& result);

protected:
    void run() override;

private:
    [[nodiscard]] bool stopRequested() const;
    void execute(TRSSFetchResult& result);

    Job m_job;
    const std::atomic<bool>* m_stopFlag;
    std::atomic<bool> m_abort{false};
};

class TRSSReader final : public QObject
{
    Q_OBJECT

public:
    // Called on the GUI thread with the owner, the title of the first matching item (or the last seen title)
    // and the result code.
    using TResultCallback = std::function<void(QObject* owner, const std::string& title, TRssResultCode code)>;

    // `stopFlag` is the owner's: while it is set no result reaches the callback.
    TRSSReader(const std::atomic<bool>* stopFlag, TResultCallback callback, QObject* owner);
    // Stops a running check and waits for its worker; no callback follows.
    ~TRSSReader() override;

    bool Start(int mode, bool onlyNew, const std::string& lastTitle);
    bool StartFiltered(int mode, bool onlyNew, const std::string& filter, const std::string& lastTitle);
    // Starts a check; false when the download program is missing (said unless only-new) or a check still runs
    // (said unless only-new).
    bool StartForProgram(int mode, bool onlyNew, const std::string& programName, const std::string& filter,
                         const std::string& lastTitle);

    // The items of the last check (GUI thread).
    [[nodiscard]] const std::vector<TRSSData>& Items() const { return m_items; }
    [[nodiscard]] bool Busy() const { return m_worker != nullptr; }
    [[nodiscard]] int Mode() const { return m_mode; }
    [[nodiscard]] const std::string& LastTitle() const { return m_lastTitle; }

    void SetFeedAddress(std::string address) { m_feedAddress = std::move(address); }
    [[nodiscard]] const std::string& FeedAddress() const { return m_feedAddress; }
    void SetDownloadLimits(TRSSDownloadLimits limits) { m_limits = limits; }
    [[nodiscard]] TRSSDownloadLimits DownloadLimits() const { return m_limits; }

Q_SIGNALS:
    // After a check ended and its result (if any) was handed on.
    void CheckEnded();

private:
    void fetched(const TRSSFetchResult& result);

    const std::atomic<bool>* m_stopFlag;
    TResultCallback m_callback;
    QObject* m_owner;
    std::unique_ptr<TRSSThread> m_worker;
    std::vector<TRSSData> m_items;
    std::string m_feedAddress = kDefaultFeedAddress;
    std::string m_lastTitle;
    std::string m_filter;
    std::string m_programName;
    int m_mode = 0;
    bool m_onlyNew = false;
    TRSSDownloadLimits m_limits;
};

// The main window's display step: the news dialog over `owner` with the matching items, modal when there is at
// least one, then destroyed; `caption` replaces the dialog's own unless empty.
void ShowFeedItems(QWidget* owner, const std::string& caption, const std::vector<TRSSData>& items);

// Opens a news link with the desktop's URL handler when it is an http or https address (never as a program);
// otherwise says it is not opened.
bool OpenFeedLink(const std::string& link);

// The news dialog: the matching items, a status bar with the selected link, "Lees verder..." and "Sluiten".
class TRSSReaderDlg final : public QDialog
{
    Q_OBJECT

public:
    explicit TRSSReaderDlg(QWidget* owner = nullptr);
    ~TRSSReaderDlg() override;

    // Lists the matching items (" " + title, date) and runs the dialog modally when there is one. Always true.
    bool ShowItems(const std::vector<TRSSData>& items);
    // Fills the list without showing the dialog; the number of rows.
    int FillItems(const std::vector<TRSSData>& items);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void selectionChanged();
    void openSelected();
    void focusFirst();

    TRSSListView* m_list;
    QPushButton* m_leesVerder;
    QLabel* m_statusPanel;
    QTimer* m_timer;
    std::vector<std::string> m_links;
};
