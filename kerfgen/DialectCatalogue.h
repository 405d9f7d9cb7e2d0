#pragma once

#include <QString>
#include <QStringList>

namespace kerfgen {

// Which writer turns a dialect's moves into text.
enum class Contour { Eia, Essi, Own, None };
// How the position is carried from move to move.
enum class Coordinates { Incremental, Absolute };
// Who writes a part: the generic part writer or one of the dialect's own
// (OwnFirstHole: the first part of the sheet goes to a hole program).
enum class PartWriter { Generic, Own, OwnFirstHole };
// The marking style; None means the dialect cannot mark.
enum class Marking {
    None,
    EiaSpaced,
    Essi,
    EssiSecondTool,
    NumberedFagor,
    CompactPointForced,
    FourDigitNumbered,
    Compact,
    LineLeadingBreak,
    AbsolutePointForced,
    OddNumberedLaser,
};

// One row of the catalogue the host shows to the user.
struct Dialect {
    int number;
    const char *name;   // untranslated display name (translation context "QObject")
    double codeRatio;   // default coordinate scale answered to the host
    int family;         // family code answered to the host
    Contour contour;
    Coordinates coordinates;
    PartWriter part;
    Marking marking;
};

constexpr int kFirstDialect = 1;
constexpr int kLastDialect = 76;

// The row of a dialect number, or null outside 1 to 76.
const Dialect *dialect(int number);

// The 76 display names in number order, through the translation lookup.
QStringList dialectNames();

} // namespace kerfgen
