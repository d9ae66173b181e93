/*
 * Builds Word math (OMML) markup as strings, so tests can write equations the way Word does. Each
 * structure builder takes inner markup that has already been built, so callers compose equations
 * by nesting calls, and every builder except run embeds the shared control properties. Finally,
 * equation wraps content in m:oMath, and display puts that inside a centred m:oMathPara paragraph.
 */
#include "paper/fit/EquationWriting.h"

namespace EquationWriting {

namespace {

/// The control properties Word writes in each structure.
const QString kControl = QStringLiteral(
    "<m:ctrlPr><w:rPr><w:rFonts w:ascii=\"Cambria Math\" w:hAnsi=\"Cambria Math\"/><w:i/></w:rPr></m:ctrlPr>");

} // namespace

QString run(const QString& text, bool upright)
{
    // The m:sty "p" properties come before w:rPr only when upright is set; otherwise %1 is empty.
    return QStringLiteral("<m:r>%1<w:rPr><w:rFonts w:ascii=\"Cambria Math\" w:hAnsi=\"Cambria Math\"/></w:rPr>"
                          "<m:t xml:space=\"preserve\">%2</m:t></m:r>")
        .arg(upright ? QStringLiteral("<m:rPr><m:sty m:val=\"p\"/></m:rPr>") : QString(), text);
}

QString fraction(const QString& numerator, const QString& denominator)
{
    return QStringLiteral("<m:f><m:fPr>%1</m:fPr><m:num>%2</m:num><m:den>%3</m:den></m:f>")
        .arg(kControl, numerator, denominator);
}

QString script(const char* kind, const QString& base, const QString& script)
{
    const QString name = QString::fromLatin1(kind);
    // Any kind other than "sSup" gets an m:sub element, and kind also names the element and its
    // properties, so "sSub" gives m:sSub, m:sSubPr and m:sub.
    const QString inner = name == u"sSup" ? QStringLiteral("sup") : QStringLiteral("sub");
    return QStringLiteral("<m:%1><m:%1Pr>%2</m:%1Pr><m:e>%3</m:e><m:%4>%5</m:%4></m:%1>")
        .arg(name, kControl, base, inner, script);
}

QString root(const QString& content)
{
    // degHide together with an empty m:deg makes a square root that shows no index.
    return QStringLiteral("<m:rad><m:radPr><m:degHide m:val=\"1\"/>%1</m:radPr><m:deg/><m:e>%2</m:e></m:rad>")
        .arg(kControl, content);
}

QString brackets(const QString& content)
{
    return QStringLiteral("<m:d><m:dPr>%1</m:dPr><m:e>%2</m:e></m:d>").arg(kControl, content);
}

QString equation(const QString& content) { return QStringLiteral("<m:oMath>%1</m:oMath>").arg(content); }

QString display(const QString& content)
{
    // The content goes through equation here, so callers pass bare math content, not an m:oMath
    // element.
    return QStringLiteral("<w:p><m:oMathPara><m:oMathParaPr><m:jc m:val=\"centerGroup\"/></m:oMathParaPr>%1"
                          "</m:oMathPara></w:p>")
        .arg(equation(content));
}

} // namespace EquationWriting
