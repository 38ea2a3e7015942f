#include "platform/TerminationRequests.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int requests[] = {SIGTERM, SIGHUP, SIGINT};

// The socket the handler writes to; -1 while no object lives.
volatile sig_atomic_t requestSocket = -1;

extern "C" void noteRequest(int signal)
{
    const int saved = errno;
    const int socket = requestSocket;
    if (socket >= 0) {
        const unsigned char number = static_cast<unsigned char>(signal);
        // Non-blocking: a full socket already holds requests enough.
        [[maybe_unused]] const ssize_t written = ::write(socket, &number, 1);
    }
    errno = saved;
}

} // namespace

TerminationRequests::TerminationRequests(std::function<void(int signal)> onRequest, QObject* parent)
    : QObject(parent)
    , m_onRequest(std::move(onRequest))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_sockets) != 0) {
        // Without the socket the signals keep their default handling: ending at once.
        m_sockets[0] = m_sockets[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readRequests(); });
    requestSocket = m_sockets[0];
    struct sigaction action {};
    action.sa_handler = noteRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : requests)
        ::sigaction(signal, &action, nullptr);
}

void TerminationRequests::storeClosed()
{
    if (m_sockets[0] < 0)
        return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : requests)
        ::sigaction(signal, &action, nullptr);
}

TerminationRequests::~TerminationRequests()
{
    if (m_sockets[0] < 0)
        return;
    storeClosed();
    requestSocket = -1;
    ::close(m_sockets[0]);
    ::close(m_sockets[1]);
}

void TerminationRequests::readRequests()
{
    unsigned char numbers[16];
    ssize_t count = 0;
    while ((count = ::read(m_sockets[1], numbers, sizeof numbers)) > 0) {
        // A request that comes while one is being answered (a question it asks the owner
        // runs the event loop) is the same request again.
        if (m_answering)
            continue;
        m_answering = true;
        m_onRequest(numbers[0]);
        m_answering = false;
    }
}
