#include "app/VynEnkelInst.h"

#include "base/FileUtils.h"
#include "base/MessageBox.h"
#include "base/StrTypes.h"
#include "framework/VynHoofdForm.h"
#include "platform/EventGuard.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <utility>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr quint32 kMagic = 0x5A4F5250; // "ZORP"
constexpr int kConnectTries = 20;
constexpr int kConnectWaitMs = 100;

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

TSingleInstance::~TSingleInstance()
{
    if (m_server != nullptr) {
        m_server->close();
        QLocalServer::removeServer(m_serverName);
    }
    releaseLock();
}

bool TSingleInstance::Check(const QStringList& arguments)
{
    if (m_lockName.isEmpty())
        return true;
    if (becomeFirst())
        return true;
    // The lock is held by a running copy: hand over. When it cannot be reached the program runs on its own.
    return !handOver(arguments);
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

bool TSingleInstance::becomeFirst()
{
    QDir().mkpath(QFileInfo(m_lockName).absolutePath());
    const LockResult lock = takeLock();
    if (lock != LockResult::Taken)
        return lock != LockResult::HeldByOther;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a copy that crashed: ours now that we hold the lock.
    QLocalServer::removeServer(m_serverName);
    if (!m_server->listen(m_serverName)) {
        delete m_server;
        m_server = nullptr;
        return true;
    }
    connect(m_server, &QLocalServer::newConnection, this,
            [this] { RunGuarded("TSingleInstance.newConnection", [this] { acceptConnection(); }); });
    return true;
}

bool TSingleInstance::handOver(const QStringList& arguments)
{
    QLocalSocket socket;
    for (int i = 0; i < kConnectTries; ++i) {
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(kConnectWaitMs))
            break;
        socket.abort();
        // The first copy may be between taking the lock and listening.
        QThread::msleep(kConnectWaitMs);
    }
    if (socket.state() != QLocalSocket::ConnectedState)
        return false;
    // Only a copy of this user gets the names of this user's files, and only it may end this start.
    if (!isOwnUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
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
    socket.write(message);
    const bool written = socket.waitForBytesWritten(2000) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
    return written;
}

void TSingleInstance::acceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!isOwnUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A hand-over ends with the sender closing; one that stays open without an end is dropped.
        QTimer::singleShot(kIdleCloseMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, socket, [socket] {
            if (socket->bytesAvailable() > kMaxMessageBytes)
                socket->abort();
        });
        connect(socket, &QLocalSocket::disconnected, this,
                [this, socket] { RunGuarded("TSingleInstance.disconnected", [this, socket] { receive(socket); }); });
        if (socket->state() != QLocalSocket::ConnectedState)
            receive(socket);
    }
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

void TSingleInstance::receive(QLocalSocket* socket)
{
    socket->disconnect(this);
    socket->deleteLater();
    const QByteArray message = socket->read(kMaxMessageBytes);
    QStringList arguments;
    if (!ParseHandOver(message, arguments))
        return;
    if (m_window != nullptr)
        RestoreAndRaise(*m_window);
    if (OnHandOver)
        OnHandOver(arguments.mid(0, kMaxArguments));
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

void TakeHandOver(TVynHoofdForm& main, const std::vector<std::string>& arguments)
{
    // A question or dialog is open: it comes to the front and keeps the user's attention; nothing is opened
    // behind its back.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        RestoreAndRaise(*modal);
        return;
    }
    if (!arguments.empty()) {
        const std::string first = Trim(arguments.front());
        if (first == "/s" || first == "/S") {
            // The framework's automatic opening reads the program's own arguments: lend it the handed ones.
            std::vector<std::string> own = std::exchange(main.CommandLineArguments, arguments);
            main.CheckAutoOpenBestand();
            main.CommandLineArguments = std::move(own);
            return;
        }
    }
    const std::string file = HandOverDocument(arguments);
    if (file.empty())
        return;
    // A name that leads nowhere is said before the save question is asked.
    const std::string path = main.StripDocumentExtension(file);
    const std::string extension = main.DocumentExtension();
    const std::string lower = LowerCaseAscii(extension);
    if (!FileExists(path + "." + extension) && !FileExists(path + "." + lower)) {
        ShowMessageBox("Het bestand " + file + " is niet gevonden.", TMsgDlgType::mtError, mbOK, 0);
        return;
    }
    main.OpenByName(path);
}
