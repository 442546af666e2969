// Named-mutex stand-in for the single-instance check: a per-user lock that
// the system releases when the holding process ends, however it ends.
#pragma once

#include <string>

class CNamedMutex {
public:
    enum Status { Created, AlreadyExists, Failed };

    CNamedMutex() = default;
    ~CNamedMutex();
    CNamedMutex(const CNamedMutex &) = delete;
    CNamedMutex &operator=(const CNamedMutex &) = delete;

    // Takes the lock called `name` for this user. Created: this object holds
    // it now; AlreadyExists: another live process holds it.
    Status Create(const std::string &name);
    void Close();
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
