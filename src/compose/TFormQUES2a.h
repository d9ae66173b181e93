#pragma once

#include "platform/ui/ControlExits.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;

namespace Ui {
class TFormQUES2a;
}

/// One question type as the difficulty dialog shows it: what the range offers and what is asked for.
struct DifficultyDialogRow
{
    QString description;
    QString typeCode;
    std::array<QString, 4> availQues; ///< A, B, C, D
    std::array<QString, 4> availAns;  ///< A, B, C, D
    /// The picks in the hidden grid's column order: questions A, B, C, answers A, B, C, questions D, answers D.
    QStringList picks;
};

/// The difficulty dialog: per question type, how many questions (or answer blanks) of each difficulty are
/// to be drawn, each checked against what the range offers. One instance is reused for every opening.
class TFormQUES2a : public QDialog
{
    Q_OBJECT

public:
    // Columns of the hidden grid.
    static constexpr int ColPickQuesA = 0;
    static constexpr int ColPickQuesB = 1;
    static constexpr int ColPickQuesC = 2;
    static constexpr int ColPickAnsA = 3;
    static constexpr int ColPickAnsB = 4;
    static constexpr int ColPickAnsC = 5;
    static constexpr int ColPickQuesD = 6;
    static constexpr int ColPickAnsD = 7;

    explicit TFormQUES2a(QWidget* parent = nullptr);
    ~TFormQUES2a() override;

    /// Fills the type list and the hidden grid (empty picks become "0") and chooses the type at `current`.
    void load(const QList<DifficultyDialogRow>& rows, int current, const QString& subjCode);
    /// The dialog was left in question mode (else answer mode).
    bool isQuestionMode() const;
    /// The eight picks of type k in the hidden grid's column order.
    QStringList hiddenRow(int k) const;

    QString SubjCode;

    bool ValidateCounts();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void ComboBox1Change();
    void ImageAnsClick();
    void ImageQuesClick();
    void Edit1Exit();
    void Image2Click();
    void setQuestionMode(bool questions);
    QLineEdit* edit(int i) const;
    QLabel* label(int i) const;
    int modeColumn(int i) const;

    const std::unique_ptr<Ui::TFormQUES2a> m_ui;
    QList<DifficultyDialogRow> m_rows;
    ControlExits m_exits;
};
