#pragma once

#include <QString>

#include <functional>
#include <string>
#include <string_view>

class QObject;

// A Qt plugin of the program's own beside it, loaded only as the bytes the program was built with. The file is read
// once into a sealed memory file (nothing can change it after), the SHA-256 of that memory file must be the one the
// program carries for the module (cmake/ModuleDigest.cmake, zorpa_carry_module_digest), and the system's loader then
// loads that memory file through its descriptor: no name is opened again, so a file replaced after the check, or one
// beside it that a loader would try first (as Qt's does with "<file>.avx2"), is never loaded. A file is checked once
// per state (device, inode, size, times), on a thread of its own. Tested in tests/gui/checkedplugin/.
//
// Use: StartPluginCheck(path, CarriedModuleDigest(name)) while the program is idle, then at first use
//     std::string error;
//     QObject* plugin = LoadCheckedPlugin(path, CarriedModuleDigest(name), "org.example.Interface/1", error);
//     auto* factory = qobject_cast<Interface*>(plugin); // not null when plugin is not: the interface was checked
// Every reason is in Dutch (cp1252), about the file without naming it: "<file>: " + error reads well.

// The SHA-256 (64 lower-case hex digits) of the module file named `fileName` (as "Zorpa2022Charts.so") this program
// was built with; "" when it carries none.
[[nodiscard]] std::string CarriedModuleDigest(std::string_view fileName);

// Makes CarriedModuleDigest(fileName) return `sha256Hex` from the program's start: the source that
// zorpa_carry_module_digest generates holds one such object.
class ModuleDigestCarrier
{
public:
    ModuleDigestCarrier(std::string_view fileName, std::string_view sha256Hex);
};

// Starts the check of the module at `path` against `sha256Hex` on a thread of its own and returns at once; nothing
// when it is checked or being checked as the file is now, or has been loaded.
void StartPluginCheck(const QString& path, std::string_view sha256Hex);

// True when LoadCheckedPlugin(path, sha256Hex, ...) would not wait for a check: the module has been loaded, or the
// file as it is now has been checked.
[[nodiscard]] bool PluginCheckDone(const QString& path, std::string_view sha256Hex);

// The plugin object of the module at `path` (an absolute path), whose bytes must have the SHA-256 `sha256Hex`, whose
// metadata must name the interface `iid` and whose object must serve it. Waits for a check still running, the window
// painted and taking no input meanwhile. Once loaded, the module stays for the run and every later call for `path`
// returns its object. Null when it cannot be loaded, with the reason in `error`; a module whose object does not
// serve the interface is unloaded again, and a refused file is checked again only once it has changed. On the GUI
// thread.
[[nodiscard]] QObject* LoadCheckedPlugin(const QString& path, std::string_view sha256Hex, std::string_view iid,
                                         std::string& error);

// For tests: `checked` runs on the checking thread once a file's bytes are read and hashed, `beforeLoad` on the
// calling thread between the check and the load. Empty functions: none.
struct CheckedPluginHooks
{
    std::function<void(const QString& path)> checked;
    std::function<void(const QString& path)> beforeLoad;
};
void SetCheckedPluginHooks(CheckedPluginHooks hooks);
