// The floor of a mapped start: a Qt Widgets main window with a menu bar and nothing else, built with the
// program's flags. bench/startup_mapped.sh starts it beside the program; with ZORPA_PRINT_RESIDENT set it prints
// its resident memory in MB once the window is up and idle, and ends (bench/SessionMemory_bench.cpp).

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <unistd.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("&Bestand"));
    menu->addAction(QStringLiteral("&Afsluiten"), &app, &QApplication::quit);
    window.resize(800, 600);
    window.show();
    if (qEnvironmentVariableIsSet("ZORPA_PRINT_RESIDENT"))
        QTimer::singleShot(200, &app, [] {
            std::ifstream statm("/proc/self/statm");
            long pages = 0;
            long resident = 0;
            statm >> pages >> resident;
            std::printf("%.1f\n",
                        static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0));
            QApplication::quit();
        });
    return QApplication::exec();
}
