#include "platform/opc/CompoundFile.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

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
