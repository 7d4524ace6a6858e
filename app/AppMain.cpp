#include "app/AppMain.h"

#include "app/AppStart.h"
#include "app/QrtvAbout.h"
#include "app/VynEnkelInst.h"
#include "framework/VynHoofdForm.h"
#include "platform/EventGuard.h"
#include "platform/HelpViewer.h"
#include "platform/QtText.h"
#include "platform/QtTranslations.h"
#include "platform/Termination.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <QEvent>

#include <clocale>
#include <functional>
#include <string>
#include <vector>

void ConnectHandOver(TSingleInstance& instance, QWidget& window)
{
    instance.SetWindow(&window);
    QPointer<QWidget> target(&window);
    instance.OnHandOver = [target](const QStringList& arguments) {
        auto* main = dynamic_cast<TVynHoofdForm*>(target.data());
        if (main == nullptr)
            return;
        std::vector<std::string> texts;
        texts.reserve(static_cast<std::size_t>(arguments.size()));
        for (const QString& argument : arguments)
            texts.push_back(Cp1252PathFromQt(argument));
        TakeHandOver(*main, texts);
    };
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

// Shows the prepared splash in the turn after the main window's first paint, so that paint never waits for the
// splash's window, fonts and picture. The window keeps the keys.
class SplashAfterFirstPaint final : public QObject
{
public:
    SplashAfterFirstPaint(QWidget& window, TAboutDlg* splash) : QObject(&window), m_window(&window), m_splash(splash)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint && !m_scheduled) {
            m_scheduled = true;
            QTimer::singleShot(0, this, [this] {
                if (!m_splash.isNull()) {
                    m_splash->ShowPrepared();
                    m_window->activateWindow();
                }
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget* m_window;
    QPointer<TAboutDlg> m_splash;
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
        if (auto* main = dynamic_cast<TVynHoofdForm*>(target.data()))
            main->EndSession();
        else
            QCoreApplication::exit(0);
    });
}

std::unique_ptr<QMainWindow> OpenMainWindow(const std::function<void(QMainWindow&)>& beforeShow)
{
    const QPointer<TAboutDlg> splash = PrepareSplash();
    auto window = CreateMainWindow();
    if (beforeShow)
        beforeShow(*window);
    if (!splash.isNull())
        new SplashAfterFirstPaint(*window, splash);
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
    InstallProgramServices();
    const auto window = OpenMainWindow([&instance](QMainWindow& main) {
        ConnectHandOver(instance, main);
        // Not the last window closed: an open help or tool window must not keep a program without its main window.
        EndProgramWithWindow(main);
        EndSessionOnTermination(main);
    });
    const int code = QApplication::exec();
    RemoveTerminationHandler();
    // The help window goes while the application still exists.
    SetHelpViewer(nullptr);
    return code;
}
