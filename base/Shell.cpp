/*
 * Holds the program-wide Shell and implements the headless SpawnShell, which starts programs with
 * posix_spawnp and an argument vector and reaps each child on a detached thread. CurrentShell
 * creates a SpawnShell lazily under the mutex. SetShell swaps the owned shell and hands back the
 * old one, so a reference from CurrentShell stays valid only until the next SetShell.
 */
#include "base/Shell.h"

#include "base/cp1252.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <mutex>
#include <thread>

extern char** environ;

namespace {

std::mutex s_shellMutex;
std::unique_ptr<Shell> s_shell;

int spawnDetached(const std::string& program, const std::vector<std::string>& arguments)
{
    // argv[0] is the program itself; args keeps the strings alive so the char pointers in argv
    // stay valid until posix_spawnp returns.
    std::vector<std::string> args;
    args.push_back(program);
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns an errno value instead of setting errno, and callers pass that value
    // on.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0)
        return rc;
    // Reap the child without waiting for it.
    std::thread([pid] {
        int status = 0;
        // waitpid is retried only when a signal interrupts it, so the child never stays a zombie.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return 0;
}

} // namespace

int SpawnShell::OpenDocument(std::string_view target)
{
    if (target.empty())
        return ENOENT;
    return spawnDetached("xdg-open", {Cp1252PathToSystem(target)});
}

int SpawnShell::StartProgram(std::string_view program, const std::vector<std::string>& arguments)
{
    if (program.empty())
        return ENOENT;
    std::vector<std::string> utf8Args;
    for (const std::string& a : arguments)
        utf8Args.push_back(Cp1252PathToSystem(a));
    return spawnDetached(Cp1252PathToSystem(program), utf8Args);
}

std::string SpawnShell::ChooseOpenFile(const OpenFileRequest& /*request*/) { return {}; }

Shell& CurrentShell()
{
    std::lock_guard lock(s_shellMutex);
    if (!s_shell)
        s_shell = std::make_unique<SpawnShell>();
    return *s_shell;
}

std::unique_ptr<Shell> SetShell(std::unique_ptr<Shell> shell)
{
    std::lock_guard lock(s_shellMutex);
    std::unique_ptr<Shell> previous = std::move(s_shell);
    s_shell = std::move(shell);
    return previous;
}
