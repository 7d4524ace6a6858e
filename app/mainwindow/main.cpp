#include "app/mainwindow/AppMain.h"

int main(int argc, char** argv) { return RunProgram(argc, argv); }

#if defined(__SANITIZE_ADDRESS__)
// libdbus keeps about a kilobyte of a connection for the life of the process and frees it in no exit path: a
// system library's, not ours; without this every end of a sanitizer build would report it and return 1.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
