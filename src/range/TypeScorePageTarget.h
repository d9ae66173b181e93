/*
 * Declares the adapter that lets the range page's Next drive a TFormQUES2 through TypeScoreTarget;
 * it holds only a reference, so the page must outlive it.
 */
#pragma once

#include "range/TypeScoreTarget.h"

class TFormQUES2;

/// The type/score page as the range page's Next target.
class TypeScorePageTarget : public TypeScoreTarget
{
public:
    explicit TypeScorePageTarget(TFormQUES2& page) : m_page(page) {}

    void receiveRange(const RangeBlock& range, bool hasMainQuesType) override;
    void FillTypeGrid(bool tasaSourceTicked) override;
    QString typeGridCell(int col, int row) const override;
    QWidget& page() override;

private:
    TFormQUES2& m_page;
};
