#pragma once

#include <QCoreApplication>
#include <QList>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// A benchmark of a session's first something and the later ones: each process has one first, so the benchmark
// runs itself again with "--session <later>" for every sample; the session prints "first <ms>", "later <ms>" and
// "resident <MB>" lines, and may print "first-cpu <ms>", "later-cpu <ms>" (the CPU the main thread spent) and
// "first-faults <n>", "later-faults <n>" (the page faults each took), which this gathers and summarises.
//
//   <bench> [runs] [later per run]
namespace first_and_later {

inline void PrintSpread(const char* what, std::vector<double> v, const char* unit)
{
    if (v.empty())
        return;
    std::sort(v.begin(), v.end());
    std::printf("%-22s min %7.1f  median %7.1f  max %7.1f %s (n=%zu)\n", what, v.front(), v[v.size() / 2], v.back(),
                unit, v.size());
}

inline int Run(int argc, char** argv, int (*oneSession)(int later), const char* firstName, const char* laterName)
{
    const int later = argc > 2 ? std::max(0, std::atoi(argv[2])) : 4;
    if (argc > 1 && std::string(argv[1]) == "--session")
        return oneSession(later);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<double> first;
    std::vector<double> rest;
    std::vector<double> resident;
    std::vector<double> firstCpu;
    std::vector<double> laterCpu;
    std::vector<double> firstFaults;
    std::vector<double> laterFaults;
    QCoreApplication core(argc, argv);
    for (int r = 0; r < runs; ++r) {
        QProcess session;
        session.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--session"), QString::number(later)});
        session.waitForFinished(120000);
        for (const QByteArray& line : session.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() != 2)
                continue;
            std::vector<double>* into = parts[0] == "first"          ? &first
                                        : parts[0] == "later"        ? &rest
                                        : parts[0] == "resident"     ? &resident
                                        : parts[0] == "first-cpu"    ? &firstCpu
                                        : parts[0] == "later-cpu"    ? &laterCpu
                                        : parts[0] == "first-faults" ? &firstFaults
                                        : parts[0] == "later-faults" ? &laterFaults
                                                                     : nullptr;
            if (into != nullptr)
                into->push_back(parts[1].toDouble());
        }
    }
    PrintSpread(firstName, first, "ms");
    PrintSpread(laterName, rest, "ms");
    PrintSpread("resident before first", resident, "MB");
    PrintSpread("CPU, first", firstCpu, "ms");
    PrintSpread("CPU, later", laterCpu, "ms");
    PrintSpread("page faults, first", firstFaults, "");
    PrintSpread("page faults, later", laterFaults, "");
    return 0;
}

} // namespace first_and_later
