/*
 * Parses the product INI file into ordered sections of key/value entries and answers lookups from
 * that parse. CThreadIni adds a recursive mutex and parses again when the file's inode, size or
 * modification time differs from the last parse. Each lookup goes Lock, then RefreshIfChanged on
 * the outermost lock only, then the CIniFile query, then Unlock; CIniLock pairs the two calls for
 * a scope. Pointers from Find point into the parsed sections and stay valid only while the lock is
 * held, since the next refresh replaces m_ini.
 */
#include "threadini.h"

#include <QFile>
#include <climits>
#include <ctime>
#include <sys/stat.h>

namespace {

// Applied after quotes are stripped, so a quoted value of 2049 bytes keeps all 2047 bytes of its
// inside.
constexpr int kMaxValue = 2047;
// 100 ms: a file modified less than this long before it was parsed keeps being parsed again on
// every outermost lock.
constexpr long long kRacyWindowNs = 100'000'000; // well above a clock tick

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

QByteArray trimmed(const char *begin, const char *end)
{
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    return QByteArray(begin, end - begin);
}

bool equalsNoCase(const QByteArray &a, const QByteArray &b)
{
    return a.size() == b.size() && qstrnicmp(a.constData(), b.constData(), a.size()) == 0;
}

} // namespace

CIniFile::CIniFile(const QString &path) : m_path(path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        parse(file.readAll());
}

CIniFile CIniFile::FromBytes(const QByteArray &content)
{
    CIniFile ini;
    ini.parse(content);
    return ini;
}

// Lines end at CR or LF. For CRLF, the LF starts an empty line, which has no '=' and is skipped.
// Lines before the first section header and lines without '=' are dropped.
void CIniFile::parse(const QByteArray &content)
{
    Section *current = nullptr;
    const char *p = content.constData();
    const char *const end = p + content.size();
    while (p < end) {
        const char *eol = p;
        while (eol < end && *eol != '\n' && *eol != '\r')
            ++eol;
        const QByteArray line = trimmed(p, eol);
        p = eol < end ? eol + 1 : end;

        if (line.startsWith('[')) {
            // A header missing ']' takes the rest of the line as its name, so "[Product" names
            // section "Product".
            const int close = line.indexOf(']');
            const QByteArray name =
                trimmed(line.constData() + 1, line.constData() + (close < 0 ? line.size() : close));
            // A repeated section is kept apart; lookups only see the first.
            m_sections.push_back(Section{name, {}});
            current = &m_sections.back();
            continue;
        }
        const int eq = line.indexOf('=');
        if (current == nullptr || eq < 0)
            continue;
        const QByteArray key = trimmed(line.constData(), line.constData() + eq);
        QByteArray value = trimmed(line.constData() + eq + 1, line.constData() + line.size());
        // Quotes are removed only when both ends carry the same quote character: 'abc' becomes
        // abc, while "abc' is kept as written.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        if (value.size() > kMaxValue)
            value.truncate(kMaxValue);
        current->entries.push_back(Entry{key, value});
    }
}

// Only the first section whose name matches is searched, so a key that appears only in a later
// duplicate section is not found.
const QByteArray *CIniFile::Find(const QByteArray &section, const QByteArray &key) const
{
    for (const Section &s : m_sections) {
        if (!equalsNoCase(s.name, section))
            continue;
        for (const Entry &e : s.entries)
            if (equalsNoCase(e.key, key))
                return &e.value;
        return nullptr;
    }
    return nullptr;
}

QString CIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const QByteArray *v = Find(section.toUtf8(), key.toUtf8());
    return v ? QString::fromUtf8(*v) : def;
}

// Examples: "$FFFFFFFF" gives -1 and "-$10" gives -16. "-2147483648" is accepted, while
// "2147483648" fails the final range check. A bare sign, a bare "$" or "0x", or any other
// character fails.
bool ParseProfileInt(const QByteArray &text, int &value)
{
    const QByteArray t = trimmed(text.constData(), text.constData() + text.size());
    if (t.isEmpty())
        return false;
    int i = 0;
    bool negative = false;
    if (t[i] == '-' || t[i] == '+') {
        negative = t[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < t.size() && t[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= t.size())
        return false;
    // Checking the limit after every digit keeps v far inside the long long range however many
    // digits follow. The decimal limit is 2147483648 so that the minimum int can be negated into
    // range.
    long long v = 0;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * base + d;
        // hexadecimal takes the full 32-bit pattern ($FFFFFFFF is -1)
        if (v > (base == 16 ? 0xFFFFFFFFLL : 0x80000000LL))
            return false;
    }
    // A positive hex value is taken as a 32-bit pattern. A negative one is negated and must then
    // fit an int, so "-$80000001" fails.
    if (base == 16 && !negative) {
        value = int(uint32_t(v));
        return true;
    }
    if (negative)
        v = -v;
    if (v > INT_MAX || v < INT_MIN)
        return false;
    value = int(v);
    return true;
}

// A value that is not a number, such as "true", reads as `def`; any nonzero number reads as true.
bool CIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    const QByteArray *v = Find(section.toUtf8(), key.toUtf8());
    int n = 0;
    if (v == nullptr || !ParseProfileInt(*v, n))
        return def;
    return n != 0;
}

// A missing or unreadable file gives a stamp with exists false and zero fields, so both deleting
// and recreating the file count as changes.
CThreadIni::Stamp CThreadIni::StampOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {true, (long long)st.st_ino, (long long)st.st_size,
            st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

// The file is parsed here, but m_racy starts true, so the first Lock parses it again and then
// judges from the file's age whether the stamp can be trusted.
CThreadIni::CThreadIni(const QString &path, const QString &mutexName)
    : m_path(path), m_mutexName(mutexName), m_named(!mutexName.isEmpty()), m_stamp(StampOf(path)),
      m_ini(path)
{
}

CThreadIni::~CThreadIni() = default;

void CThreadIni::RefreshIfChanged()
{
    const Stamp now = StampOf(m_path);
    if (now == m_stamp && !m_racy)
        return;
    m_ini = CIniFile(m_path);
    m_stamp = now;
    // File times advance in clock ticks: a second edit within the tick of
    // the one just read would leave the stamp as it is. Until the file's time
    // is safely in the past, parse it again on every lookup.
    timespec clock{};
    clock_gettime(CLOCK_REALTIME, &clock);
    const long long nowNs = clock.tv_sec * 1000000000LL + clock.tv_nsec;
    // A missing file is never racy. A file edited 50 ms before this parse is racy, and stays so
    // until a lookup after the window parses it again and finds its time more than 100 ms old.
    m_racy = now.exists && nowNs - now.mtimeNs < kRacyWindowNs;
}

// Only the outermost Lock on a thread refreshes, so nested locks, and the Find pointers they hand
// out, all see one unchanged CIniFile.
CIniFile *CThreadIni::Lock()
{
    m_mutex.lock();
    if (m_depth++ == 0)
        RefreshIfChanged();
    return &m_ini;
}

// Must follow each Lock exactly once on the same thread, because the recursive mutex and m_depth
// both count the nesting.
void CThreadIni::Unlock()
{
    --m_depth;
    m_mutex.unlock();
}

QString CThreadIni::ReadString(const QString &section, const QString &key, const QString &def)
{
    const CIniLock lock(*this);
    return lock.file()->ReadString(section, key, def);
}

QString CThreadIni::ReadString(const char *section, const char *key, const char *def)
{
    return ReadString(QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(def));
}

bool CThreadIni::ReadBool(const QString &section, const QString &key, bool def)
{
    const CIniLock lock(*this);
    return lock.file()->ReadBool(section, key, def);
}
