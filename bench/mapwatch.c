/* mapwatch PROGRAM [ARG...]: starts the program and prints the milliseconds from its exec to the first map of a
 * top-level window on the X display, its resident memory one second later (kB), and, taken at the map, the CPU
 * milliseconds of all its threads (ended ones included) and its minor page faults; then ends it.
 * Without a window manager a top-level window is a child of the root window, so its MapNotify arrives there. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static long resident_kb(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    while (fgets(line, sizeof line, f))
        if (strncmp(line, "VmRSS:", 6) == 0)
            kb = strtol(line + 6, NULL, 10);
    fclose(f);
    return kb;
}

/* CPU milliseconds (user and system, all threads) and minor page faults of the process so far. The CPU time comes
 * from the process's CPU clock (`clock`, when there is one), to the microsecond: /proc counts it in ticks of 10 ms,
 * close to a tenth of a whole start. */
static void cpu_and_faults(pid_t pid, const clockid_t* clock, double* cpu_ms, long* faults)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    *cpu_ms = -1;
    *faults = -1;
    FILE* f = fopen(path, "r");
    if (!f)
        return;
    char buf[1024];
    const size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    /* The fields after the command name, which may hold blanks: state is field 3, minflt 10, utime 14, stime 15. */
    const char* p = strrchr(buf, ')');
    if (!p)
        return;
    unsigned long long v[13] = {0};
    char state;
    if (sscanf(p + 2, "%c %llu %llu %llu %llu %llu %llu %llu %llu %llu %llu %llu %llu", &state, &v[0], &v[1], &v[2],
               &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11]) != 13)
        return;
    const double tick = (double)sysconf(_SC_CLK_TCK);
    *faults = (long)v[6];
    *cpu_ms = (double)(v[10] + v[11]) * 1e3 / tick;
    struct timespec t;
    if (clock && clock_gettime(*clock, &t) == 0)
        *cpu_ms = (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: mapwatch PROGRAM [ARG...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "mapwatch: no display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const double start = now_ms();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    clockid_t clock;
    const int have_clock = clock_getcpuclockid(pid, &clock) == 0;
    double mapped = -1;
    double cpu_ms = -1;
    long faults = -1;
    const int fd = ConnectionNumber(display);
    while (mapped < 0 && now_ms() - start < 60000) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect && mapped < 0) {
                mapped = now_ms() - start;
                cpu_and_faults(pid, have_clock ? &clock : NULL, &cpu_ms, &faults);
            }
        }
        if (mapped >= 0 || waitpid(pid, NULL, WNOHANG) == pid)
            break;
        struct pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, 100);
    }
    sleep(1);
    const long kb = resident_kb(pid);
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
    printf("%.1f %ld %.2f %ld\n", mapped, kb, cpu_ms, faults);
    XCloseDisplay(display);
    return mapped < 0 ? 1 : 0;
}
