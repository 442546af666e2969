// The product profile reader: an INI file read with Windows private-profile
// semantics, guarded by a mutex so that a loader holding the lock across many
// reads cannot interleave with a single lookup. As with the Windows calls, an
// edit of the file is seen by the next lookup: the file is parsed again when
// its size, time stamp or identity has changed since the last parse.
#pragma once

#include <QByteArray>
#include <QString>
#include <mutex>
#include <string>
#include <vector>

// The parsed file. Sections and keys compare case-insensitively (ASCII), the
// first matching section and key win, values are trimmed, unquoted and cut to
// 2047 bytes. A missing file reads as empty.
class CIniFile {
public:
    explicit CIniFile(const QString &path);
    // Parses `content` as if it were the file (tests and fuzzing).
    static CIniFile FromBytes(const QByteArray &content);

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    bool ReadBool(const QString &section, const QString &key, bool def) const;
    // The raw value, or null when the section or key is missing.
    const QByteArray *Find(const QByteArray &section, const QByteArray &key) const;
    const QString &FileName() const { return m_path; }

private:
    CIniFile() = default;
    void parse(const QByteArray &content);

    struct Entry {
        QByteArray key;
        QByteArray value;
    };
    struct Section {
        QByteArray name;
        std::vector<Entry> entries;
    };
    QString m_path;
    std::vector<Section> m_sections;
};

// Reads an integer the way the profile's booleans are read: decimal, or
// hexadecimal with a leading '$' or "0x"; surrounding blanks allowed.
bool ParseProfileInt(const QByteArray &text, int &value);

class CThreadIni {
public:
    explicit CThreadIni(const QString &path, const QString &mutexName = QString());
    virtual ~CThreadIni();
    CThreadIni(const CThreadIni &) = delete;
    CThreadIni &operator=(const CThreadIni &) = delete;

    // Waits for the lock and returns the file object, parsed again first if
    // the file has changed; the caller must Unlock on every path. The object
    // stays the same while the lock is held.
    virtual CIniFile *Lock();
    virtual void Unlock();
    virtual QString ReadString(const QString &section, const QString &key, const QString &def);
    virtual QString ReadString(const char *section, const char *key, const char *def);
    virtual bool ReadBool(const QString &section, const QString &key, bool def);

    const QString &FileName() const { return m_path; }
    const QString &MutexName() const { return m_mutexName; }
    bool Named() const { return m_named; }

private:
    QString m_path;
    QString m_mutexName;
    bool m_named = false;
    // What the file looked like when it was parsed.
    struct Stamp {
        bool exists = false;
        long long inode = 0, size = 0, mtimeNs = 0;
        bool operator==(const Stamp &) const = default;
    };
    static Stamp StampOf(const QString &path);
    void RefreshIfChanged();

    Stamp m_stamp;
    CIniFile m_ini;
    bool m_racy = true; // changed too recently to trust the stamp
    int m_depth = 0;    // lock nesting
    std::recursive_mutex m_mutex;
};

// Holds the profile lock for a scope.
class CIniLock {
public:
    explicit CIniLock(CThreadIni &ini) : m_ini(ini), m_file(ini.Lock()) {}
    ~CIniLock() { m_ini.Unlock(); }
    CIniLock(const CIniLock &) = delete;
    CIniLock &operator=(const CIniLock &) = delete;
    CIniFile *file() const { return m_file; }

private:
    CThreadIni &m_ini;
    CIniFile *m_file;
};
