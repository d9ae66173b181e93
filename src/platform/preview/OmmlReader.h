#pragma once

#include "platform/preview/MathNode.h"

#include <vector>

struct XmlElement;

/// Reads equations of Word's equation editor (OMML, the m: elements a paragraph keeps as XML). The papers copy
/// equations as they are; it is the preview that reads them.
namespace OmmlReader {

/// How deep the structures of an equation are read: what lies deeper is read as its text, on the line.
inline constexpr int kMaxDepth = 24;

/// A display equation (m:oMathPara): its equations, each on a line of its own, and how they stand on their lines.
struct Display
{
    std::vector<MathNode> equations;
    /// 0 left, 1 centre, 2 right
    int alignment = 1;
};

/// The equation an m:oMath holds, as a row.
MathNode equation(const XmlElement& oMath);

/// The equations of an m:oMathPara.
Display display(const XmlElement& oMathPara);

} // namespace OmmlReader
