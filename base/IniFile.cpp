#include "base/IniFile.h"

#include "base/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace {

// One lock for every settings file of the process: a write is a read-modify-replace of the whole file.
std::recursive_mutex s_iniMutex;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}

} // namespace

// The parsed file: its lines as they were, with section and key lines recognised.
struct IniFile::Content
{
    enum class Kind : std::uint8_t { Other, Section, Key };
    struct Line
    {
        Kind kind = Kind::Other;
        std::string raw; // the line as stored, without its line end
        std::string name; // section or key name, trimmed
        std::string value; // key value, trimmed
    };

    std::vector<Line> lines;
    std::string newline = "\r\n";
    FileSignature signature;

    void parse(std::string_view bytes)
    {
        lines.clear();
        newline = "\r\n";
        const std::size_t firstLf = bytes.find('\n');
        if (firstLf != std::string_view::npos && (firstLf == 0 || bytes[firstLf - 1] != '\r'))
            newline = "\n";
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            std::size_t end = bytes.find('\n', pos);
            if (end == std::string_view::npos)
                end = bytes.size();
            std::string_view raw = bytes.substr(pos, end - pos);
            if (!raw.empty() && raw.back() == '\r')
                raw.remove_suffix(1);
            lines.push_back(classify(raw));
            pos = end + 1;
        }
    }

    static Line classify(std::string_view raw)
    {
        Line line;
        line.raw = std::string(raw);
        const std::string_view t = trimmed(raw);
        if (t.empty() || t.front() == ';')
            return line;
        if (t.front() == '[') {
            std::string_view name = t.substr(1);
            const std::size_t close = name.find(']');
            if (close != std::string_view::npos)
                name = name.substr(0, close);
            line.kind = Kind::Section;
            line.name = std::string(trimmed(name));
            return line;
        }
        const std::size_t eq = t.find('=');
        if (eq == std::string_view::npos)
            return line;
        line.kind = Kind::Key;
        line.name = std::string(trimmed(t.substr(0, eq)));
        // A lone CR inside a value reads as the blank the writer stores for it, so a value survives a round trip.
        std::string value(t.substr(eq + 1));
        std::replace(value.begin(), value.end(), '\r', ' ');
        line.value = std::string(trimmed(value));
        return line;
    }

    [[nodiscard]] std::string serialise() const
    {
        std::string out;
        for (const Line& line : lines) {
            out += line.raw;
            out += newline;
        }
        return out;
    }

    // Index of the first section line of that name, or npos.
    [[nodiscard]] std::size_t findSection(std::string_view section) const
    {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].kind == Kind::Section && sameName(lines[i].name, section))
                return i;
        }
        return std::string::npos;
    }

    // One past the last line of the section that starts at index s.
    [[nodiscard]] std::size_t sectionEnd(std::size_t s) const
    {
        std::size_t i = s + 1;
        while (i < lines.size() && lines[i].kind != Kind::Section)
            ++i;
        return i;
    }

    [[nodiscard]] std::size_t findKey(std::size_t s, std::string_view key) const
    {
        const std::size_t end = sectionEnd(s);
        for (std::size_t i = s + 1; i < end; ++i) {
            if (lines[i].kind == Kind::Key && sameName(lines[i].name, key))
                return i;
        }
        return std::string::npos;
    }
};

// The writes held since BeginHold, in order, each replayable on the file's content.
struct IniFile::HeldChanges
{
    std::vector<std::function<bool(Content&)>> changes;
};

bool FirstSettingsFileProblem(const std::string& fileName)
{
    std::lock_guard lock(s_iniMutex);
    static std::set<std::string> noted;
    return noted.insert(fileName).second;
}

// A file whose writes go to disk from the writer thread: the changes not on disk yet, in order. Guarded by the
// writer's mutex.
struct IniFile::WrittenBehind
{
    std::string fileName;
    std::vector<std::function<bool(Content&)>> changes;
    bool requested = false; // changes wait for the writer
    bool writing = false;
    std::string failure;
    const IniFile* owner = nullptr; // whose failureKnown is called
    std::function<void()> failureKnown;
};

namespace {

using Change = std::function<bool(IniFile::Content&)>;

// Reads and parses the file. A missing file is an empty one; not Ok when it exists but cannot be read.
ReadFileResult loadContent(const std::string& fileName, IniFile::Content& content, std::string* error)
{
    content.signature = FileSignatureOf(fileName);
    if (!content.signature.exists) {
        content.lines.clear();
        content.newline = "\r\n";
        return ReadFileResult::Ok;
    }
    std::string bytes;
    const ReadFileResult result = ReadFileLimited(fileName, kMaxIniFileSize, bytes, error);
    if (result == ReadFileResult::Ok)
        content.parse(bytes);
    return result;
}

// Re-reads the file, applies the changes and replaces the file when anything changed. False and why when the file
// could not be read or written.
bool writeChanges(const std::string& fileName, const std::vector<Change>& changes, FlushToDisk flush,
                  IniFile::Content* written, std::string& failure)
{
    std::string error;
    IniFile::Content fresh;
    if (loadContent(fileName, fresh, &error) != ReadFileResult::Ok) {
        failure = "Kan instellingenbestand niet lezen: " + fileName + ": " + error;
        return false;
    }
    bool changed = false;
    for (const Change& change : changes)
        changed = change(fresh) || changed;
    if (!changed)
        return true;
    if (!WriteFileAtomically(fileName, fresh.serialise(), &error, flush)) {
        failure = "Kan niet schrijven naar " + fileName + ": " + error;
        return false;
    }
    if (written != nullptr) {
        fresh.signature = FileSignatureOf(fileName);
        *written = std::move(fresh);
    }
    return true;
}

// The one thread that writes the settings files written behind, and what waits for it. It never takes the lock of
// the settings files, so whoever holds that lock may wait for it.
class SettingsWriter
{
public:
    SettingsWriter() = default;
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    // The program's end: what is on its way is written first.
    ~SettingsWriter()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    IniFile::WrittenBehind& Enlist(const std::string& fileName)
    {
        const std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        std::unique_ptr<IniFile::WrittenBehind>& file = m_files[key(fileName)];
        if (file == nullptr) {
            file = std::make_unique<IniFile::WrittenBehind>();
            file->fileName = fileName;
        }
        return *file;
    }

    void SetFailureKnown(IniFile::WrittenBehind& file, const IniFile* owner, std::function<void()> failureKnown)
    {
        const std::lock_guard lock(m_mutex);
        file.owner = owner;
        file.failureKnown = std::move(failureKnown);
    }

    void Forget(IniFile::WrittenBehind& file, const IniFile* owner)
    {
        const std::lock_guard lock(m_mutex);
        if (file.owner == owner) {
            file.owner = nullptr;
            file.failureKnown = nullptr;
        }
    }

    // A change for the file; it leaves with everything else that waits.
    void Add(IniFile::WrittenBehind& file, Change change)
    {
        {
            const std::lock_guard lock(m_mutex);
            file.changes.push_back(std::move(change));
            file.requested = true;
        }
        m_wake.notify_all();
    }

    [[nodiscard]] std::vector<Change> Pending(const IniFile::WrittenBehind& file)
    {
        const std::lock_guard lock(m_mutex);
        return file.changes;
    }

    void WaitIdle(IniFile::WrittenBehind& file)
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [&] { return !file.requested && !file.writing; });
    }

    // Waits for the writes on their way to that file, when it is written behind.
    void WaitIdle(const std::string& fileName)
    {
        std::unique_lock lock(m_mutex);
        if (m_files.empty())
            return;
        const auto it = m_files.find(key(fileName));
        if (it == m_files.end())
            return;
        IniFile::WrittenBehind& file = *it->second;
        m_idle.wait(lock, [&] { return !file.requested && !file.writing; });
    }

    // Writes `change` and what waits beside it on this thread now; throws IniFileError when that fails (the changes
    // then stay). Only a write the thread has already taken goes first: what waits is not handed to the thread
    // to be waited for, so the caller waits for no flush to the disk but its own.
    void WriteNow(IniFile::WrittenBehind& file, Change change, FlushToDisk flush, IniFile::Content& written)
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [&] { return !file.writing; });
        file.changes.push_back(std::move(change));
        std::string failure;
        const bool ok = writeTaken(file, lock, flush, &written, failure);
        file.writing = false;
        m_idle.notify_all();
        if (!ok)
            throw IniFileError(failure);
    }

    [[nodiscard]] std::string TakeFailure(IniFile::WrittenBehind& file)
    {
        const std::lock_guard lock(m_mutex);
        return std::exchange(file.failure, {});
    }

private:
    // One file, however its name is spelled.
    static std::string key(const std::string& fileName)
    {
        return std::filesystem::path(fileName).lexically_normal().string();
    }

    // Writes the file's waiting changes with the lock released; true when they are on disk. The file counts as
    // being written until the caller says otherwise.
    static bool writeTaken(IniFile::WrittenBehind& file, std::unique_lock<std::mutex>& lock, FlushToDisk flush,
                           IniFile::Content* written, std::string& failure)
    {
        file.requested = false;
        file.writing = true;
        const std::vector<Change> changes = file.changes;
        lock.unlock();
        const bool ok = writeChanges(file.fileName, changes, flush, written, failure);
        lock.lock();
        if (ok)
            file.changes.erase(file.changes.begin(),
                               file.changes.begin() + static_cast<std::ptrdiff_t>(changes.size()));
        return ok;
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            IniFile::WrittenBehind* next = nullptr;
            m_wake.wait(lock, [&] {
                for (auto& [name, file] : m_files)
                    if (file->requested) {
                        next = file.get();
                        return true;
                    }
                return m_stopping;
            });
            if (next == nullptr)
                return;
            std::string failure;
            if (!writeTaken(*next, lock, FlushToDisk::BeforeReturn, nullptr, failure)) {
                next->failure = failure;
                // Said outside the lock, and before the write counts as done: whoever waits for it may go on to
                // take away what hears of it.
                const std::function<void()> failureKnown = next->failureKnown;
                lock.unlock();
                if (failureKnown)
                    failureKnown();
                lock.lock();
            }
            next->writing = false;
            m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::map<std::string, std::unique_ptr<IniFile::WrittenBehind>> m_files;
    bool m_stopping = false;
    std::thread m_thread;
};

SettingsWriter& settingsWriter()
{
    static SettingsWriter writer;
    return writer;
}

void checkName(std::string_view what, std::string_view name, std::string_view forbidden)
{
    const std::string_view t = trimmed(name);
    // A name starting with ";" would read back as a comment, one starting with "[" as a section header.
    if (t.empty() || t.find_first_of(forbidden) != std::string_view::npos || t.front() == ';' || t.front() == '[')
        throw IniFileError("Ongeldige naam van " + std::string(what) + ": \"" + std::string(name) + "\"");
}

} // namespace

IniFile::IniFile(std::string fileName)
    : m_fileName(std::move(fileName)), m_cache(std::make_unique<Content>()), m_held(std::make_unique<HeldChanges>())
{}

IniFile::~IniFile()
{
    if (m_holdDepth > 0) {
        m_holdDepth = 1;
        try {
            EndHold();
        } catch (const std::exception&) {
            // Whoever held the writes had the chance to hear of a failure at EndHold.
        }
    }
    if (m_behind != nullptr) {
        FinishWrites();
        settingsWriter().Forget(*m_behind, this);
    }
}

namespace {

// The cached content, refreshed when the file changed on disk, with the writes on their way to it and the held
// writes replayed on a fresh read; an unreadable file reads as empty.
const IniFile::Content& current(const std::string& fileName, IniFile::Content& cache,
                                const IniFile::HeldChanges* held = nullptr,
                                const IniFile::WrittenBehind* behind = nullptr)
{
    const FileSignature now = FileSignatureOf(fileName);
    if (!(now == cache.signature) || !now.exists) {
        struct Replay
        {
            IniFile::Content& cache;
            const IniFile::HeldChanges* held;
            const IniFile::WrittenBehind* behind;
            ~Replay()
            {
                if (behind != nullptr)
                    for (const Change& change : settingsWriter().Pending(*behind))
                        change(cache);
                if (held != nullptr)
                    for (const auto& change : held->changes)
                        change(cache);
            }
        } replay{cache, held, behind};
        std::string error;
        const ReadFileResult result = loadContent(fileName, cache, &error);
        if (result == ReadFileResult::Ok)
            return cache;
        cache.lines.clear();
        cache.signature = FileSignature{};
        if (result != ReadFileResult::Failed) {
            // Never read in full (a huge file or a FIFO would stall the program), and said once per process until
            // the file changes, however many settings objects read it.
            cache.signature = now;
            static std::map<std::string, FileSignature> reported;
            const auto [it, added] = reported.try_emplace(fileName, now);
            if (added || !(it->second == now)) {
                it->second = now;
                (void)FirstSettingsFileProblem(fileName);
                ReportFileError("Het instellingenbestand " + fileName + " wordt niet gelezen:\r\n" + error);
            }
        }
    }
    return cache;
}

// Re-reads the file, lets `change` edit it, and replaces the file when anything changed. While writes are held,
// `change` edits the cached content and is kept for the write at the end of the hold. A file written behind gets
// the change in the cached content at once and on disk from the writer thread.
void modify(const std::string& fileName, IniFile::Content& cache, IniFile::HeldChanges* held,
            IniFile::WrittenBehind* behind, Change change, FlushToDisk flush = FlushToDisk::BeforeReturn)
{
    if (held != nullptr) {
        (void)current(fileName, cache, held, behind);
        if (change(cache))
            held->changes.emplace_back(std::move(change));
        return;
    }
    if (behind != nullptr) {
        (void)current(fileName, cache, nullptr, behind);
        if (change(cache))
            settingsWriter().Add(*behind, std::move(change));
        return;
    }
    std::string failure;
    IniFile::Content written;
    if (!writeChanges(fileName, {std::move(change)}, flush, &written, failure))
        throw IniFileError(failure);
    if (written.signature.exists)
        cache = std::move(written);
}

} // namespace

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue)
{
    std::lock_guard lock(s_iniMutex);
    waitForWritesBehind();
    const Content& c = current(m_fileName, *m_cache, m_holdDepth > 0 ? m_held.get() : nullptr, m_behind);
    const std::size_t s = c.findSection(trimmed(section));
    if (s == std::string::npos)
        return std::string(defaultValue);
    const std::size_t k = c.findKey(s, trimmed(key));
    if (k == std::string::npos)
        return std::string(defaultValue);
    return c.lines[k].value;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    checkName("sectie", section, "\r\n]");
    checkName("sleutel", key, "\r\n=");
    std::string text(value);
    for (char& ch : text) {
        if (ch == '\r' || ch == '\n')
            ch = ' ';
    }
    const std::string sec(trimmed(section));
    const std::string k(trimmed(key));
    std::lock_guard lock(s_iniMutex);
    waitForWritesBehind();
    modify(m_fileName, *m_cache, m_holdDepth > 0 ? m_held.get() : nullptr, m_behind, [sec, k, text](Content& c) {
        Content::Line line;
        line.kind = Content::Kind::Key;
        line.value = std::string(trimmed(text));
        std::size_t s = c.findSection(sec);
        if (s == std::string::npos) {
            Content::Line header;
            header.kind = Content::Kind::Section;
            header.name = sec;
            header.raw = "[" + sec + "]";
            c.lines.push_back(std::move(header));
            line.name = k;
            line.raw = k + "=" + text;
            c.lines.push_back(std::move(line));
            return true;
        }
        const std::size_t found = c.findKey(s, k);
        if (found != std::string::npos) {
            Content::Line& old = c.lines[found];
            if (old.value == line.value)
                return false;
            line.name = old.name;
            line.raw = old.name + "=" + text;
            old = std::move(line);
            return true;
        }
        // After the section's last key, or right after its header.
        std::size_t insertAt = s + 1;
        const std::size_t end = c.sectionEnd(s);
        for (std::size_t i = s + 1; i < end; ++i) {
            if (c.lines[i].kind == Content::Kind::Key)
                insertAt = i + 1;
        }
        line.name = k;
        line.raw = k + "=" + text;
        c.lines.insert(c.lines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(line));
        return true;
    });
}

std::vector<std::string> IniFile::ReadSection(std::string_view section)
{
    std::lock_guard lock(s_iniMutex);
    waitForWritesBehind();
    const Content& c = current(m_fileName, *m_cache, m_holdDepth > 0 ? m_held.get() : nullptr, m_behind);
    std::vector<std::string> keys;
    const std::size_t s = c.findSection(trimmed(section));
    if (s == std::string::npos)
        return keys;
    const std::size_t end = c.sectionEnd(s);
    for (std::size_t i = s + 1; i < end; ++i) {
        if (c.lines[i].kind == Content::Kind::Key)
            keys.push_back(c.lines[i].name);
    }
    return keys;
}

std::vector<std::string> IniFile::ReadSections()
{
    std::lock_guard lock(s_iniMutex);
    waitForWritesBehind();
    const Content& c = current(m_fileName, *m_cache, m_holdDepth > 0 ? m_held.get() : nullptr, m_behind);
    std::vector<std::string> sections;
    for (const Content::Line& line : c.lines) {
        if (line.kind != Content::Kind::Section)
            continue;
        bool seen = false;
        for (const std::string& s : sections)
            seen = seen || sameName(s, line.name);
        if (!seen)
            sections.push_back(line.name);
    }
    return sections;
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue)
{
    const std::string text = ReadString(section, key, "");
    std::string_view t = trimmed(text);
    if (t.empty())
        return defaultValue;
    bool negative = false;
    if (t.front() == '-' || t.front() == '+') {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    int base = 10;
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    } else if (!t.empty() && t[0] == '$') {
        base = 16;
        t.remove_prefix(1);
    }
    if (t.empty())
        return defaultValue;
    std::int64_t value = 0;
    for (char ch : t) {
        int digit = -1;
        if (ch >= '0' && ch <= '9')
            digit = ch - '0';
        else if (base == 16 && ch >= 'a' && ch <= 'f')
            digit = ch - 'a' + 10;
        else if (base == 16 && ch >= 'A' && ch <= 'F')
            digit = ch - 'A' + 10;
        if (digit < 0)
            return defaultValue;
        value = value * base + digit;
        if (value > 0xFFFFFFFFLL)
            return defaultValue;
    }
    if (negative)
        value = -value;
    if (base == 16 && !negative && value > 0x7FFFFFFFLL)
        value -= 0x100000000LL; // hexadecimal texts give the 32-bit pattern
    if (value < INT32_MIN || value > INT32_MAX)
        return defaultValue;
    return static_cast<std::int32_t>(value);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue)
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

bool IniFile::SectionExists(std::string_view section) { return !ReadSection(section).empty(); }

bool IniFile::ValueExists(std::string_view section, std::string_view key)
{
    for (const std::string& name : ReadSection(section)) {
        if (sameName(name, trimmed(key)))
            return true;
    }
    return false;
}

std::vector<std::pair<std::string, std::string>> IniFile::ReadSectionValues(std::string_view section)
{
    std::vector<std::pair<std::string, std::string>> values;
    for (const std::string& key : ReadSection(section))
        values.emplace_back(key, ReadString(section, key, ""));
    return values;
}

void IniFile::DeleteKey(std::string_view section, std::string_view key)
{
    const std::string sec(trimmed(section));
    const std::string k(trimmed(key));
    std::lock_guard lock(s_iniMutex);
    waitForWritesBehind();
    if (m_holdDepth == 0 && m_behind == nullptr && !FileExists(m_fileName))
        return;
    modify(m_fileName, *m_cache, m_holdDepth > 0 ? m_held.get() : nullptr, m_behind, [sec, k](Content& c) {
        const std::size_t s = c.findSection(sec);
        if (s == std::string::npos)
            return false;
        const std::size_t found = c.findKey(s, k);
        if (found == std::string::npos)
            return false;
        c.lines.erase(c.lines.begin() + static_cast<std::ptrdiff_t>(found));
        return true;
    });
}

void IniFile::EraseSection(std::string_view section)
{
    const std::string sec(trimmed(section));
    std::lock_guard lock(s_iniMutex);
    waitForWritesBehind();
    if (m_holdDepth == 0 && m_behind == nullptr && !FileExists(m_fileName))
        return;
    modify(m_fileName, *m_cache, m_holdDepth > 0 ? m_held.get() : nullptr, m_behind, [sec](Content& c) {
        bool changed = false;
        for (std::size_t s = c.findSection(sec); s != std::string::npos; s = c.findSection(sec)) {
            c.lines.erase(c.lines.begin() + static_cast<std::ptrdiff_t>(s),
                          c.lines.begin() + static_cast<std::ptrdiff_t>(c.sectionEnd(s)));
            changed = true;
        }
        return changed;
    });
}

void IniFile::BeginHold()
{
    std::lock_guard lock(s_iniMutex);
    ++m_holdDepth;
}

void IniFile::EndHold()
{
    std::lock_guard lock(s_iniMutex);
    if (m_holdDepth == 0 || --m_holdDepth > 0)
        return;
    writeHeldChanges();
}

void IniFile::WriteHeld(FlushToDisk flush)
{
    std::lock_guard lock(s_iniMutex);
    if (m_holdDepth > 0)
        writeHeldChanges(flush);
}

void IniFile::writeHeldChanges(FlushToDisk flush)
{
    std::vector<Change> changes = std::move(m_held->changes);
    m_held->changes.clear();
    if (changes.empty())
        return;
    Change all = [changes = std::move(changes)](Content& c) {
        bool changed = false;
        for (const auto& change : changes)
            changed = change(c) || changed;
        return changed;
    };
    if (m_behind == nullptr) {
        modify(m_fileName, *m_cache, nullptr, nullptr, std::move(all), flush);
        return;
    }
    // The cached content holds these already.
    if (flush == FlushToDisk::InBackground)
        settingsWriter().WriteNow(*m_behind, std::move(all), flush, *m_cache);
    else
        settingsWriter().Add(*m_behind, std::move(all));
}

void IniFile::WriteBehind(std::function<void()> failureKnown)
{
    std::lock_guard lock(s_iniMutex);
    m_behind = &settingsWriter().Enlist(m_fileName);
    settingsWriter().SetFailureKnown(*m_behind, this, std::move(failureKnown));
}

void IniFile::FinishWrites()
{
    if (m_behind != nullptr)
        settingsWriter().WaitIdle(*m_behind);
}

std::string IniFile::TakeWriteFailure()
{
    return m_behind != nullptr ? settingsWriter().TakeFailure(*m_behind) : std::string();
}

void IniFile::waitForWritesBehind() const
{
    if (m_behind == nullptr)
        settingsWriter().WaitIdle(m_fileName);
}
