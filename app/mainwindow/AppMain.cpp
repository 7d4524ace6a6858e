#include "app/mainwindow/AppMain.h"

#include "app/dialogs/QrtvAbout.h"
#include "app/mainwindow/AppStart.h"
#include "app/mainwindow/VynEnkelInst.h"
#include "app/printing/OpenCaseReports.h"
#include "base/MessageBox.h"
#include "base/ScopeGuard.h"
#include "base/wtAlg32Settings.h"
#include "framework/VynHoofdForm.h"
#include "platform/EventGuard.h"
#include "platform/HelpViewer.h"
#include "platform/QtText.h"
#include "platform/QtTranslations.h"
#include "platform/Termination.h"
#include "programcase/ProgramCaseDocument.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <QEvent>

#include <clocale>
#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Set when the system ends the session: the program then ends without asking or telling anything.
bool s_sessionEnding = false;

// Cases handed over and not opened when the system ended the session: "Niet_geopend1", ... in the program's
// section, until the next start names them.
constexpr std::string_view kNotOpenedKey = "Niet_geopend";

void ShowNotOpened(const std::vector<std::string>& documents)
{
    std::string names;
    for (const std::string& document : documents)
        names += "\r\n" + document;
    ShowMessageBox("Het programma is afgesloten voordat deze bestanden konden worden geopend:" + names,
                   TMsgDlgType::mtWarning, mbOK, 0);
}

void KeepNotOpened(TVynHoofdForm& main, const std::vector<std::string>& documents)
{
    try {
        TKorvadinINI& ini = main.IniBestand();
        const TKorvadinINI::WriteBatch batch(ini);
        int number = 0;
        while (ini.ValueExists(ini.Toepassing, std::string(kNotOpenedKey) + std::to_string(number + 1)))
            ++number;
        for (const std::string& document : documents)
            ini.WriteString(ini.Toepassing, std::string(kNotOpenedKey) + std::to_string(++number), document);
    } catch (const std::exception&) {
        // Without settings there is nowhere to keep them.
    }
}

// The cases the system's end of the last session left not opened: named once, then forgotten.
void NameCasesNotOpened(TVynHoofdForm& main)
{
    std::vector<std::string> documents;
    try {
        TKorvadinINI& ini = main.IniBestand();
        const TKorvadinINI::WriteBatch batch(ini);
        for (int number = 1;; ++number) {
            const std::string key = std::string(kNotOpenedKey) + std::to_string(number);
            if (!ini.ValueExists(ini.Toepassing, key))
                break;
            documents.push_back(ini.ReadString(ini.Toepassing, key, ""));
            ini.DeleteKey(ini.Toepassing, key);
        }
    } catch (const std::exception&) {
        return;
    }
    if (!documents.empty())
        ShowNotOpened(documents);
}

// The hand-overs the main window has not taken yet, in the order they came. One is taken when the window is shown
// and no modal window is open (a start-up question, a dialog of the user's, the save question of the hand-over
// before it); until then a retry looks again now and then.
class HandOverQueue final : public QObject
{
public:
    static constexpr int kRetryMs = 250;

    explicit HandOverQueue(QWidget& window) : QObject(&window), m_window(&window)
    {
        m_retry.setSingleShot(true);
        connect(&m_retry, &QTimer::timeout, this, [this] { RunGuarded("HandOverQueue.run", [this] { run(); }); });
        window.installEventFilter(this);
    }

    // A window that is closing or asking its close's question takes none, and the queue keeps a bounded number: a start refused here opens its document
    // in a window of its own.
    [[nodiscard]] bool Taking() const
    {
        const auto* main = dynamic_cast<const TVynHoofdForm*>(m_window.data());
        return main != nullptr && !main->AboutToClose() &&
               m_waiting.size() < static_cast<std::size_t>(TSingleInstance::kMaxHeld);
    }

    void Add(const QStringList& arguments)
    {
        std::vector<std::string> texts;
        texts.reserve(static_cast<std::size_t>(arguments.size()));
        for (const QString& argument : arguments)
            texts.push_back(Cp1252PathFromQt(argument));
        m_waiting.push_back(std::move(texts));
        // An open question keeps the user's attention: it comes to the front, and the case waits for it.
        if (QWidget* modal = QApplication::activeModalWidget())
            RestoreAndRaise(*modal);
        m_retry.start(0);
    }

private:
    void run()
    {
        // The one being taken asks a question: the others follow when it is done.
        if (m_taking)
            return;
        auto* main = dynamic_cast<TVynHoofdForm*>(m_window.data());
        if (main == nullptr)
            return;
        m_taking = true;
        const ScopeExit done([this] { m_taking = false; });
        while (!m_waiting.empty()) {
            if (!main->isVisible() || QApplication::activeModalWidget() != nullptr) {
                m_retry.start(kRetryMs);
                return;
            }
            std::vector<std::string> arguments = std::move(m_waiting.front());
            m_waiting.pop_front();
            if (!TakeHandOver(*main, arguments)) {
                m_waiting.push_front(std::move(arguments));
                m_retry.start(kRetryMs);
                return;
            }
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched == m_window) {
            const auto* main = dynamic_cast<const TVynHoofdForm*>(m_window.data());
            if (main != nullptr && main->MainClosing)
                RunGuarded("HandOverQueue.closed", [this] { reportNotOpened(); });
        }
        return false;
    }

    // Cases handed over while the close's own question was open are not opened: the user is told which. When the
    // system ends the session, which waits for no box, they are kept in the settings and the next start names them.
    void reportNotOpened()
    {
        std::vector<std::string> documents;
        for (const std::vector<std::string>& arguments : std::exchange(m_waiting, {}))
            if (std::string document = HandOverDocument(arguments); !document.empty())
                documents.push_back(std::move(document));
        if (documents.empty())
            return;
        if (s_sessionEnding) {
            if (auto* main = dynamic_cast<TVynHoofdForm*>(m_window.data()))
                KeepNotOpened(*main, documents);
            return;
        }
        ShowNotOpened(documents);
    }

    QPointer<QWidget> m_window;
    std::deque<std::vector<std::string>> m_waiting;
    QTimer m_retry;
    bool m_taking = false;
};

} // namespace

void ConnectHandOver(TSingleInstance& instance, QWidget& window)
{
    instance.SetWindow(&window);
    QPointer<HandOverQueue> queue(new HandOverQueue(window));
    instance.OnHandOver = [queue](const QStringList& arguments) {
        if (queue != nullptr)
            queue->Add(arguments);
    };
    instance.TakingHandOvers = [queue] { return queue != nullptr && queue->Taking(); };
    if (auto* main = dynamic_cast<TVynHoofdForm*>(&window); main != nullptr && TVynHoofdForm::OwnsCrashRecord)
        NameCasesNotOpened(*main);
    // What came while the program was starting (in a start-up question's loop, say) is taken as well.
    instance.DeliverHeld();
}

namespace {

// Watches the main window: once it has closed for good, the program ends.
class EndWithWindow final : public QObject
{
public:
    EndWithWindow(QWidget& window, std::function<void()> end) : QObject(&window), m_end(std::move(end))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !m_ended) {
            const auto* main = dynamic_cast<const TVynHoofdForm*>(watched);
            if (main != nullptr && main->MainClosing) {
                m_ended = true;
                m_end();
            }
        }
        return false;
    }

private:
    std::function<void()> m_end;
    bool m_ended = false;
};

// Makes and shows the splash in the turn after the main window's first paint, so that neither the window's map nor
// its paint waits for the splash's widgets, window, fonts and picture. The window keeps the keys.
class SplashAfterFirstPaint final : public QObject
{
public:
    explicit SplashAfterFirstPaint(QWidget& window) : QObject(&window), m_window(&window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint && !m_scheduled) {
            m_scheduled = true;
            QTimer::singleShot(0, this, [this] {
                MakeSplash()->ShowPrepared();
                m_window->activateWindow();
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget* m_window;
    bool m_scheduled = false;
};

} // namespace

void EndProgramWithWindow(QWidget& window, std::function<void()> end)
{
    if (!end)
        end = [] { QCoreApplication::exit(0); };
    new EndWithWindow(window, std::move(end));
}

void EndSessionOnTermination(QWidget& window)
{
    QPointer<QWidget> target(&window);
    InstallTerminationHandler([target] {
        s_sessionEnding = true;
        if (auto* main = dynamic_cast<TVynHoofdForm*>(target.data()))
            main->EndSession();
        else
            QCoreApplication::exit(0);
    });
}

std::unique_ptr<QMainWindow> OpenMainWindow(TProgramPrinting& printing, ProgramCaseDocument& document,
                                            const std::function<void(QMainWindow&)>& beforeShow)
{
    // Asked before the window is built, made after its first paint: the window maps without building the box first.
    const bool splash = SplashScreenEnabled() != 0;
    auto window = CreateMainWindow(printing, document);
    if (beforeShow)
        beforeShow(*window);
    if (splash)
        new SplashAfterFirstPaint(*window);
    window->show();
    return window;
}

int RunProgram(int& argc, char** argv)
{
    GuardedApplication app(argc, argv);
    // Qt sets the C locale from the environment; every number text goes through our own Dutch routines.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Zorpa2022"));
    InstallDutchQtTranslations();
    // First of all: a start that gives way to a running copy touches no settings and no document.
    TSingleInstance instance(kSingleInstanceName);
    if (!instance.Check(QCoreApplication::arguments().mid(1)))
        return 0;
    // A copy running beside the one that holds the lock leaves that copy's record of an unclean end alone.
    TVynHoofdForm::OwnsCrashRecord = !instance.RunsBesideFirst();
    // From here the start writes records an end by the default action would leave wrong. An end by the system
    // while the window is being built (a box of the start is up) closes that box and every later one, and the
    // session is ended as soon as the window exists.
    InstallTerminationHandler([] {
        s_sessionEnding = true;
        QCoreApplication::exit(0);
    });
    const ScopeExit removeHandler([] { RemoveTerminationHandler(); });
    // The open case, the one owner of the program's record and context, handed to the main window (which hands it
    // on to its pages, dialogs and edits) and to the printing, which all go before it.
    ProgramCaseDocument document;
    // The program's printing, handed to its services and its main window, which goes before it.
    TProgramPrinting printing(OpenCaseReports(document));
    InstallProgramServices(printing);
    const auto window = OpenMainWindow(printing, document, [&instance](QMainWindow& main) {
        // Not the last window closed: an open help or tool window must not keep a program without its main window.
        EndProgramWithWindow(main);
        // After the watch above: the filter installed last runs first, so the hand-overs not taken are reported
        // while the program can still show a box.
        ConnectHandOver(instance, main);
        EndSessionOnTermination(main);
    });
    int code = 0;
    if (!s_sessionEnding)
        code = QApplication::exec();
    else if (auto* main = dynamic_cast<TVynHoofdForm*>(window.get()))
        main->EndSession();
    // The help window goes while the application still exists.
    SetHelpViewer(nullptr);
    return code;
}
