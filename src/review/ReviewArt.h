#pragma once

#include <QPixmap>

/// The pictures the review and hand-pick pages draw for themselves.
namespace ReviewArt {

/// The 20 x 20 box of a list's mark column, ticked or not.
QPixmap checkBox(bool checked);
/// The count table of the review page: columns 簡單, 中等, 困難, (挑戰,) 合計 and 配分, rows 題數: and 答數:.
/// `withChallenge` for mathematics.
QPixmap countTable(bool withChallenge);
/// The magnifier at the end of a keyword box, over which the search label lies.
QPixmap magnifier();

} // namespace ReviewArt
