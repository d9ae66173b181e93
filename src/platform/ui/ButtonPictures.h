#pragma once

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

/// The drawn pictures of the system's buttons. Every PictureButton with a caption, and every HotSpot with a
/// text, in the forms' .ui files gets its caption drawn at build time (resources/MenuArt.cpp, the tool that
/// draws the menu panels) as a rounded, coloured picture in four states, at the size the form gives it. Nothing
/// else is needed for a new page: a PictureButton with its caption (its text) in the page's .ui file is drawn,
/// and shows its picture by itself. A button sized by code shows the picture of its caption scaled. The title
/// pictures of the pages (TitlePicture) are drawn the same way, in the one state Title.
///
/// The pictures are compiled in under ":/buttons" as one sheet, "buttons.png", and its index, "buttons.txt":
/// one line per picture, tab-separated: state (normal, hover, pressed, disabled, title), x, y, width, height,
/// caption.
class ButtonPictures
{
public:
    enum class State
    {
        Normal,
        Hover,
        Pressed,
        Disabled,
        Title, ///< a page's title picture, not a button
    };

    /// The pictures compiled into the program, loaded at the first use.
    static const ButtonPictures& current();
    /// Makes the pictures of `folder` current (a test's); an empty folder brings back the compiled-in ones.
    static void useFolder(const QString& folder);

    /// Loads the sheet and its index from `folder`; false when either is missing or the index is damaged.
    bool load(const QString& folder);

    /// The picture of `caption` in `state` at `size`; a caption drawn only at other sizes gives its picture of
    /// the nearest size, scaled. Null when the caption was not drawn.
    QImage picture(const QString& caption, const QSize& size, State state) const;
    /// Whether `caption` was drawn at exactly `size` (in `state`).
    bool hasExact(const QString& caption, const QSize& size, State state = State::Normal) const;

    /// The name of a state in the index.
    static QString stateName(State state)
    {
        switch (state) {
        case State::Hover: return QStringLiteral("hover");
        case State::Pressed: return QStringLiteral("pressed");
        case State::Disabled: return QStringLiteral("disabled");
        case State::Title:
            return QStringLiteral("title");
        case State::Normal: break;
        }
        return QStringLiteral("normal");
    }

private:
    struct Key
    {
        QString caption;
        QSize size;
        State state;
        bool operator==(const Key& other) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed)
    {
        return qHashMulti(seed, key.caption, key.size.width(), key.size.height(), int(key.state));
    }

    QImage m_sheet;
    QHash<Key, QRect> m_index;
    mutable QHash<Key, QImage> m_cache;
};
