#pragma once

/// XlInsertShiftDirection and XlDeleteShiftDirection: the shift arguments of Range.Insert and Range.Delete.
enum XlShift
{
    xlShiftDown = -4121,
    xlShiftToRight = -4161,
    xlShiftUp = -4162,
    xlShiftToLeft = -4159,
};
