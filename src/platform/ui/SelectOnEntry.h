#pragma once

class QLineEdit;

/// Makes `edit` select its whole text when the teacher enters it, by a click or by Tab, so what is typed next
/// replaces the value instead of landing beside it; a further click in the edit places the caret as usual.
/// The focus coming back after a message box or another window keeps the caret where it was.
void SelectOnEntry(QLineEdit* edit);
