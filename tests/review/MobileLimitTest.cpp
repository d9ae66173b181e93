#include "ReviewFixture.h"

#include "compose/TFormQUES2.h"
#include "platform/ui/MessageService.h"
#include "review/TFormQUES3.h"
#include "review/TFormQUES3Prev.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class MobileLimitTest : public ReviewFixture
{
};

} // namespace

// The review page's Next takes a mobile-marking paper of 70 questions on to the score question and the layout
// page, and refuses one of 71 before anything is asked; other compositions have no such limit.
TEST_F(MobileLimitTest, NextTakesAMobilePaperOfAtMost70Questions)
{
    struct Case
    {
        int questions;
        const char* mode;
        const char* box;
        bool handedOver;
    };
    const Case cases[] = {
        { 70, "8", "Quellon命題系統|您確定不配分?|68", true },
        { 71, "8", "題數檢查|選擇的題目數不可超過 70 題!|32", false },
        { 71, "2", "Quellon命題系統|您確定不配分?|68", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.questions << " questions, mode " << c.mode);
        QStringList lines;
        for (int i = 1; i <= c.questions; ++i)
            lines << QStringLiteral("11,1MA%1,03010201,A,01").arg(i, 7, 10, QLatin1Char('0'));
        open({ QStringLiteral("11,選擇題") }, lines, MathRange(QString::fromLatin1(c.mode)));
        if (c.handedOver)
            messages.answerNext(IdYes);

        click("ImageNextS");

        EXPECT_EQ(boxes(), QStringList { QString::fromUtf8(c.box) });
        EXPECT_EQ(!layout.calls.isEmpty(), c.handedOver);
        EXPECT_EQ(page->isVisible(), !c.handedOver);
        messages.clear();
        layout.calls.clear();
        layout.widget.hide();
    }
}
