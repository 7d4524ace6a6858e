// The floor of a mapped start: a Qt Widgets main window with a menu bar and nothing else, built with the
// program's flags. bench/startup_mapped.sh starts it beside the program.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("&Bestand"));
    menu->addAction(QStringLiteral("&Afsluiten"), &app, &QApplication::quit);
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
