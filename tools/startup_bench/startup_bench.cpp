// Start-up as the user meets it: the viewer and a bare Qt window, each started on a private Xvfb
// screen, timed from exec to the moment their settled picture is read back from the screen, and
// their resident memory once it is up and after a cycle of window sizes up to 5000 x 3000 and
// back. The programs take turns (another build of the viewer may join, to compare builds in
// one run), so that all see the same machine; the summary gives medians and ranges of each
// and the ratios of the medians to the bare window's.
//
//   startup_bench --viewer build/src/uxmar --bare build/tools/startup_bench/bare_window
//                 [--other-viewer another/build/of/uxmar] [--runs 9] [--resizes 44]

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// The private server's screen size; Root_Screen's images, Pick_Rows' row layout and the lower
// bounds of the random resize sizes all use it, so changing it changes every measurement.
constexpr int Screen_W = 1920;
constexpr int Screen_H = 1080;

// Fractional milliseconds on the steady clock, so a change of the system time cannot bend a
// measured interval.
double Ms_Since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}
void Sleep_Ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A private X server, chosen free by the server itself.
class Xvfb {
public:
    // Forks an Xvfb that picks a free display itself: with -displayfd it writes the display number
    // and a newline to the pipe's write end, and the parent reads that line. An empty number means
    // the server never wrote one, so the constructor throws.
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("pipe");
        m_pid = fork();
        if (m_pid == 0) {
            // The child keeps only the write end; Xvfb inherits it and learns its number from the
            // -displayfd argument.
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            const std::string screen =
                std::to_string(Screen_W) + "x" + std::to_string(Screen_H) + "x24";
            // A white root, so that a black window shows where it maps.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-wr",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            // Reached only if execlp fails; exiting closes the child's copy of the write end, so
            // the parent's read sees end of file instead of a number.
            _exit(127);
        }
        // The parent must drop its own write end, or its read would never see end of file if Xvfb
        // exited without writing.
        close(fds[1]);
        std::string number;
        char c;
        // The blocking read doubles as the wait for the server to be ready to accept connections.
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            throw std::runtime_error("Xvfb did not start (is it installed?)");
        m_display = ":" + number;
    }
    // Stops the server and reaps it, so no zombie or stray X server outlives the benchmark.
    ~Xvfb() {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    const std::string& Name() const { return m_display; }

private:
    pid_t m_pid{-1};
    std::string m_display;
};

// The root window's pixels, read through shared memory.
class Root_Screen {
public:
    // Opens its own connection and needs MIT-SHM. It builds two shared-memory images, the whole
    // screen and a single row, each on its own SysV segment sized bytes_per_line times its rows.
    explicit Root_Screen(const std::string& display) {
        m_dpy = XOpenDisplay(display.c_str());
        if (!m_dpy || !XShmQueryExtension(m_dpy))
            throw std::runtime_error("no X connection with MIT-SHM");
        const int scr = DefaultScreen(m_dpy);
        m_root = RootWindow(m_dpy, scr);
        m_image = XShmCreateImage(m_dpy, DefaultVisual(m_dpy, scr), DefaultDepth(m_dpy, scr),
                                  ZPixmap, nullptr, &m_shm, Screen_W, Screen_H);
        m_shm.shmid =
            shmget(IPC_PRIVATE, std::size_t(m_image->bytes_per_line) * Screen_H, IPC_CREAT | 0600);
        m_shm.shmaddr = m_image->data = static_cast<char*>(shmat(m_shm.shmid, nullptr, 0));
        m_shm.readOnly = False;
        XShmAttach(m_dpy, &m_shm);
        m_row = XShmCreateImage(m_dpy, DefaultVisual(m_dpy, scr), DefaultDepth(m_dpy, scr), ZPixmap,
                                nullptr, &m_row_shm, Screen_W, 1);
        m_row_shm.shmid = shmget(IPC_PRIVATE, std::size_t(m_row->bytes_per_line), IPC_CREAT | 0600);
        m_row_shm.shmaddr = m_row->data = static_cast<char*>(shmat(m_row_shm.shmid, nullptr, 0));
        m_row_shm.readOnly = False;
        XShmAttach(m_dpy, &m_row_shm);
        // The sync makes the server attach both segments before IPC_RMID marks them for removal;
        // removed segments still live until the last detach, and they cannot outlast both
        // processes.
        XSync(m_dpy, False);
        shmctl(m_shm.shmid, IPC_RMID, nullptr);
        shmctl(m_row_shm.shmid, IPC_RMID, nullptr);
    }
    ~Root_Screen() {
        XShmDetach(m_dpy, &m_shm);
        XShmDetach(m_dpy, &m_row_shm);
        XDestroyImage(m_image);
        XDestroyImage(m_row);
        shmdt(m_shm.shmaddr);
        shmdt(m_row_shm.shmaddr);
        XCloseDisplay(m_dpy);
    }
    // Each grab is a single request; Grab fills the whole-screen image, Grab_Row only the one-row
    // image at height y.
    void Grab() { XShmGetImage(m_dpy, m_root, m_image, 0, 0, AllPlanes); }
    void Grab_Row(int y) { XShmGetImage(m_dpy, m_root, m_row, 0, y, AllPlanes); }
    // Reads each pixel as a 32-bit word and keeps the low 24 bits, the RGB, so the padding byte
    // never breaks a comparison.
    std::uint32_t Row_At(int x) const {
        return reinterpret_cast<const std::uint32_t*>(m_row->data)[x] & 0xFFFFFFu;
    }
    // Rows are stepped by bytes_per_line, not by width times four, because an image row may be
    // padded.
    std::uint32_t At(int x, int y) const {
        return reinterpret_cast<const std::uint32_t*>(
                   m_image->data + std::ptrdiff_t(y) * m_image->bytes_per_line)[x] &
               0xFFFFFFu;
    }
    // Packs the screen into a tight Screen_W-wide array; Pick_Rows, Wait_For_Empty and
    // Settled_Screen index it as y * Screen_W + x.
    std::vector<std::uint32_t> Copy() const {
        std::vector<std::uint32_t> all(std::size_t(Screen_W) * Screen_H);
        for (int y = 0; y < Screen_H; ++y)
            for (int x = 0; x < Screen_W; ++x)
                all[std::size_t(y) * Screen_W + x] = At(x, y);
        return all;
    }

    // The largest viewable top-level window that carries the process id, or 0.
    Window Window_Of(pid_t pid) {
        // Only direct children of the root are searched. Xlib hands a format-32 property back in a
        // long, hence the cast, and a value of anything but exactly one item is passed over.
        const Atom pid_atom = XInternAtom(m_dpy, "_NET_WM_PID", False);
        Window root_ret, parent, *children = nullptr;
        unsigned count = 0;
        Window best = 0;
        long best_area = 0;
        if (!XQueryTree(m_dpy, m_root, &root_ret, &parent, &children, &count))
            return 0;
        for (unsigned i = 0; i < count; ++i) {
            Atom type;
            int format;
            unsigned long items, after;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(m_dpy, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type,
                                   &format, &items, &after, &data) != Success ||
                !data)
                continue;
            const bool ours = items == 1 && pid_t(*reinterpret_cast<unsigned long*>(data)) == pid;
            XFree(data);
            XWindowAttributes a;
            if (ours && XGetWindowAttributes(m_dpy, children[i], &a) && a.map_state == IsViewable &&
                long(a.width) * a.height > best_area) {
                best = children[i];
                best_area = long(a.width) * a.height;
            }
        }
        if (children)
            XFree(children);
        return best;
    }
    // The sync gets the resize to the server before the caller's sleep starts counting.
    void Resize(Window w, int width, int height) {
        XResizeWindow(m_dpy, w, unsigned(width), unsigned(height));
        XSync(m_dpy, False);
    }

private:
    Display* m_dpy{nullptr};
    Window m_root{0};
    XImage* m_image{nullptr};
    XShmSegmentInfo m_shm{};
    XImage* m_row{nullptr};
    XShmSegmentInfo m_row_shm{};
};

// Values in kB, as /proc/<pid>/status reports them; all stay 0 if nothing was read.
struct Proc_Memory {
    long rss_kb{0}, anon_kb{0}, file_kb{0}, shmem_kb{0};
};
// Each line is split into its key, colon included, and the first number; other keys are ignored. A
// process that is gone gives a file that does not open, and therefore all zeros.
Proc_Memory Read_Status(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    Proc_Memory s;
    std::string key;
    long value;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        l >> key >> value;
        if (key == "VmRSS:")
            s.rss_kb = value;
        else if (key == "RssAnon:")
            s.anon_kb = value;
        else if (key == "RssFile:")
            s.file_kb = value;
        else if (key == "RssShmem:")
            s.shmem_kb = value;
    }
    return s;
}

// Forks and execs the path with no arguments, its output thrown away, on the private display with
// the temporary runtime directory, and with any inherited QT_QPA_PLATFORM removed. The destructor
// kills it with SIGKILL and reaps it, so every run ends when its Program leaves scope.
class Program {
public:
    Program(const std::string& path, const std::string& display, const std::string& runtime_dir) {
        m_pid = fork();
        if (m_pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            setenv("DISPLAY", display.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", runtime_dir.c_str(), 1);
            unsetenv("QT_QPA_PLATFORM");
            execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Program() {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    pid_t Pid() const { return m_pid; }
    // WNOHANG returns 0 while the child runs, and its pid or -1 once it has ended or been reaped,
    // so both count as not alive.
    bool Alive() const { return waitpid(m_pid, nullptr, WNOHANG) == 0; }

private:
    pid_t m_pid;
};

// The rows of the settled screen that tell that the program's picture is up: rows spread over
// the screen and, for the viewer, the rows richest in the drawing's blue lines, which come last.
// Whole rows are read, one request each, so that watching the screen costs the X server little.
struct Probe_Row {
    // Height of the row on the screen.
    int y;
    // The row's expected 24-bit pixels, copied from the settled screen.
    std::vector<std::uint32_t> rgb;
};

// The spread rows start at Screen_H / 24 = 45 and step by Screen_H / 12 = 90, giving y = 45, 135,
// ..., 1035: twelve rows. For the viewer, each row's count of blue pixels (blue at least 100, red
// and green under 60) picks up to four more rows, and only rows with at least one such pixel.
std::vector<Probe_Row> Pick_Rows(const std::vector<std::uint32_t>& settled, bool drawing) {
    std::vector<int> rows;
    for (int y = Screen_H / 24; y < Screen_H; y += Screen_H / 12)
        rows.push_back(y);
    if (drawing) {
        std::vector<std::pair<int, int>> blue; // (count, row)
        for (int y = 0; y < Screen_H; ++y) {
            int n = 0;
            for (int x = 0; x < Screen_W; ++x) {
                const std::uint32_t v = settled[std::size_t(y) * Screen_W + x];
                const int r = int(v >> 16 & 0xFF), g = int(v >> 8 & 0xFF), b = int(v & 0xFF);
                n += b >= 100 && r < 60 && g < 60;
            }
            blue.emplace_back(n, y);
        }
        // Sorting through reverse iterators orders the pairs by count, highest first; on equal
        // counts the lower row comes first.
        std::sort(blue.rbegin(), blue.rend());
        for (int i = 0; i < 4 && blue[std::size_t(i)].first > 0; ++i)
            rows.push_back(blue[std::size_t(i)].second);
    }
    std::vector<Probe_Row> probes;
    for (int y : rows)
        probes.push_back(
            {y, std::vector<std::uint32_t>(settled.begin() + std::ptrdiff_t(y) * Screen_W,
                                           settled.begin() + std::ptrdiff_t(y + 1) * Screen_W)});
    return probes;
}

// Reads each probe row with one request and stops at the first pixel that differs, so a screen not
// yet drawn usually costs one row read. It is true only when every probe row matches exactly, and
// the blue rows are checked last.
bool Shows(Root_Screen& screen, const std::vector<Probe_Row>& probes) {
    for (const Probe_Row& p : probes) {
        screen.Grab_Row(p.y);
        for (int x = 0; x < Screen_W; ++x)
            if (screen.Row_At(x) != p.rgb[std::size_t(x)])
                return false;
    }
    return true;
}

// Polls the whole screen for at most 10 s and compares every seventh pixel in both directions with
// the screen grabbed before any program ran. On timeout it returns without a word, and the next
// run starts anyway.
void Wait_For_Empty(Root_Screen& screen, const std::vector<std::uint32_t>& empty) {
    const auto t0 = Clock::now();
    while (Ms_Since(t0) < 10000) {
        screen.Grab();
        bool same = true;
        for (int y = 0; y < Screen_H && same; y += 7)
            for (int x = 0; x < Screen_W && same; x += 7)
                same = screen.At(x, y) == empty[std::size_t(y) * Screen_W + x];
        if (same)
            return;
        Sleep_Ms(5);
    }
}

// first_frame_ms stays -1 when no picture came; after_resizes stays all zero when no resize cycle
// ran.
struct Result {
    double first_frame_ms{-1};
    Proc_Memory fresh, after_resizes;
};

struct Setup {
    std::string display, runtime_dir;
    std::vector<std::uint32_t> empty;
    int resizes{44};
};

// Reads every 250 ms, and three reads in a row must each lie within 1% of the one before. For
// example, 200000 kB then 201500 kB: 1500 * 100 = 150000 <= 200000 counts as steady. Any larger
// move sets the count back to 0. After 8 s the last reading is returned, settled or not.
Proc_Memory Settled_Status(pid_t pid) {
    // Resident memory once it stops moving (three reads in a row within 1%), at most 8 s.
    Proc_Memory last = Read_Status(pid);
    int steady = 0;
    const auto t0 = Clock::now();
    while (steady < 3 && Ms_Since(t0) < 8000) {
        Sleep_Ms(250);
        const Proc_Memory now = Read_Status(pid);
        steady = std::abs(now.rss_kb - last.rss_kb) * 100 <= last.rss_kb ? steady + 1 : 0;
        last = now;
    }
    return last;
}

// The clock starts before the fork, so the time counts from exec to the moment every probe row
// matches. The poll ends after 30 s or when the program dies; without a picture it measures no
// memory.
Result Run_Once(const std::string& path, const std::vector<Probe_Row>& samples, Root_Screen& screen,
                const Setup& setup) {
    Result r;
    const auto t0 = Clock::now();
    Program program(path, setup.display, setup.runtime_dir);
    while (Ms_Since(t0) < 30000 && program.Alive()) {
        if (Shows(screen, samples)) {
            r.first_frame_ms = Ms_Since(t0);
            break;
        }
        Sleep_Ms(1);
    }
    if (r.first_frame_ms < 0)
        return r;
    Sleep_Ms(1000);
    r.fresh = Settled_Status(program.Pid());
    if (setup.resizes > 0) {
        const Window w = screen.Window_Of(program.Pid());
        if (w) {
            // A fixed seed gives every program and every run the same sizes. With 44 resizes, i =
            // 0, 7, ..., 42 are the seven at 5000 x 3000.
            std::mt19937 rng(17);
            std::uniform_int_distribution<int> width(Screen_W, 5000), height(Screen_H, 3000);
            for (int i = 0; i < setup.resizes; ++i) {
                // The largest size first and every seventh time; random sizes between.
                const bool largest = i % 7 == 0;
                screen.Resize(w, largest ? 5000 : width(rng), largest ? 3000 : height(rng));
                Sleep_Ms(150);
            }
            // Back to the screen size before the second memory reading, so it measures what the
            // size cycle left behind.
            screen.Resize(w, Screen_W, Screen_H);
            Sleep_Ms(1000);
            r.after_resizes = Settled_Status(program.Pid());
        }
    }
    return r;
}

// The settled screen of a program: what it shows once two grabs half a second apart agree.
std::vector<std::uint32_t> Settled_Screen(const std::string& path, Root_Screen& screen,
                                          const Setup& setup) {
    // Waits 1.5 s, then grabs every 0.5 s, up to 40 times. It returns the first copy equal to the
    // one before it and not the empty screen, and otherwise throws. The program is killed when
    // this returns.
    Program program(path, setup.display, setup.runtime_dir);
    Sleep_Ms(1500);
    std::vector<std::uint32_t> last;
    for (int i = 0; i < 40; ++i) {
        screen.Grab();
        std::vector<std::uint32_t> now = screen.Copy();
        if (now == last && now != setup.empty)
            return now;
        last = std::move(now);
        Sleep_Ms(500);
    }
    throw std::runtime_error(path + " never settled on the screen");
}

struct Stats {
    double median, low, high;
};
// Takes the vector by value, so sorting leaves the caller's data alone. With an even count the
// median is the mean of the middle two: {3, 1, 4, 2} gives median 2.5, low 1, high 4. An empty
// vector gives zeros.
Stats Of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty())
        return {0, 0, 0};
    const std::size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {median, v.front(), v.back()};
}

void Print_Row(const char* what, const Stats& s, const char* unit) {
    std::printf("  %-34s median %8.1f %s   range %8.1f - %8.1f\n", what, s.median, unit, s.low,
                s.high);
}

} // namespace

// Arguments are read in key-value pairs; an unknown key is skipped together with its value, and a
// lone trailing argument is ignored. A non-numeric --runs becomes 1 and a non-numeric --resizes
// becomes 0, through atoi and the clamps.
int main(int argc, char* argv[]) {
    // Program 0 is the viewer, 1 the bare window, 2 (if given) another build of the viewer.
    struct Program_Under_Test {
        std::string name, path;
        bool drawing;
        std::vector<Probe_Row> rows;
        std::vector<double> frame, fresh, after;
    };
    std::vector<Program_Under_Test> programs{{"viewer", "", true, {}, {}, {}, {}},
                                             {"bare Qt window", "", false, {}, {}, {}, {}}};
    int runs = 9;
    Setup setup;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--viewer")
            programs[0].path = argv[i + 1];
        else if (key == "--bare")
            programs[1].path = argv[i + 1];
        else if (key == "--other-viewer")
            programs.push_back({"other viewer", argv[i + 1], true, {}, {}, {}, {}});
        else if (key == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (key == "--resizes")
            setup.resizes = std::max(0, std::atoi(argv[i + 1]));
    }
    if (programs[0].path.empty() || programs[1].path.empty()) {
        std::fprintf(stderr,
                     "usage: %s --viewer PATH --bare PATH [--other-viewer PATH] [--runs N] "
                     "[--resizes N]\n",
                     argv[0]);
        return 2;
    }
    // A program that cannot be started would only show as a screen that never settles.
    for (const Program_Under_Test& p : programs) {
        // The first failing check decides the error: stat's errno, EISDIR standing for "not a
        // regular file" and printed as "not a file", or access's errno when the file is not
        // executable.
        struct stat file {};
        const int error = stat(p.path.c_str(), &file) != 0    ? errno
                          : !S_ISREG(file.st_mode)            ? EISDIR
                          : access(p.path.c_str(), X_OK) != 0 ? errno
                                                              : 0;
        if (error != 0) {
            std::fprintf(stderr, "startup_bench: the %s %s cannot be started: %s\n", p.name.c_str(),
                         p.path.c_str(), error == EISDIR ? "not a file" : std::strerror(error));
            return 2;
        }
    }
    try {
        // The server lives for the whole try block and is stopped before the catch or the final
        // return.
        Xvfb server;
        setup.display = server.Name();
        // The runtime directory the programs get; rmdir at the end removes it only if it is empty.
        char dir[] = "/tmp/startup_bench.XXXXXX";
        if (!mkdtemp(dir))
            throw std::runtime_error("mkdtemp");
        setup.runtime_dir = dir;
        Root_Screen screen(setup.display);
        // The screen before any program ran; Settled_Screen and Wait_For_Empty compare against it.
        screen.Grab();
        setup.empty = screen.Copy();

        // A first start of each warms the file caches and shows what the settled screen is.
        for (Program_Under_Test& p : programs) {
            // The warm-up program is killed when Settled_Screen returns, so the screen has to
            // clear before the next one starts.
            p.rows = Pick_Rows(Settled_Screen(p.path, screen, setup), p.drawing);
            Wait_For_Empty(screen, setup.empty);
        }

        const std::size_t n = programs.size();
        for (int run = 0; run < runs; ++run)
            for (std::size_t k = 0; k < n; ++k) {
                // Each run starts with another program, so that none always follows the same.
                Program_Under_Test& p = programs[(k + std::size_t(run)) % n];
                const Result r = Run_Once(p.path, p.rows, screen, setup);
                // Waits even after a failed run, so a failure's leftovers cannot shorten the next
                // program's first frame.
                Wait_For_Empty(screen, setup.empty);
                if (r.first_frame_ms < 0) {
                    std::printf("run %d %s: no picture within 30 s\n", run, p.name.c_str());
                    continue;
                }
                std::printf("run %d %-15s first frame %7.1f ms  RSS %6ld kB (anon %ld, file %ld, "
                            "shmem %ld)  after resizes %6ld kB (anon %ld, file %ld, shmem %ld)\n",
                            run, p.name.c_str(), r.first_frame_ms, r.fresh.rss_kb, r.fresh.anon_kb,
                            r.fresh.file_kb, r.fresh.shmem_kb, r.after_resizes.rss_kb,
                            r.after_resizes.anon_kb, r.after_resizes.file_kb,
                            r.after_resizes.shmem_kb);
                // Flushed so each run's line shows at once, even when the output is piped.
                std::fflush(stdout);
                p.frame.push_back(r.first_frame_ms);
                // kB / 1024 gives the MB the summary prints.
                p.fresh.push_back(double(r.fresh.rss_kb) / 1024);
                // A zero means no resize cycle ran, either because resizes was 0 or no window was
                // found, so the run adds nothing to the after-resizes figures.
                if (r.after_resizes.rss_kb)
                    p.after.push_back(double(r.after_resizes.rss_kb) / 1024);
            }
        rmdir(dir);

        std::printf("\nScreen %dx%d, %d runs each, by turns, %d resizes up to 5000x3000\n",
                    Screen_W, Screen_H, runs, setup.resizes);
        const Stats bare_frame = Of(programs[1].frame), bare_fresh = Of(programs[1].fresh);
        for (const Program_Under_Test& p : programs) {
            std::printf("%s (%s):\n", p.name.c_str(), p.path.c_str());
            Print_Row("exec to first frame on screen", Of(p.frame), "ms");
            Print_Row("resident memory, fresh", Of(p.fresh), "MB");
            if (!p.after.empty())
                Print_Row("resident memory, after resizes", Of(p.after), "MB");
            // Ratios are printed only for the drawing programs, the viewer builds, and always
            // against the bare window's medians.
            if (!p.drawing)
                continue;
            std::printf("  ratios of medians: first frame %.2fx and fresh memory %.2fx the bare "
                        "window's",
                        Of(p.frame).median / bare_frame.median,
                        Of(p.fresh).median / bare_fresh.median);
            if (!p.after.empty())
                std::printf(", after resizes %.2fx fresh", Of(p.after).median / Of(p.fresh).median);
            std::printf("\n");
        }
    } catch (const std::exception& e) {
        // Setup failures exit with 1; usage and path errors exit with 2 earlier on.
        std::fprintf(stderr, "startup_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
