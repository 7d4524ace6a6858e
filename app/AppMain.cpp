#include "app/AppMain.h"

#include "app/AppStart.h"
#include "app/QrtvAbout.h"
#include "app/VynEnkelInst.h"
#include "framework/VynHoofdForm.h"
#include "platform/EventGuard.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>

#include <clocale>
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

int RunProgram(int& argc, char** argv)
{
    GuardedApplication app(argc, argv);
    // Qt sets the C locale from the environment; every number text goes through our own Dutch routines.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Zorpa2022"));
    // First of all: a start that gives way to a running copy touches no settings and no document.
    TSingleInstance instance(kSingleInstanceName);
    if (!instance.Check(QCoreApplication::arguments().mid(1)))
        return 0;
    InstallProgramServices();
    ShowSplash();
    const auto window = CreateMainWindow();
    ConnectHandOver(instance, *window);
    window->show();
    return QApplication::exec();
}
