/*
 * Holds a fixed table of every dialect, each with its number, a display name, a default ratio, a
 * family and the writers used for contours, coordinates, parts and marking. dialect() finds a row
 * by its number by indexing directly into the table, so the rows must stay in number order with no
 * gaps. dialectNames() turns the untranslated names into a list for display, in the same order, so
 * position i in that list matches row i of the table. The table is constant and lives for the
 * whole program. Callers get pointers into it and never own or free a row.
 */
#include "DialectCatalogue.h"

#include <QCoreApplication>

namespace kerfgen {

namespace {

// One row per dialect, in number order.
// number, name, default ratio, family, contour writer, coordinates, part writer, marking
const Dialect kDialects[] = {
    { 1, QT_TRANSLATE_NOOP("QObject", "1. 国际标准EIA代码"),   1.0, 2, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::EiaSpaced},
    { 2, QT_TRANSLATE_NOOP("QObject", "2. 国际标准ESSI代码"),  10.0, 0, Contour::Essi, Coordinates::Incremental, PartWriter::Generic, Marking::Essi},
    { 3, QT_TRANSLATE_NOOP("QObject", "3. ESA"),  10.0, 0, Contour::Essi, Coordinates::Incremental, PartWriter::Generic, Marking::EssiSecondTool},
    { 4, QT_TRANSLATE_NOOP("QObject", "4. FAGOR 8025(阳通)"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    { 5, QT_TRANSLATE_NOOP("QObject", "5. FAGOR-2530"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    { 6, QT_TRANSLATE_NOOP("QObject", "6. FAGOR-2530等离子"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    { 7, QT_TRANSLATE_NOOP("QObject", "7. FANUC 10M-A"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    { 8, QT_TRANSLATE_NOOP("QObject", "8. FANUC 10M-A等离子"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    { 9, QT_TRANSLATE_NOOP("QObject", "9. Foundertop Plasma"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {10, QT_TRANSLATE_NOOP("QObject", "10. 1JT300等离子"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {11, QT_TRANSLATE_NOOP("QObject", "11. JT300火焰"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {12, QT_TRANSLATE_NOOP("QObject", "12. Lynx EIA"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {13, QT_TRANSLATE_NOOP("QObject", "13. PA8000"),   1.0, 2, Contour::Own, Coordinates::Absolute, PartWriter::Own, Marking::None},
    {14, QT_TRANSLATE_NOOP("QObject", "14. SIA(激光切割机 数控焊接机)"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {15, QT_TRANSLATE_NOOP("QObject", "15. START SH2000/SH3000"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {16, QT_TRANSLATE_NOOP("QObject", "16. START SH2000/SH3000等离子"),   1.0, 3, Contour::Own, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {17, QT_TRANSLATE_NOOP("QObject", "17. STMI-A2"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::EiaSpaced},
    {18, QT_TRANSLATE_NOOP("QObject", "18. STMI-A4"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::EiaSpaced},
    {19, QT_TRANSLATE_NOOP("QObject", "19. SUN2000"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::EiaSpaced},
    {20, QT_TRANSLATE_NOOP("QObject", "20. THERMACUT 2000ESSI"),   1.0, 1, Contour::Essi, Coordinates::Incremental, PartWriter::Generic, Marking::Essi},
    {21, QT_TRANSLATE_NOOP("QObject", "21. THERMACUT 2000ISO"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::EiaSpaced},
    {22, QT_TRANSLATE_NOOP("QObject", "22. 北京START"),   1.0, 2, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {23, QT_TRANSLATE_NOOP("QObject", "23. 北京START-2"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {24, QT_TRANSLATE_NOOP("QObject", "24. 北京START-3"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {25, QT_TRANSLATE_NOOP("QObject", "25. 常州华强EDGE"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::EiaSpaced},
    {26, QT_TRANSLATE_NOOP("QObject", "26. 大连小蜜蜂2000"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::EiaSpaced},
    {27, QT_TRANSLATE_NOOP("QObject", "27. 大连小蜜蜂PMC"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {28, QT_TRANSLATE_NOOP("QObject", "28. 德国ESSI"),  10.0, 0, Contour::Essi, Coordinates::Incremental, PartWriter::Generic, Marking::Essi},
    {29, QT_TRANSLATE_NOOP("QObject", "29. 德国ESSI等离子"),  10.0, 0, Contour::Essi, Coordinates::Incremental, PartWriter::Generic, Marking::Essi},
    {30, QT_TRANSLATE_NOOP("QObject", "30. 东方-2"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {31, QT_TRANSLATE_NOOP("QObject", "31. 东方GK6000"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {32, QT_TRANSLATE_NOOP("QObject", "32. 梅萨"),   1.0, 2, Contour::Own, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {33, QT_TRANSLATE_NOOP("QObject", "33. 梅萨MG12"),   1.0, 1, Contour::Essi, Coordinates::Incremental, PartWriter::Generic, Marking::Essi},
    {34, QT_TRANSLATE_NOOP("QObject", "34. 美国BURNY10LCD"),   1.0, 3, Contour::Own, Coordinates::Incremental, PartWriter::Generic, Marking::EiaSpaced},
    {35, QT_TRANSLATE_NOOP("QObject", "35. 美国L-TEC"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {36, QT_TRANSLATE_NOOP("QObject", "36. 美国海宝"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::EiaSpaced},
    {37, QT_TRANSLATE_NOOP("QObject", "37. 上海康普"), 100.0, 0, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {38, QT_TRANSLATE_NOOP("QObject", "38. 上海船舶-ISO"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {39, QT_TRANSLATE_NOOP("QObject", "39. 上海华威"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {40, QT_TRANSLATE_NOOP("QObject", "40. 上海华威CH-2000"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {41, QT_TRANSLATE_NOOP("QObject", "41. 上海康普KP-CNC"),  20.0, 0, Contour::Own, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {42, QT_TRANSLATE_NOOP("QObject", "42. 深圳4A"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {43, QT_TRANSLATE_NOOP("QObject", "43. 台湾富采"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {44, QT_TRANSLATE_NOOP("QObject", "44. 田中(KT650B)"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {45, QT_TRANSLATE_NOOP("QObject", "45. 武汉CSF-5C"),   1.0, 4, Contour::Own, Coordinates::Absolute, PartWriter::Generic, Marking::None},
    {46, QT_TRANSLATE_NOOP("QObject", "46. 西班牙FAGOR"),   1.0, 3, Contour::Own, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {47, QT_TRANSLATE_NOOP("QObject", "47. 西班牙FAGOR(无锡华联)"),   1.0, 2, Contour::Own, Coordinates::Incremental, PartWriter::Generic, Marking::NumberedFagor},
    {48, QT_TRANSLATE_NOOP("QObject", "48. 西班牙FAGOR(无锡华联等离子)"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {49, QT_TRANSLATE_NOOP("QObject", "49. 西班牙FAGOR-2"),   1.0, 1, Contour::Own, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {50, QT_TRANSLATE_NOOP("QObject", "50. 西班牙FAGOR-8035"),   1.0, 2, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {51, QT_TRANSLATE_NOOP("QObject", "51. 小裁缝"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {52, QT_TRANSLATE_NOOP("QObject", "52. 小池"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {53, QT_TRANSLATE_NOOP("QObject", "53. 专用--EIA"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {54, QT_TRANSLATE_NOOP("QObject", "54. 专用--EIA(上海船研所)"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {55, QT_TRANSLATE_NOOP("QObject", "55. BODA-3500-I-Q/D"),   1.0, 2, Contour::Own, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {56, QT_TRANSLATE_NOOP("QObject", "56. 专用--ESSI"),  10.0, 0, Contour::Essi, Coordinates::Incremental, PartWriter::Generic, Marking::Essi},
    {57, QT_TRANSLATE_NOOP("QObject", "57. <未定义?\?\?>"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {58, QT_TRANSLATE_NOOP("QObject", "58. 精细等离子"),   1.0, 3, Contour::None, Coordinates::Absolute, PartWriter::Generic, Marking::CompactPointForced},
    {59, QT_TRANSLATE_NOOP("QObject", "59. 江南重工"),   1.0, 1, Contour::Eia, Coordinates::Incremental, PartWriter::Generic, Marking::FourDigitNumbered},
    {60, QT_TRANSLATE_NOOP("QObject", "60. ZPMC常州LSP火焰"),  20.0, 0, Contour::Own, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {61, QT_TRANSLATE_NOOP("QObject", "61. PIM"),   1.0, 1, Contour::Own, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {62, QT_TRANSLATE_NOOP("QObject", "62. JL"),   1.0, 3, Contour::Own, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {63, QT_TRANSLATE_NOOP("QObject", "63. 小池8030等离子"),   1.0, 3, Contour::Own, Coordinates::Incremental, PartWriter::Generic, Marking::Compact},
    {64, QT_TRANSLATE_NOOP("QObject", "64. 奥托福水刀"),   1.0, 4, Contour::Own, Coordinates::Absolute, PartWriter::Generic, Marking::None},
    {65, QT_TRANSLATE_NOOP("QObject", "65. 百超BTL3000"),   1.0, 3, Contour::Own, Coordinates::Absolute, PartWriter::Generic, Marking::LineLeadingBreak},
    {66, QT_TRANSLATE_NOOP("QObject", "66. 三菱SL系列"),   1.0, 4, Contour::Own, Coordinates::Absolute, PartWriter::Generic, Marking::AbsolutePointForced},
    {67, QT_TRANSLATE_NOOP("QObject", "67. 美达王"),   1.0, 1, Contour::Own, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {68, QT_TRANSLATE_NOOP("QObject", "68. 华利莱"),   1.0, 2, Contour::Own, Coordinates::Absolute, PartWriter::Generic, Marking::None},
    {69, QT_TRANSLATE_NOOP("QObject", "69. FF800-120A"),   1.0, 2, Contour::Own, Coordinates::Absolute, PartWriter::Generic, Marking::None},
    {70, QT_TRANSLATE_NOOP("QObject", "70. HANS_G8020"),   1.0, 3, Contour::Own, Coordinates::Absolute, PartWriter::Generic, Marking::OddNumberedLaser},
    {71, QT_TRANSLATE_NOOP("QObject", "71. 小池激光"),   1.0, 2, Contour::Own, Coordinates::Incremental, PartWriter::Own, Marking::None},
    {72, QT_TRANSLATE_NOOP("QObject", "72. MODEL VICCAM_VL1530"),   1.0, 3, Contour::Own, Coordinates::Absolute, PartWriter::Own, Marking::None},
    {73, QT_TRANSLATE_NOOP("QObject", "73. FAGOR_8055"),   1.0, 3, Contour::Own, Coordinates::Incremental, PartWriter::Generic, Marking::None},
    {74, QT_TRANSLATE_NOOP("QObject", "74. 小池LS-2540Z"),   1.0, 3, Contour::Own, Coordinates::Incremental, PartWriter::Own, Marking::None},
    {75, QT_TRANSLATE_NOOP("QObject", "75. BURNY-SPIRIT2-400"),   1.0, 4, Contour::Own, Coordinates::Incremental, PartWriter::OwnFirstHole, Marking::None},
    {76, QT_TRANSLATE_NOOP("QObject", "76. PA8KNDL"),   1.0, 3, Contour::Own, Coordinates::Absolute, PartWriter::Own, Marking::None},
};

// The row count must equal kLastDialect, so adding a row means raising that constant too. The
// check does not compare each row's number with its position, and because dialect() subtracts
// kFirstDialect, the index range and the row count agree only when kFirstDialect matches the first
// row's number, 1. A row inserted out of order still compiles, but dialect() would then return the
// wrong row for every number after it.
static_assert(sizeof(kDialects) / sizeof(kDialects[0]) == kLastDialect, "one row per dialect");

} // namespace

// Returns the settings row for a dialect number, or null when the number is outside kFirstDialect
// to kLastDialect. Callers must check for null before reading the row. For a number in range, the
// row is reached by position alone, without searching or comparing its number field.
const Dialect *dialect(int number)
{
    if (number < kFirstDialect || number > kLastDialect)
        return nullptr;
    // The index number - kFirstDialect runs from 0 for the first dialect up to kLastDialect -
    // kFirstDialect. The returned pointer refers to the static table and stays valid for the
    // program's lifetime.
    return &kDialects[number - kFirstDialect];
}

// Builds the display names in table order, so a caller can map a list position back to a dialect
// by adding kFirstDialect.
QStringList dialectNames()
{
    QStringList names;
    names.reserve(kLastDialect);
    // QT_TRANSLATE_NOOP only marks each name for extraction and keeps the source text in the row.
    // The lookup happens here, under the same "QObject" context, so the translator installed at
    // call time decides the language. If no translation is found, the source text is returned
    // unchanged.
    for (const Dialect &row : kDialects)
        names.append(QCoreApplication::translate("QObject", row.name));
    // The list always holds kLastDialect names, one per row, even for rows whose name is only a
    // placeholder.
    return names;
}

} // namespace kerfgen
