#include "platform/word/drawing/SymbolFontText.h"

#include "platform/word/DocxFixture.h"
#include "platform/word/model/DocModel.h"

#include <gtest/gtest.h>

// Characters Word keeps at the Symbol font's private-use codes are spelled as the characters they draw wherever a run
// sets them in Symbol: Word draws them in the run's ASCII or high-ANSI font, so either slot naming Symbol is enough,
// and that slot is taken off; other slots stay. Text in Symbol only for East Asian characters stays as it is, and so
// does a code the font's encoding leaves empty.
TEST(SymbolFontText, SpellsOutTextWhereverARunSetsItInSymbol)
{
    struct Case
    {
        const char* what;
        const char* fonts; // the run's w:rFonts attributes
        const char16_t* text; // the run's text
        const char16_t* spelled; // the paragraph's text after
        const char* fontsAfter; // the attributes of w:rFonts after, in order; "" for no w:rFonts
    };
    const Case cases[] = {
        { "both slots", "w:ascii=\"Symbol\" w:hAnsi=\"Symbol\"", u"\uf061\uf062\uf070", u"αβπ", "" },
        { "the high-ANSI slot only", "w:ascii=\"Times New Roman\" w:hAnsi=\"Symbol\" w:eastAsia=\"新細明體\"",
            u"\uf061\uf0b4", u"α×", "w:ascii=Times New Roman w:eastAsia=新細明體" },
        { "the ASCII slot only", "w:ascii=\"symbol\" w:hAnsi=\"Times New Roman\"", u"\uf070", u"π",
            "w:hAnsi=Times New Roman" },
        { "East Asian text only", "w:eastAsia=\"Symbol\"", u"\uf061", u"\uf061", "w:eastAsia=Symbol" },
        { "a code the encoding leaves empty", "w:ascii=\"Symbol\" w:hAnsi=\"Symbol\"", u"\uf080", u"\uf080",
            "w:ascii=Symbol w:hAnsi=Symbol" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = QString::fromUtf16(c.text);
        auto model = load(QStringLiteral("<w:p><w:r><w:t>A</w:t></w:r><w:r><w:rPr><w:rFonts %1/></w:rPr><w:t>%2</w:t>"
                                         "</w:r></w:p>")
                              .arg(QString::fromUtf8(c.fonts), text));
        ASSERT_TRUE(model);
        const bool changed = SymbolFontText::spellOut(*model, 0, model->size());
        const QString spelled = QString::fromUtf16(c.spelled);
        EXPECT_EQ(changed, spelled != text);
        EXPECT_EQ(model->text(0, model->size(), false).text, QStringLiteral("A") + spelled + u'\r');
        const XmlElement* fonts = Props::get(*model->atom(1).rp, u"w:rFonts");
        QStringList attributes;
        if (fonts)
            for (const auto& [name, value] : fonts->attributes)
                attributes << name + u'=' + value;
        EXPECT_EQ(attributes.join(u' '), QString::fromUtf8(c.fontsAfter));
    }
}
