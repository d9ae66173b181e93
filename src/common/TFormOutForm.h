#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TFormOutForm;
}

/// The progress window of an output run: stays on top, asks the teacher to wait, names the paper variant
/// being built and shows the percentage done. Created once at start-up; the runs show and hide it.
class TFormOutForm : public QWidget
{
    Q_OBJECT

public:
    explicit TFormOutForm(QWidget* parent = nullptr);
    ~TFormOutForm() override;

    int StepPosition = 0;
    int StepTotal = 0;

    /// Starts a run of `total` steps: 00% and no part text.
    void ResetProgress(int total);
    /// One step done (never beyond the total), then SetProgress.
    void StepIt();
    /// Shows position x 100 / total (truncated) as at least two digits and "%" (00% for a total of 0 or less),
    /// then lets the windows repaint; the teacher's input waits until the run is over.
    void SetProgress(int position, int total);
    /// The part text: the paper variant being built (" Ａ卷", " 第2卷") or empty.
    void SetPartText(const QString& text);

    /// The percentage text for a position of a total.
    static QString percentText(int position, int total);

private:
    const std::unique_ptr<Ui::TFormOutForm> m_ui;
};
