#pragma once

#include <string>
#include <string_view>
#include <vector>

// The per-user registry keys the program reads, kept in "Registry.ini" in the data folder: one section per key
// path (without the leading "\", e.g. "Software\Korvadin\NfoPath\NET_qel2022"), the key's default value under
// the key "@". Read only: installers of other products write it.

// The file the keys are read from.
[[nodiscard]] std::string RegistryStoreFileName();
// Whether the key exists: a section of that path or of a subkey (case does not matter).
[[nodiscard]] bool RegistryKeyExists(std::string_view keyPath);
// The names of the key's direct subkeys, in file order.
[[nodiscard]] std::vector<std::string> RegistrySubKeys(std::string_view keyPath);
// The key's default value; "" when the key or the value is absent.
[[nodiscard]] std::string RegistryDefaultValue(std::string_view keyPath);
