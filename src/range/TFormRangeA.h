#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class PictureButton;

/// The question-count dialog of the quick paper: shows how many questions the range offers and asks how many
/// the paper is to have. A new one is made for each quick paper and shown modally.
class TFormRangeA : public QDialog
{
    Q_OBJECT

public:
    explicit TFormRangeA(QWidget* parent = nullptr);

    QLabel* LabelAllCount = nullptr;
    QLineEdit* EditCount = nullptr;
    PictureButton* Image2 = nullptr;

    /// The number asked for, once the dialog was confirmed.
    int count() const;

    /// Confirms: an empty count becomes "0"; 0 and a count above the available one are refused with a
    /// message and the dialog stays open.
    void Image2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// Esc cancels, Enter confirms, wherever the focus is in the dialog.
    bool FormKeyPress(int key);
};
