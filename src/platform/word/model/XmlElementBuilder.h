#pragma once

#include "platform/word/model/XmlElement.h"

#include <QString>

#include <utility>
#include <vector>

namespace XmlElementBuilder {

/// An element built whole, for the drawings the papers write themselves.
inline XmlElement element(const QString& name, std::vector<std::pair<QString, QString>> attributes = {},
    std::vector<XmlElement> children = {})
{
    XmlElement e(name);
    e.attributes = std::move(attributes);
    e.children = std::move(children);
    return e;
}

} // namespace XmlElementBuilder
