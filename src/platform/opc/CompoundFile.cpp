#include "platform/opc/CompoundFile.h"

#include <QString>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <optional>
#include <vector>

namespace CompoundFile {
namespace {

constexpr quint32 kMaxRegularSector = 0xFFFFFFFA;
constexpr quint32 kNoStream = 0xFFFFFFFF;
constexpr int kHeaderFatSlots = 109;
constexpr int kEntryBytes = 128;
// Office writes a few dozen entries; a directory past this is not one to read.
constexpr size_t kMaxEntries = 65536;
constexpr quint8 kStream = 2;
constexpr quint8 kRoot = 5;

struct Entry
{
    QString name;
    quint8 type = 0;
    quint32 left = kNoStream;
    quint32 right = kNoStream;
    quint32 child = kNoStream;
};

/// Sectors, the allocation table and the directory of one file. Every number read from the file is checked
/// before it is used, and every chain is followed at most as many steps as the file has sectors.
class Reader
{
public:
    explicit Reader(const QByteArray& bytes)
        : m_bytes(bytes)
    {
    }

    std::optional<std::vector<Entry>> directory()
    {
        if (m_bytes.size() < 512 || !m_bytes.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")) || u16(28) != 0xFFFE)
            return std::nullopt;
        const quint16 shift = u16(30);
        if (shift != 9 && shift != 12)
            return std::nullopt;
        m_sectorBytes = qint64(1) << shift;
        m_sectors = quint32((m_bytes.size() - 1) / m_sectorBytes); // the header takes the first sector's room
        if (!readFatSectors())
            return std::nullopt;

        std::vector<Entry> entries;
        quint32 sector = u32(48);
        for (quint32 steps = 0; sector != kEndOfChain; ++steps) {
            if (steps >= m_sectors || !inFile(sector))
                return std::nullopt;
            for (qint64 at = offset(sector); at + kEntryBytes <= offset(sector) + m_sectorBytes; at += kEntryBytes) {
                if (at + kEntryBytes > m_bytes.size() || entries.size() >= kMaxEntries)
                    return std::nullopt;
                entries.push_back(entry(at));
            }
            const std::optional<quint32> next = nextSector(sector);
            if (!next)
                return std::nullopt;
            sector = *next;
        }
        if (entries.empty() || entries.front().type != kRoot)
            return std::nullopt;
        return entries;
    }

private:
    static constexpr quint32 kEndOfChain = 0xFFFFFFFE;

    quint16 u16(qint64 at) const { return qFromLittleEndian<quint16>(m_bytes.constData() + at); }
    quint32 u32(qint64 at) const { return qFromLittleEndian<quint32>(m_bytes.constData() + at); }
    qint64 offset(quint32 sector) const { return (qint64(sector) + 1) * m_sectorBytes; }
    bool inFile(quint32 sector) const { return sector <= kMaxRegularSector && sector < m_sectors; }
    quint32 perSector() const { return quint32(m_sectorBytes / 4); }

    /// Where the sectors of the allocation table lie: the header's first 109, then the chain of sectors that
    /// list the rest.
    bool readFatSectors()
    {
        const quint32 count = u32(44);
        if (count > m_sectors)
            return false;
        for (int i = 0; i < kHeaderFatSlots && m_fatSectors.size() < count; ++i)
            m_fatSectors.push_back(u32(76 + 4 * i));
        quint32 sector = u32(68);
        for (quint32 steps = 0; m_fatSectors.size() < count; ++steps) {
            if (steps >= m_sectors || !inFile(sector) || offset(sector) + m_sectorBytes > m_bytes.size())
                return false;
            for (quint32 i = 0; i + 1 < perSector() && m_fatSectors.size() < count; ++i)
                m_fatSectors.push_back(u32(offset(sector) + 4 * i));
            sector = u32(offset(sector) + m_sectorBytes - 4);
        }
        return true;
    }

    std::optional<quint32> nextSector(quint32 sector) const
    {
        const quint32 index = sector / perSector();
        if (index >= m_fatSectors.size() || !inFile(m_fatSectors[index]))
            return std::nullopt;
        const qint64 at = offset(m_fatSectors[index]) + 4 * (sector % perSector());
        if (at + 4 > m_bytes.size())
            return std::nullopt;
        return u32(at);
    }

    Entry entry(qint64 at) const
    {
        Entry e;
        // The name's length counts its bytes with the closing null.
        const int units = std::min<int>(u16(at + 64), 64) / 2;
        for (int i = 0; i + 1 < units; ++i)
            e.name += QChar(u16(at + 2 * i));
        e.type = quint8(m_bytes.at(at + 66));
        e.left = u32(at + 68);
        e.right = u32(at + 72);
        e.child = u32(at + 76);
        return e;
    }

    const QByteArray& m_bytes;
    qint64 m_sectorBytes = 512;
    quint32 m_sectors = 0;
    std::vector<quint32> m_fatSectors;
};

/// The names of the streams right under the root storage: its children are a tree by left and right siblings.
QStringList rootStreams(const std::vector<Entry>& entries)
{
    QStringList names;
    std::vector<bool> seen(entries.size(), false);
    std::vector<quint32> pending { entries.front().child };
    while (!pending.empty()) {
        const quint32 id = pending.back();
        pending.pop_back();
        if (id >= entries.size() || seen[id])
            continue;
        seen[id] = true;
        const Entry& e = entries[id];
        if (e.type == kStream)
            names << e.name;
        pending.push_back(e.left);
        pending.push_back(e.right);
    }
    return names;
}

} // namespace

bool isEncryptedPackage(const QByteArray& bytes)
{
    const std::optional<std::vector<Entry>> entries = Reader(bytes).directory();
    if (!entries)
        return false;
    const QStringList names = rootStreams(*entries);
    return names.contains(QStringLiteral("EncryptionInfo"), Qt::CaseInsensitive)
        && names.contains(QStringLiteral("EncryptedPackage"), Qt::CaseInsensitive);
}

} // namespace CompoundFile
