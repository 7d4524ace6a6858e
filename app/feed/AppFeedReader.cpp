/*
 * Adapts TRSSReader to the framework's IFeedReader. The constructor gives the reader the address
 * of m_stop and a lambda that forwards each (title, code) to the stored callback. The other
 * methods delegate to the reader or to the free functions of VynRSSFeed. InstallAppFeedReader
 * registers the factory that creates this class.
 */
#include "app/feed/AppFeedReader.h"

#include "app/feed/VynRSSFeed.h"
#include "app/feed/VynRSSReader.h"

AppFeedReader::AppFeedReader(std::function<void(const std::string&, int)> callback) : m_callback(std::move(callback))
{
    // The lambda captures this and the reader holds &m_stop, so both depend on m_reader being
    // destroyed before the other members.
    m_reader = std::make_unique<TRSSReader>(
        &m_stop,
        [this](QObject*, const std::string& title, TRssResultCode code) {
            // An empty callback is skipped rather than called.
            if (m_callback)
                m_callback(title, code);
        },
        nullptr);
}

// The reader stops its worker and waits for it before the callback goes.
AppFeedReader::~AppFeedReader()
{
    // The flag is raised before the reset so the worker already sees it while the reader's
    // destruction waits for it.
    m_stop = true;
    m_reader.reset();
}

bool AppFeedReader::StartForProgram(int mode, bool onlyNew, const std::string& program, const std::string& keywords,
                                    const std::string& lastTitle)
{
    return m_reader->StartForProgram(mode, onlyNew, program, keywords, lastTitle);
}

void AppFeedReader::SetFeedAddress(const std::string& address)
{
    // An empty address falls back to kDefaultFeedAddress.
    m_reader->SetFeedAddress(address.empty() ? std::string(kDefaultFeedAddress) : address);
}

const std::string& AppFeedReader::FeedAddress() const { return m_reader->FeedAddress(); }

// The leading :: calls the free function in VynRSSFeed, which reads the program-wide announced
// version; without it the member would call itself.
bool AppFeedReader::IsNewestVersion(const std::string& version) const { return ::IsNewestVersion(version); }

bool AppFeedReader::WorkerRunning() const { return m_reader->Busy() || FeedWorkerRunning(); }

void AppFeedReader::ShowItems(QWidget* owner, const std::string& caption)
{
    ShowFeedItems(owner, caption, m_reader->Items());
}

void InstallAppFeedReader()
{
    SetFeedReaderFactory([](std::function<void(const std::string&, int)> callback) -> std::unique_ptr<IFeedReader> {
        return std::make_unique<AppFeedReader>(std::move(callback));
    });
}
