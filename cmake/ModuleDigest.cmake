# cmake -DMODULE=<file> -P ModuleDigest.cmake
# Writes <file>.sha256 next to a module just built: the SHA-256 of its whole content, in the form sha256sum reads
# (sha256sum -c). The program compares the module with it before loading any of it.
file(SHA256 "${MODULE}" digest)
get_filename_component(name "${MODULE}" NAME)
file(WRITE "${MODULE}.sha256.tmp" "${digest}  ${name}\n")
file(RENAME "${MODULE}.sha256.tmp" "${MODULE}.sha256")
