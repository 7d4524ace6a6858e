#include "app/mainwindow/VynEnkelInst.h"

#include "base/FileUtils.h"
#include "base/MessageBox.h"
#include "base/ScopeGuard.h"
#include "base/StrTypes.h"
#include "framework/VynHoofdForm.h"
#include "platform/EventGuard.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr quint32 kMagic = 0x5A4F5250; // "ZORP"
constexpr int kConnectTries = 20;
constexpr int kConnectWaitMs = 100;
// The first copy's answer to a hand-over, sent before it closes the connection.
constexpr char kTaken = 'A';
constexpr char kRefused = 'R';

QString fileStem(const std::string& name)
{
    QString stem;
    for (const char c : name)
        stem += (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? QChar(c) : QChar('_');
    return stem.isEmpty() ? QStringLiteral("instance") : stem;
}

// A folder only this user can enter: a real folder (no link), owned by this user, closed to group and others.
bool isPrivateFolder(const QString& folder)
{
    struct stat st
    {};
    const QByteArray name = QFile::encodeName(folder);
    return !folder.isEmpty() && ::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

#ifdef SO_PEERCRED
long peerUserIdOf(qintptr descriptor)
{
    struct ucred credentials
    {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials)
        return -1;
    return static_cast<long>(credentials.uid);
}
#else
long peerUserIdOf(qintptr) { return -1; }
#endif

bool isSwitch(const QString& argument)
{
    const QString part = argument.trimmed();
    return part.size() == 2 && part[0] == QLatin1Char('/');
}

} // namespace

QString ChooseSingleInstanceFolder(const QStringList& candidates)
{
    for (const QString& folder : candidates) {
        if (folder.isEmpty())
            continue;
        if (!QFileInfo::exists(folder)) {
            QDir().mkpath(QFileInfo(folder).absolutePath());
            ::mkdir(QFile::encodeName(folder).constData(), S_IRWXU);
        }
        if (isPrivateFolder(folder))
            return folder;
    }
    return {};
}

QString SingleInstanceFolder()
{
    // The desktop's runtime folder as the environment names it, only when it is the user's own, closed to everyone
    // else and no link. Else a folder in the user's cache folder: never a fallback in the shared temporary folder,
    // where another user could take the names first.
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime))
        return runtime;
    QString cache = QFile::decodeName(qgetenv("XDG_CACHE_HOME"));
    if (!QDir::isAbsolutePath(cache)) {
        const QString home = QFile::decodeName(qgetenv("HOME"));
        if (!QDir::isAbsolutePath(home))
            return {};
        cache = home + QStringLiteral("/.cache");
    }
    return ChooseSingleInstanceFolder({cache + QStringLiteral("/Zorpa2022-run")});
}

QStringList AbsoluteHandOverArguments(const QStringList& arguments, const QString& workingFolder)
{
    const auto absolute = [&workingFolder](const QString& file) {
        return QDir::isAbsolutePath(file) ? file : QDir::cleanPath(QDir(workingFolder).absoluteFilePath(file));
    };
    if (arguments.isEmpty())
        return arguments;
    QStringList result = arguments;
    if (arguments.front().trimmed().compare(QStringLiteral("/s"), Qt::CaseInsensitive) == 0) {
        if (result.size() > 1 && !isSwitch(result[1]) && !result[1].trimmed().isEmpty())
            result[1] = absolute(result[1].trimmed());
        return result;
    }
    // The document is the arguments before the first switch, joined: a name with blanks may come in pieces.
    qsizetype end = 0;
    QStringList parts;
    for (; end < arguments.size() && !isSwitch(arguments[end]); ++end)
        if (!arguments[end].trimmed().isEmpty())
            parts.push_back(arguments[end].trimmed());
    if (parts.isEmpty())
        return result;
    result = QStringList{absolute(parts.join(QLatin1Char(' ')))};
    result += arguments.mid(end);
    return result;
}

TSingleInstance::TSingleInstance(const std::string& name, const QString& folder, QObject* parent) : QObject(parent)
{
    PeerUserId = peerUserIdOf;
    const QString place = folder.isEmpty() ? SingleInstanceFolder() : ChooseSingleInstanceFolder({folder});
    // No private folder: no check; the program runs on its own rather than trust names others can take.
    if (place.isEmpty())
        return;
    const QString base = place + QLatin1Char('/') + fileStem(name);
    m_lockName = base + QStringLiteral(".lock");
    m_serverName = base + QStringLiteral(".socket");
}

bool TSingleInstance::Check(const QStringList& arguments)
{
    if (m_lockName.isEmpty())
        return true;
    if (becomeFirst())
        return true;
    // The lock is held by a running copy: hand over. When it cannot be reached the program runs on its own.
    m_besideFirst = !handOver(arguments);
    return m_besideFirst;
}

TSingleInstance::LockResult TSingleInstance::takeLock()
{
    // A lock on the open file, held for the whole run; the system drops it with the process, so a copy that
    // crashed leaves nothing to clear. Nothing is written into the file: the start waits for no disk.
    const QByteArray name = QFile::encodeName(m_lockName);
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return LockResult::Unavailable;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(fd);
            return held ? LockResult::HeldByOther : LockResult::Unavailable;
        }
        // The copy before us may have removed the file between our open and our lock: only the file that is still
        // under the name counts.
        struct stat opened
        {};
        struct stat named
        {};
        if (::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino) {
            m_lockFd = fd;
            return LockResult::Taken;
        }
        ::close(fd);
    }
    return LockResult::Unavailable;
}

void TSingleInstance::releaseLock()
{
    if (m_lockFd < 0)
        return;
    // Removed while still held, so a start that opened it meanwhile sees the name gone and tries again.
    ::unlink(QFile::encodeName(m_lockName).constData());
    ::close(m_lockFd);
    m_lockFd = -1;
}

// One connection of a later start: its message is read as it arrives and handed over when the sender closes.
class TSingleInstance::Connection final : public QObject
{
public:
    Connection(TSingleInstance& owner, int descriptor)
        : QObject(&owner), m_owner(owner), m_descriptor(descriptor), m_notifier(descriptor, QSocketNotifier::Read)
    {
        ++m_owner.m_openConnections;
        connect(&m_notifier, &QSocketNotifier::activated, this,
                [this] { RunGuarded("TSingleInstance.receive", [this] { readArrived(); }); });
        // A hand-over ends with the sender closing; one that stays open without an end is dropped.
        QTimer::singleShot(kIdleCloseMs, this, [this] { end(); });
    }
    ~Connection() override
    {
        ::close(m_descriptor);
        --m_owner.m_openConnections;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

private:
    void readArrived()
    {
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::read(m_descriptor, chunk, sizeof chunk);
            if (n > 0) {
                m_message.append(chunk, static_cast<qsizetype>(n));
                if (m_message.size() > kMaxMessageBytes) {
                    end();
                    return;
                }
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            // The sender closed (or the connection broke): the message is complete.
            const QByteArray message = std::exchange(m_message, {});
            end();
            if (n == 0)
                m_owner.answer(m_descriptor, message);
            return;
        }
    }
    void end()
    {
        if (m_ended)
            return;
        m_ended = true;
        m_notifier.setEnabled(false);
        deleteLater();
    }

    TSingleInstance& m_owner;
    int m_descriptor;
    QSocketNotifier m_notifier;
    QByteArray m_message;
    bool m_ended = false;
};

TSingleInstance::~TSingleInstance()
{
    stopListening();
    // The connections still open go before the count they keep.
    const QObjectList all = children();
    for (QObject* child : all)
        if (auto* connection = dynamic_cast<Connection*>(child))
            delete connection;
    releaseLock();
}

namespace {

bool socketAddress(const QString& name, sockaddr_un& address)
{
    const QByteArray path = QFile::encodeName(name);
    address = {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return true;
}

} // namespace

bool TSingleInstance::becomeFirst()
{
    QDir().mkpath(QFileInfo(m_lockName).absolutePath());
    const LockResult lock = takeLock();
    if (lock != LockResult::Taken)
        return lock != LockResult::HeldByOther;
    // A plain local socket: the start loads no network library for it.
    sockaddr_un address{};
    if (!socketAddress(m_serverName, address))
        return true;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return true;
    // A socket left by a copy that crashed: ours now that we hold the lock.
    ::unlink(address.sun_path);
    // Only this user may connect; the folder is closed to everyone else as well.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 50) != 0) {
        ::close(fd);
        ::unlink(address.sun_path);
        return true;
    }
    m_listenFd = fd;
    m_listenNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_listenNotifier, &QSocketNotifier::activated, this,
            [this] { RunGuarded("TSingleInstance.newConnection", [this] { acceptConnection(); }); });
    return true;
}

void TSingleInstance::stopListening()
{
    if (m_listenFd < 0)
        return;
    delete m_listenNotifier;
    m_listenNotifier = nullptr;
    ::close(m_listenFd);
    m_listenFd = -1;
    ::unlink(QFile::encodeName(m_serverName).constData());
}

bool TSingleInstance::handOver(const QStringList& arguments)
{
    sockaddr_un address{};
    if (!socketAddress(m_serverName, address))
        return false;
    int fd = -1;
    for (int i = 0; i < kConnectTries && fd < 0; ++i) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            fd = -1;
            // The first copy may be between taking the lock and listening.
            QThread::msleep(kConnectWaitMs);
        }
    }
    if (fd < 0)
        return false;
    const ScopeExit closeSocket([fd] { ::close(fd); });
    // Only a copy of this user gets the names of this user's files, and only it may end this start.
    if (!isOwnUser(fd))
        return false;
    QByteArray message;
    {
        QDataStream out(&message, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        const QStringList sent = AbsoluteHandOverArguments(arguments, QDir::currentPath()).mid(0, kMaxArguments);
        out << kMagic << static_cast<quint32>(sent.size());
        for (const QString& argument : sent) {
            const QByteArray bytes = argument.toUtf8();
            out.writeBytes(bytes.constData(), static_cast<uint>(bytes.size()));
        }
    }
    if (message.size() > kMaxMessageBytes)
        return false;
    // A first copy that stops reading does not hold this start for long.
    const timeval sendLimit{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
    qsizetype written = 0;
    while (written < message.size()) {
        const ssize_t n =
            ::send(fd, message.constData() + written, static_cast<std::size_t>(message.size() - written), MSG_NOSIGNAL);
        if (n > 0)
            written += static_cast<qsizetype>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    // The end of the message; then the first copy's answer.
    ::shutdown(fd, SHUT_WR);
    if (written != message.size())
        return false;
    return awaitAnswer(fd) == kTaken;
}

char TSingleInstance::awaitAnswer(int fd) const
{
    // The first copy may be busy for a while (a calculation, a save, a slow disk): this start waits for its answer
    // and ends only once the case is known to be taken. Past the limit it gives up for good: with its end shut for
    // reading, an answer the first copy sends from then on fails there, and that copy drops the hand-over; one
    // sent before is still read here. So the case opens exactly once, here or there.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const qint64 left = AnswerWaitMs - clock.elapsed();
        if (left <= 0)
            break;
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            break;
        char reply = 0;
        ssize_t n = 0;
        do
            n = ::recv(fd, &reply, 1, 0);
        while (n < 0 && errno == EINTR);
        // Closed without an answer: the first copy was ending; this start opens the document itself.
        return n == 1 ? reply : kRefused;
    }
    ::shutdown(fd, SHUT_RD);
    char reply = 0;
    return ::recv(fd, &reply, 1, MSG_DONTWAIT) == 1 ? reply : kRefused;
}

void TSingleInstance::acceptConnection()
{
    for (;;) {
        const int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            // Out of descriptors: the waiting connection stays ready, so the notifier would fire again at once and
            // the program would do nothing else. Listening pauses for a moment; saves get their descriptors.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                pauseListening();
            return;
        }
        // Past the cap a connection is closed at once: a flood of them neither holds descriptors nor memory.
        if (m_openConnections >= kMaxConnections || !isOwnUser(client)) {
            ::close(client);
            continue;
        }
        new Connection(*this, client);
    }
}

void TSingleInstance::pauseListening()
{
    if (m_listenNotifier == nullptr || !m_listenNotifier->isEnabled())
        return;
    m_listenNotifier->setEnabled(false);
    QTimer::singleShot(kListenPauseMs, this, [this] {
        if (m_listenNotifier != nullptr)
            m_listenNotifier->setEnabled(true);
    });
}

bool TSingleInstance::isOwnUser(qintptr descriptor) const
{
    return PeerUserId && PeerUserId(descriptor) == static_cast<long>(::geteuid());
}

bool ParseHandOver(const QByteArray& message, QStringList& arguments)
{
    // Anything may arrive on the socket: every count and length is checked against what is left before it is
    // used, so nothing is allocated on the word of the sender.
    arguments.clear();
    QDataStream in(message);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint32 count = 0;
    QStringList read;
    in >> magic >> count;
    if (in.status() != QDataStream::Ok || magic != kMagic ||
        count > static_cast<quint32>(TSingleInstance::kMaxArguments))
        return false;
    for (quint32 i = 0; i < count; ++i) {
        quint32 length = 0;
        in >> length;
        const qint64 left = message.size() - in.device()->pos();
        if (in.status() != QDataStream::Ok || static_cast<qint64>(length) > left)
            return false;
        QByteArray bytes(static_cast<qsizetype>(length), Qt::Uninitialized);
        if (in.readRawData(bytes.data(), static_cast<int>(length)) != static_cast<int>(length))
            return false;
        read.push_back(QString::fromUtf8(bytes));
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return false;
    arguments = read;
    return true;
}

void TSingleInstance::answer(int descriptor, const QByteArray& message)
{
    QStringList arguments;
    const bool taking = ParseHandOver(message, arguments) && (!TakingHandOvers || TakingHandOvers()) &&
                        (OnHandOver || m_held.size() < static_cast<std::size_t>(kMaxHeld));
    const char reply = taking ? kTaken : kRefused;
    ssize_t n = 0;
    do
        n = ::send(descriptor, &reply, 1, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    // Taken only once the later start has the answer: one that stopped waiting opens the case itself.
    if (!taking || n != 1)
        return;
    if (m_window != nullptr)
        RestoreAndRaise(*m_window);
    if (OnHandOver)
        OnHandOver(arguments.mid(0, kMaxArguments));
    else
        m_held.push_back(arguments.mid(0, kMaxArguments));
}

void TSingleInstance::DeliverHeld()
{
    std::vector<QStringList> held = std::exchange(m_held, {});
    for (const QStringList& arguments : held)
        if (OnHandOver)
            OnHandOver(arguments);
}

void RestoreAndRaise(QWidget& window)
{
    if (window.isMinimized())
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

std::string HandOverDocument(const std::vector<std::string>& arguments) { return CommandLineFile(arguments); }

bool TakeHandOver(TVynHoofdForm& main, const std::vector<std::string>& arguments)
{
    // A question or dialog is open: it comes to the front and keeps the user's attention; nothing is opened
    // behind its back.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        RestoreAndRaise(*modal);
        return false;
    }
    if (!arguments.empty()) {
        const std::string first = Trim(arguments.front());
        if (first == "/s" || first == "/S") {
            // The framework's automatic opening reads the program's own arguments: lend it the handed ones.
            std::vector<std::string> own = std::exchange(main.CommandLineArguments, arguments);
            main.CheckAutoOpenBestand();
            main.CommandLineArguments = std::move(own);
            return true;
        }
    }
    const std::string file = HandOverDocument(arguments);
    if (file.empty())
        return true;
    // A name that leads nowhere is said before the save question is asked.
    const std::string path = main.StripDocumentExtension(file);
    const std::string extension = main.DocumentExtension();
    const std::string lower = LowerCaseAscii(extension);
    if (!FileExists(path + "." + extension) && !FileExists(path + "." + lower)) {
        ShowMessageBox("Het bestand " + file + " is niet gevonden.", TMsgDlgType::mtError, mbOK, 0);
        return true;
    }
    main.OpenByName(path);
    return true;
}
