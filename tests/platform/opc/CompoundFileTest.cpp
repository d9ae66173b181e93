#include "platform/opc/CompoundFile.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

QByteArray corpusFile(const char* name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

quint32 u32(const QByteArray& bytes, qint64 at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }

void setU32(QByteArray& bytes, qint64 at, quint32 value) { qToLittleEndian(value, bytes.data() + at); }

/// Where the directory of a file of 512-byte sectors begins.
qint64 directoryAt(const QByteArray& bytes) { return (qint64(u32(bytes, 48)) + 1) * 512; }

constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;

/// A compound file holding an encrypted package's two streams, in sectors of 2^`shift` bytes: `fatCount` sectors of
/// allocation table, the header listing the first 109 and a chain of sectors after them listing the rest, and a
/// directory of one sector. The directory comes first and the chain last when `directoryFirst`; else the directory
/// lies last, where the last allocation sector maps it.
QByteArray encryptedCompoundFile(int shift, quint32 fatCount, bool directoryFirst = false)
{
    const qint64 sectorBytes = qint64(1) << shift;
    const quint32 perSector = quint32(sectorBytes / 4);
    const quint32 listed = perSector - 1; // by each sector of the chain, which ends with the next one's number
    const quint32 chainCount = fatCount > 109 ? (fatCount - 109 + listed - 1) / listed : 0;
    const quint32 firstFat = directoryFirst ? 1 : 0;
    const quint32 chainAt = firstFat + fatCount;
    const quint32 directory = directoryFirst ? 0 : std::max(chainAt + chainCount, fatCount * perSector - 2);
    const quint32 sectors = std::max(chainAt + chainCount, directory + 1);
    QByteArray bytes((qint64(sectors) + 1) * sectorBytes, '\0');
    const auto sectorAt = [&](quint32 sector) { return (qint64(sector) + 1) * sectorBytes; };

    bytes.replace(0, 8, QByteArray::fromHex("D0CF11E0A1B11AE1"));
    qToLittleEndian<quint16>(0x3E, bytes.data() + 24);
    qToLittleEndian<quint16>(shift == 12 ? 4 : 3, bytes.data() + 26);
    qToLittleEndian<quint16>(0xFFFE, bytes.data() + 28);
    qToLittleEndian<quint16>(quint16(shift), bytes.data() + 30);
    qToLittleEndian<quint16>(6, bytes.data() + 32);
    setU32(bytes, 44, fatCount);
    setU32(bytes, 48, directory);
    setU32(bytes, 56, 4096);
    setU32(bytes, 60, kEndOfChain);
    setU32(bytes, 68, chainCount ? chainAt : kEndOfChain);
    setU32(bytes, 72, chainCount);
    for (quint32 i = 0; i < 109; ++i)
        setU32(bytes, 76 + 4 * i, i < fatCount ? firstFat + i : kFree);
    for (quint32 c = 0; c < chainCount; ++c) {
        const qint64 at = sectorAt(chainAt + c);
        for (quint32 i = 0; i < listed; ++i) {
            const quint32 fat = 109 + c * listed + i;
            setU32(bytes, at + 4 * i, fat < fatCount ? firstFat + fat : kFree);
        }
        setU32(bytes, at + 4 * listed, c + 1 < chainCount ? chainAt + c + 1 : kEndOfChain);
    }
    // The allocation table: every sector free but the directory's one sector, and the table's own and its chain's.
    for (quint32 f = 0; f < fatCount; ++f)
        for (quint32 i = 0; i < perSector; ++i)
            setU32(bytes, sectorAt(firstFat + f) + 4 * i, kFree);
    const auto allocate = [&](quint32 sector, quint32 value) {
        setU32(bytes, sectorAt(firstFat + sector / perSector) + 4 * (sector % perSector), value);
    };
    for (quint32 f = 0; f < fatCount; ++f)
        allocate(firstFat + f, 0xFFFFFFFD);
    for (quint32 c = 0; c < chainCount; ++c)
        allocate(chainAt + c, 0xFFFFFFFC);
    allocate(directory, kEndOfChain);

    // The root, whose child is "EncryptionInfo", whose right sibling is "EncryptedPackage"; the rest unused.
    const auto entry = [&](int index, const QString& name, quint8 type, quint32 right, quint32 child) {
        const qint64 at = sectorAt(directory) + 128 * index;
        for (qsizetype i = 0; i < name.size(); ++i)
            qToLittleEndian<quint16>(name[i].unicode(), bytes.data() + at + 2 * i);
        qToLittleEndian<quint16>(quint16(2 * (name.size() + 1)), bytes.data() + at + 64);
        bytes[at + 66] = char(type);
        setU32(bytes, at + 68, kFree);
        setU32(bytes, at + 72, right);
        setU32(bytes, at + 76, child);
    };
    entry(0, QStringLiteral("Root Entry"), 5, kFree, 1);
    entry(1, QStringLiteral("EncryptionInfo"), 2, 2, kFree);
    entry(2, QStringLiteral("EncryptedPackage"), 2, kFree, kFree);
    for (int i = 3; i < sectorBytes / 128; ++i)
        entry(i, QString(), 0, kFree, kFree);
    return bytes;
}

} // namespace

// A password-protected package is known by its streams, read through the file's own directory; anything else in a
// compound file, readable or not, is not one, and no number read from the file takes the reading out of bounds.
TEST(CompoundFile, KnowsAnEncryptedPackageByItsDirectory)
{
    const QByteArray encrypted = corpusFile("encrypted.docx");
    ASSERT_FALSE(encrypted.isEmpty());
    struct Case
    {
        const char* what;
        QByteArray bytes;
        std::function<void(QByteArray&)> change;
        bool expected;
    };
    const Case cases[] = {
        { "an encrypted package", encrypted, {}, true },
        { "a legacy Word file", corpusFile("legacy-word.docx"), {}, false },
        { "the signature and nothing else", QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0'), {},
            false },
        { "an encryption stream of another name", encrypted,
            [](QByteArray& b) {
                const QByteArray name = QStringLiteral("EncryptionInfo").toUtf8();
                QByteArray utf16;
                for (char c : name)
                    utf16 += QByteArray(1, c) + QByteArray(1, '\0');
                b.replace(utf16, QByteArray(utf16).replace(26, 1, "x"));
            },
            false },
        { "cut after its header", encrypted, [](QByteArray& b) { b.truncate(600); }, false },
        { "cut inside its directory", encrypted, [](QByteArray& b) { b.truncate(int(directoryAt(b)) + 200); }, false },
        { "a directory past the end", encrypted, [](QByteArray& b) { setU32(b, 48, 0x00FFFFFF); }, false },
        { "more allocation sectors than the file has", encrypted, [](QByteArray& b) { setU32(b, 44, 0xFFFFFFF0); },
            false },
        { "an allocation sector past the end", encrypted, [](QByteArray& b) { setU32(b, 76, 0x7FFFFFFF); }, false },
        { "a directory chain that comes back to itself", encrypted,
            [](QByteArray& b) {
                const quint32 directory = u32(b, 48);
                setU32(b, (qint64(u32(b, 76)) + 1) * 512 + 4 * directory, directory);
            },
            false },
        { "sectors of an unknown size", encrypted, [](QByteArray& b) { b[30] = 20; }, false },
        { "siblings that point back at themselves", encrypted,
            [](QByteArray& b) {
                const qint64 root = directoryAt(b);
                const quint32 child = u32(b, root + 76);
                const quint32 right = u32(b, root + 128 * child + 72);
                setU32(b, root + 128 * right + 68, child);
            },
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = c.bytes;
        if (c.change)
            c.change(bytes);
        EXPECT_EQ(CompoundFile::isEncryptedPackage(bytes), c.expected);
    }
}

// Files in every shape the format allows are read to their directory: sectors of 4,096 bytes, and an allocation table
// of more sectors than the header lists, the rest listed by a chain of sectors. A file whose chain is cut off, or
// whose last entry claims a name of 0xFFFF bytes, is read no further than its bytes.
TEST(CompoundFile, ReadsEveryShapeOfDirectoryWithinItsBytes)
{
    const QByteArray large = encryptedCompoundFile(12, 1);
    // 237 allocation sectors: 109 in the header, 128 in a chain of two sectors; the directory lies where the last
    // one of them maps it.
    const QByteArray chained = encryptedCompoundFile(9, 237);
    // 110, the last listed by a chain that ends the file.
    const QByteArray chainLast = encryptedCompoundFile(9, 110, true);
    struct Case
    {
        const char* what;
        QByteArray bytes;
        std::function<void(QByteArray&)> change;
        bool expected;
    };
    const Case cases[] = {
        { "sectors of 512 bytes", encryptedCompoundFile(9, 1), {}, true },
        { "sectors of 4,096 bytes", large, {}, true },
        { "sectors of 4,096 bytes read as 512", large, [](QByteArray& b) { b[30] = 9; }, false },
        { "more allocation sectors than the header lists", chained, {}, true },
        { "more allocation sectors than the header lists, the chain last", chainLast, {}, true },
        { "the chain listing them cut off", chainLast, [](QByteArray& b) { b.truncate(b.size() - 100); }, false },
        { "the chain's second sector past the end", chained,
            [](QByteArray& b) { setU32(b, (qint64(u32(b, 68)) + 1) * 512 + 508, 0x00FFFFFF); }, false },
        { "a last entry whose name is 0xFFFF bytes long", large,
            [](QByteArray& b) { qToLittleEndian<quint16>(0xFFFF, b.data() + b.size() - 128 + 64); }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = c.bytes;
        if (c.change)
            c.change(bytes);
        EXPECT_EQ(CompoundFile::isEncryptedPackage(bytes), c.expected);
    }
}
