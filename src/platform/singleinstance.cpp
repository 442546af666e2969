#include "singleinstance.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// The lock is an abstract-namespace UNIX socket: binding the same name twice
// fails with EADDRINUSE, and the kernel frees the name with the last
// descriptor, so a crashed holder never blocks the next start.

CNamedMutex::~CNamedMutex()
{
    Close();
}

CNamedMutex::Status CNamedMutex::Create(const std::string &name)
{
    Close();
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Failed;

    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string key = "setup-wizard-mutex/" + std::to_string(getuid()) + "/" + name;
    // sun_path[0] stays NUL: abstract namespace. Over-long names are cut.
    const size_t len = std::min(key.size(), sizeof addr.sun_path - 1);
    std::memcpy(addr.sun_path + 1, key.data(), len);
    const auto addrLen = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + len);

    if (bind(fd, reinterpret_cast<sockaddr *>(&addr), addrLen) != 0) {
        const int err = errno;
        ::close(fd);
        return err == EADDRINUSE ? AlreadyExists : Failed;
    }
    m_fd = fd;
    return Created;
}

void CNamedMutex::Close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}
