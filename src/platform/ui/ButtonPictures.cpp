/*
 * Loads a sheet image and its tab-separated index into a hash from (caption, size, state) to a
 * rectangle of the sheet. It then hands out pictures cut from that sheet, scaled when only another
 * size was drawn, and remembers each answer per requested key. The single process-wide instance
 * returned by current() is built lazily from the compiled-in resource; useFolder replaces its
 * whole content.
 */
#include "platform/ui/ButtonPictures.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdlib>
#include <limits>
#include <optional>

namespace {
const char kCompiledIn[] = ":/buttons";

ButtonPictures& currentPictures()
{
    // A function-local static built once, on the first call; the result of load is ignored, so a
    // missing resource leaves an empty set whose picture() always returns null.
    static ButtonPictures pictures = [] {
        ButtonPictures compiled;
        compiled.load(QString::fromLatin1(kCompiledIn));
        return compiled;
    }();
    return pictures;
}
} // namespace

const ButtonPictures& ButtonPictures::current()
{
    return currentPictures();
}

void ButtonPictures::useFolder(const QString& folder)
{
    ButtonPictures pictures;
    pictures.load(folder.isEmpty() ? QString::fromLatin1(kCompiledIn) : folder);
    // Assigns the sheet, index and cache together, so images cached from the previous folder do
    // not survive; references obtained from current() see the new content.
    currentPictures() = pictures;
}

bool ButtonPictures::load(const QString& folder)
{
    // Cleared first, so a failed load leaves no pictures rather than the previous ones.
    m_sheet = QImage();
    m_index.clear();
    m_cache.clear();
    const QDir dir(folder);
    QFile index(dir.filePath(QStringLiteral("buttons.txt")));
    QImage sheet(dir.filePath(QStringLiteral("buttons.png")));
    if (sheet.isNull() || !index.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QHash<Key, QRect> entries;
    QTextStream in(&index);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        bool ok[4] = {};
        // A line must have exactly six fields; otherwise the rect is null and therefore empty,
        // which rejects it below. Example: "hover\t0\t40\t120\t32\tOK" gives a 120×32 rect at
        // (0,40).
        const QRect rect = fields.size() == 6
            ? QRect(fields[1].toInt(&ok[0]), fields[2].toInt(&ok[1]), fields[3].toInt(&ok[2]), fields[4].toInt(&ok[3]))
            : QRect();
        std::optional<State> state;
        for (const State candidate : { State::Normal, State::Hover, State::Pressed, State::Disabled, State::Title }) {
            if (fields.value(0) == stateName(candidate))
                state = candidate;
        }
        // One bad line fails the whole load, and nothing is committed, because m_sheet and m_index
        // are only assigned after every line passes.
        if (!state || !(ok[0] && ok[1] && ok[2] && ok[3]) || rect.isEmpty() || !sheet.rect().contains(rect))
            return false;
        // A repeated key keeps the rectangle of its last line.
        entries.insert({ fields[5], rect.size(), *state }, rect);
    }
    m_sheet = sheet;
    m_index = entries;
    return true;
}

bool ButtonPictures::hasExact(const QString& caption, const QSize& size, State state) const
{
    return m_index.contains({ caption, size, state });
}

QImage ButtonPictures::picture(const QString& caption, const QSize& size, State state) const
{
    if (caption.isEmpty() || size.isEmpty())
        return {};
    const Key wanted { caption, size, state };
    if (const auto cached = m_cache.constFind(wanted); cached != m_cache.cend())
        return *cached;
    // The picture of this size, else the one of the nearest size.
    auto found = m_index.constFind(wanted);
    if (found == m_index.cend()) {
        int best = std::numeric_limits<int>::max();
        for (auto entry = m_index.cbegin(); entry != m_index.cend(); ++entry) {
            if (entry.key().caption != caption || entry.key().state != state)
                continue;
            // Uses the sum of width and height differences: asking for 100×30 with 120×32
            // (distance 22) and 80×30 (distance 20) drawn picks 80×30; on a tie the first entry in
            // hash order wins, because the test is strict.
            const int distance = std::abs(entry.key().size.width() - size.width())
                + std::abs(entry.key().size.height() - size.height());
            if (distance < best) {
                best = distance;
                found = entry;
            }
        }
    }
    if (found == m_index.cend())
        return {};
    QImage image = m_sheet.copy(found.value());
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Cached under the requested size, so the nearest-size search and the scaling run once per
    // key; the cache is mutable so this const method can fill it.
    m_cache.insert(wanted, image);
    return image;
}
