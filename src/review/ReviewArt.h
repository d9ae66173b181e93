#pragma once

#include <QPixmap>

/// The pictures the review and hand-pick pages draw for themselves.
namespace ReviewArt {

/// The 20 x 20 box of a list's mark column, ticked or not.
QPixmap checkBox(bool checked);
/// The count table of the review page: columns 簡單, 中等, 困難, (挑戰,) 合計 and 配分, rows 題數: and 答數:.
/// `withChallenge` for mathematics; `columnLefts` are the left edges of the count columns in order.
QPixmap countTable(bool withChallenge);

} // namespace ReviewArt
