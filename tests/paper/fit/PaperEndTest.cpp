#include "paper/PaperFixture.h"
#include "paper/PaperReader.h"

#include "platform/word/WordDocument.h"
#include "platform/word/WordEnums.h"
#include "platform/word/WordRange.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/model/DocModel.h"

#include <gtest/gtest.h>

namespace {

using PaperEndTest = StandInPapers;

} // namespace

// The empty paragraph that ends a paper after its last question is one point high in a font of one point in every
// layout: a last page the questions fill to its end is not followed by a blank page that holds only that paragraph.
TEST_F(PaperEndTest, EmptyLastParagraphTakesNoRoom)
{
    for (const char* layout : { "1", "2", "4", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = buildPaper(layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        WordDocument& document = paper.document();
        const DocModel& model = document.model();
        const int end = model.storyEnd();
        const int start = model.paragraphStart(end);
        ASSERT_FALSE(model.printsSomething(start, end));
        WordRange last = document.Range(start, end + 1);
        EXPECT_EQ(last.ParagraphFormat().LineSpacingRule(), wdLineSpaceExactly);
        EXPECT_EQ(last.ParagraphFormat().LineSpacing(), 1.0);
        EXPECT_EQ(document.Range(end, end + 1).Font().Size(), 1.0);
    }
}
