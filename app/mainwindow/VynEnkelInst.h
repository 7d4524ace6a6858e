#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;
class TVynHoofdForm;

// One running copy serves every start of the program on one desktop. The first start holds a lock file and
// listens on a local socket, both in a folder only the user can enter (the runtime folder, or a folder of the
// user's own when that one is unusable); a later start finds the lock taken, hands its arguments to the first over
// the socket and ends without a window. Both ends check that the other runs as the same user. The check runs before anything else, so a
// start that gives way writes no settings and consumes no hand-over keys. Tested in
// tests/app/VynEnkelInst_test.cpp.

// The name of the program's instance.
inline constexpr char kSingleInstanceName[] = "Paldrim Desktop Quilvaart 2022";

class TSingleInstance final : public QObject
{
    Q_OBJECT

public:
    // At most this many arguments and bytes are taken from one hand-over; the rest is ignored.
    static constexpr int kMaxArguments = 64;
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;
    // A connection that has not ended its message by then is closed.
    static constexpr int kIdleCloseMs = 3000;
    // At most this many connections are open at once; one past them is closed unread.
    static constexpr int kMaxConnections = 32;
    // Listening pauses this long when the process has no descriptor left for a connection.
    static constexpr int kListenPauseMs = 250;

    // `folder` holds the lock file and the socket; empty: SingleInstanceFolder(). A folder that is not private to
    // the user (see ChooseSingleInstanceFolder) turns the check off: Check then lets every start run.
    explicit TSingleInstance(const std::string& name, const QString& folder = {}, QObject* parent = nullptr);
    ~TSingleInstance() override;

    // True: this process goes on and runs (it is the first, the check could not be made, or the running copy did
    // not take the hand-over). False: another copy runs and has taken `arguments`; this process must end (exit
    // code 0) without showing anything.
    [[nodiscard]] bool Check(const QStringList& arguments);
    // This process holds the lock and listens.
    [[nodiscard]] bool IsFirst() const { return m_listenFd >= 0; }
    // This process runs on its own while another copy holds the lock (its hand-over was refused or failed).
    [[nodiscard]] bool RunsBesideFirst() const { return m_besideFirst; }
    // How long a later start waits for the running copy's answer before it runs on its own.
    int AnswerWaitMs = 10000;

    // The window restored and raised at every hand-over.
    void SetWindow(QWidget* window) { m_window = window; }
    // Gets the arguments of every later start, after the window came to the front. What arrives before it is set
    // (while the program is still starting, in the nested loop of a start-up question) is held for DeliverHeld.
    std::function<void(const QStringList& arguments)> OnHandOver;
    // Hands what was held to OnHandOver, in the order it came.
    void DeliverHeld();
    // At most this many hand-overs are held; a later one is refused (the program is not taking them).
    static constexpr int kMaxHeld = 64;
    // Asked before a hand-over is taken: false refuses it (the program is ending, or has too many waiting). Every
    // hand-over is answered, so a later start that is refused, or gets no answer because this copy ended, runs
    // on its own and opens its document itself. Unset: every hand-over is taken.
    std::function<bool()> TakingHandOvers;

    // The user id of the process at the other end of a connected local socket, -1 when unknown (tests replace it).
    std::function<long(qintptr descriptor)> PeerUserId;

    [[nodiscard]] const QString& LockFileName() const { return m_lockName; }
    [[nodiscard]] const QString& ServerName() const { return m_serverName; }

private:
    enum class LockResult { Taken, HeldByOther, Unavailable };
    LockResult takeLock();
    void releaseLock();
    bool becomeFirst();
    bool handOver(const QStringList& arguments);
    class Connection;
    void stopListening();
    void acceptConnection();
    void pauseListening();
    // Answers a complete hand-over message on the connection, and takes it once the answer is sent.
    void answer(int descriptor, const QByteArray& message);
    // The running copy's answer; a refusal when none came (the connection closed, or the wait ran out).
    [[nodiscard]] char awaitAnswer(int fd) const;
    [[nodiscard]] bool isOwnUser(qintptr descriptor) const;

    QString m_lockName;
    QString m_serverName;
    int m_lockFd = -1;
    int m_listenFd = -1;
    QSocketNotifier* m_listenNotifier = nullptr;
    int m_openConnections = 0;
    bool m_besideFirst = false;
    QPointer<QWidget> m_window;
    std::vector<QStringList> m_held;
};

// The first of `candidates` that is a folder of this user closed to everyone else (a missing one is made so);
// empty when none is.
[[nodiscard]] QString ChooseSingleInstanceFolder(const QStringList& candidates);
// Where the lock file and the socket live: $XDG_RUNTIME_DIR when it is a private folder of the user (no link, mode
// 0700), else "Zorpa2022-run" in $XDG_CACHE_HOME (or ~/.cache); empty when neither can be had.
[[nodiscard]] QString SingleInstanceFolder();

// The arguments as they are handed over: the document (the arguments before the first switch, or the one after
// "/s") as a full path from `workingFolder`, as the running copy has a folder of its own.
[[nodiscard]] QStringList AbsoluteHandOverArguments(const QStringList& arguments, const QString& workingFolder);

// Brings the window back from the task bar and to the front.
void RestoreAndRaise(QWidget& window);

// The document a hand-over names: the arguments before the first switch ("/x"), joined by blanks; empty when
// there is none.
[[nodiscard]] std::string HandOverDocument(const std::vector<std::string>& arguments);

// What the main window does with a later start's arguments (cp1252): "/s" runs the framework's automatic
// opening; a document is opened by name, the save question first (a name that leads to no file is reported and
// opens nothing). While a modal window is open only that window comes to the front and nothing is done: false (the
// caller keeps the arguments for when it has closed); true otherwise.
bool TakeHandOver(TVynHoofdForm& main, const std::vector<std::string>& arguments);

// Reads a hand-over message: the magic, a count of at most TSingleInstance::kMaxArguments and that many
// length-prefixed UTF-8 texts, nothing after them. False (and no arguments) for anything else.
[[nodiscard]] bool ParseHandOver(const QByteArray& message, QStringList& arguments);
