#include "app/AppStart.h"
#include "platform/EventGuard.h"

#include <QApplication>
#include <QMainWindow>

#include <clocale>

int main(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    // Qt sets the C locale from the environment; every number text goes through our own Dutch routines.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Zorpa2022"));
    InstallProgramServices();
    const auto window = CreateMainWindow();
    window->show();
    return QApplication::exec();
}
