/*
 * Plain unscoped enumerations list only the constants the facade uses, each with the value Word's
 * object model gives it. Callers may pass either the name or the bare int that the facade's
 * members take.
 */
#pragma once

/// Word's enumerations with Word's values, for the members the builders call.

enum WdUnits
{
    wdCharacter = 1,
    wdWord = 2,
    wdSentence = 3,
    wdParagraph = 4,
    wdLine = 5,
    wdStory = 6,
    wdCell = 12,
};

enum WdMovementType
{
    wdMove = 0,
    wdExtend = 1,
};

enum WdGoToItem
{
    wdGoToBookmark = -1,
};

enum WdInformation
{
    wdWithInTable = 12,
};

enum WdCollapseDirection
{
    wdCollapseEnd = 0,
    wdCollapseStart = 1,
};

enum WdBreakType
{
    wdSectionBreakContinuous = 3,
    wdPageBreak = 7,
};

enum WdSaveOptions
{
    wdDoNotSaveChanges = 0,
    wdSaveChanges = -1,
    wdPromptToSaveChanges = -2,
};

enum WdTextOrientation
{
    wdTextOrientationHorizontal = 0,
    wdTextOrientationVerticalFarEast = 1,
};

enum WdOrientation
{
    wdOrientPortrait = 0,
    wdOrientLandscape = 1,
};

enum WdColorIndex
{
    wdAuto = 0,
    wdBlack = 1,
    wdBlue = 2,
    wdDarkBlue = 9,
    wdTeal = 10,
    wdGreen = 11,
    wdViolet = 12,
    wdDarkRed = 13,
    wdDarkYellow = 14,
    wdGray25 = 16,
};

enum WdParagraphAlignment
{
    wdAlignParagraphLeft = 0,
    wdAlignParagraphCenter = 1,
    wdAlignParagraphRight = 2,
    wdAlignParagraphJustify = 3,
};

enum WdLineSpacing
{
    wdLineSpaceSingle = 0,
    wdLineSpaceAtLeast = 3,
    wdLineSpaceExactly = 4,
};

// WordFields::Add rejects every field type except this value.
enum WdFieldType
{
    wdFieldEmpty = -1,
};

// WordFind checks its Wrap and Replace arguments as ints in the range 0 to 2, so these two
// enumerations bound what it accepts.
enum WdFindWrap
{
    wdFindStop = 0,
    wdFindContinue = 1,
    wdFindAsk = 2,
};

enum WdReplace
{
    wdReplaceNone = 0,
    wdReplaceOne = 1,
    wdReplaceAll = 2,
};
