#include "platform/word/model/DrawingSizes.h"

#include "platform/opc/OpcXml.h"
#include "platform/word/model/WordMeasures.h"

#include <cstring>
#include <set>
#include <vector>

namespace DrawingSizes {

namespace {

bool isSize(const pugi::xml_node& node)
{
    const char* name = node.name();
    return std::strcmp(name, "wp:extent") == 0 || std::strcmp(name, "a:ext") == 0 || std::strcmp(name, "a:chExt") == 0;
}

/// A size as Word reads it: a whole number of EMU, one past the largest read as the largest, a zero with a minus sign
/// ("-0") as 0; nullopt for any other (a fraction, an exponent, a size below 0, no number), which Word refuses to open.
std::optional<qint64> wordSize(const QString& written)
{
    const QString text = written.trimmed();
    const bool negative = text.startsWith(u'-');
    qsizetype i = negative || text.startsWith(u'+') ? 1 : 0;
    if (i == text.size())
        return std::nullopt;
    for (; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9' || (negative && text[i] != u'0'))
            return std::nullopt;
    return negative ? 0 : WordMeasures::emu(text);
}

/// The child of the outermost run above `node` that holds it; null outside runs.
pugi::xml_node outermostRunContent(pugi::xml_node node)
{
    pugi::xml_node content;
    for (pugi::xml_node at = node; at.parent(); at = at.parent())
        if (std::strcmp(at.parent().name(), "w:r") == 0)
            content = at;
    return content;
}

} // namespace

void bound(pugi::xml_node root, const std::function<void(pugi::xml_node run, const QString& what)>& lost)
{
    std::vector<std::pair<pugi::xml_node, QString>> refused;
    OpcXml::walk(
        root,
        [&](const pugi::xml_node& node) {
            if (node.type() != pugi::node_element || !isSize(node))
                return;
            for (const char* name : { "cx", "cy" }) {
                pugi::xml_attribute size = node.attribute(name);
                if (!size)
                    continue;
                const QString written = QString::fromUtf8(size.value());
                const std::optional<qint64> emu = wordSize(written);
                if (!emu) {
                    // Outside a run (where no drawing stands) there is nothing to leave out: the size is none.
                    if (const pugi::xml_node content = outermostRunContent(node))
                        refused.emplace_back(content,
                            QStringLiteral("圖形大小 %1=\"%2\" 不是 0 以上的整數").arg(QLatin1String(name), written));
                    else
                        size.set_value(0);
                } else if (QString::number(*emu) != written) {
                    size.set_value(static_cast<long long>(*emu));
                }
            }
        },
        [](const pugi::xml_node&) {});
    // Sizes under one run's content take it once; the contents of different outermost runs never hold each other.
    std::set<const void*> gone;
    for (const auto& [content, what] : refused) {
        if (!gone.insert(content.internal_object()).second)
            continue;
        pugi::xml_node run = content.parent();
        lost(run, what);
        run.remove_child(content);
    }
}

} // namespace DrawingSizes
