#pragma once

#include <QByteArray>

#include <pugixml.hpp>

/// How the XML parts of a package are written.
namespace OpcXml
{

/// The document as the bytes of a part: UTF-8 without indentation, after the standalone declaration
/// that Office writes.
QByteArray partBytes(const pugi::xml_document& doc);

} // namespace OpcXml
