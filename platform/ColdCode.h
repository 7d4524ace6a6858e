#pragma once

#include <functional>
#include <string>
#include <vector>

// Code a program runs seldom (a module loaded for one kind of output) stays resident once it ran: its read-only
// pages are file-backed and clean, so the kernel takes them back only under memory pressure. These hand them back
// when the program knows they are cold; the next run reads them from their files again. Nothing is lost: the
// writable segments (the objects' data and relocated tables) are left alone.

// The shared objects `load` brought into the process (by the names the dynamic linker gives them).
[[nodiscard]] std::vector<std::string> ObjectsLoadedBy(const std::function<void()>& load);

// Hands the read-only pages of these loaded objects back; false when the system has no way to (nothing changes
// then). Objects no longer loaded are passed over.
bool PageOutCode(const std::vector<std::string>& objects);
