// The records and classes a host shares with the plug-ins, as the host sees
// them on x86-64: every field's type and byte offset, every size and
// alignment. A host compiled from its own copy of the headers reads these
// bytes, so any change here is a break with every host already built. The
// numbers are written out by hand on purpose: they must not follow the
// headers.
#include "ContourRecord.h"
#include "QGX_Task.h"
#include "QL_GcodeInterface.h"
#include "QL_GcodeXInterface.h"
#include "Shx_Arc.h"
#include "Shx_Circle.h"
#include "Shx_Container.h"
#include "Shx_Line.h"
#include "Shx_Point.h"
#include "XMLNode.h"

#include <cstddef>
#include <type_traits>

// offsetof is exact for single inheritance without virtual bases, which is
// all the contract uses; the compiler only warns that the standard leaves
// it open for classes with virtual operations.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

#define FIELD(Class, field, Type, offset)                                                                              \
    static_assert(std::is_same_v<decltype(Class::field), Type>, #Class "::" #field " changed its type");               \
    static_assert(offsetof(Class, field) == (offset), #Class "::" #field " moved")

#define RECORD(Class, size, align)                                                                                     \
    static_assert(sizeof(Class) == (size), #Class " changed its size");                                                \
    static_assert(alignof(Class) == (align), #Class " changed its alignment")

// Plain records: no hidden pointer, fields from offset 0.
static_assert(std::is_standard_layout_v<Shx_Point> && !std::is_polymorphic_v<Shx_Point>);
RECORD(Shx_Point, 32, 8);
FIELD(Shx_Point, x, double, 0);
FIELD(Shx_Point, y, double, 8);
FIELD(Shx_Point, z, double, 16);
FIELD(Shx_Point, valid, bool, 24);

static_assert(std::is_standard_layout_v<ContourRecord> && !std::is_polymorphic_v<ContourRecord>);
RECORD(ContourRecord, 40, 8);
FIELD(ContourRecord, leadIn, Shx_Container *, 0);
FIELD(ContourRecord, tail, Shx_Container *, 8);
FIELD(ContourRecord, path, Shx_Container *, 16);
FIELD(ContourRecord, pathExtra, Shx_Container *, 24);
FIELD(ContourRecord, areaClassed, bool, 32);
FIELD(ContourRecord, kerfRight, bool, 33);

static_assert(std::is_standard_layout_v<QGX_TextRecord> && !std::is_polymorphic_v<QGX_TextRecord>);
RECORD(QGX_TextRecord, 56, 8);
FIELD(QGX_TextRecord, text, QString, 0);
FIELD(QGX_TextRecord, position, Shx_Point, 8);
FIELD(QGX_TextRecord, height, double, 40);
FIELD(QGX_TextRecord, angle, double, 48);

// Entities: the table pointer at 0, a virtual destructor.
static_assert(std::has_virtual_destructor_v<Shx_Entity>);
RECORD(Shx_Entity, 80, 8);
FIELD(Shx_Entity, boundsMin, Shx_Point, 8);
FIELD(Shx_Entity, boundsMax, Shx_Point, 40);
FIELD(Shx_Entity, m_moveKind, int, 72);

RECORD(Shx_Line, 144, 8);
FIELD(Shx_Line, start, Shx_Point, 80);
FIELD(Shx_Line, end, Shx_Point, 112);

RECORD(Shx_Arc, 144, 8);
FIELD(Shx_Arc, center, Shx_Point, 80);
FIELD(Shx_Arc, m_startAngle, double, 112);
FIELD(Shx_Arc, m_endAngle, double, 120);
FIELD(Shx_Arc, m_radius, double, 128);
FIELD(Shx_Arc, clockwise, bool, 136);

RECORD(Shx_Circle, 120, 8);
FIELD(Shx_Circle, center, Shx_Point, 80);
FIELD(Shx_Circle, m_radius, double, 112);

RECORD(Shx_Container, 88, 8);
FIELD(Shx_Container, children, QList<Shx_Entity *>, 80);

// The element tree: a table pointer but no virtual destructor.
using AttributeMap = QMap<QString, QVariant>;
static_assert(std::is_polymorphic_v<XMLNode> && !std::has_virtual_destructor_v<XMLNode>);
RECORD(XMLNode, 48, 8);
FIELD(XMLNode, attributes, AttributeMap, 8);
FIELD(XMLNode, m_name, QString, 16);
FIELD(XMLNode, m_value, QVariant, 24);
FIELD(XMLNode, childNodes, QList<std::shared_ptr<XMLNode>>, 40);

// The cutting-program interface holds the plug-in's configuration itself;
// no virtual destructor.
static_assert(std::is_polymorphic_v<QL_GcodeInterface> && !std::has_virtual_destructor_v<QL_GcodeInterface>);
RECORD(QL_GcodeInterface, 264, 8);
FIELD(QL_GcodeInterface, m_machineType, int, 8);
FIELD(QL_GcodeInterface, m_cutLength, double, 16);
FIELD(QL_GcodeInterface, m_rapidLength, double, 24);
FIELD(QL_GcodeInterface, m_markLength, double, 32);
FIELD(QL_GcodeInterface, m_pierceCount, int, 40);
FIELD(QL_GcodeInterface, m_lineCount, int, 44);
FIELD(QL_GcodeInterface, contourCounter, int, 48);
FIELD(QL_GcodeInterface, warmupTime, double, 56);
FIELD(QL_GcodeInterface, partNumber, int, 64);
FIELD(QL_GcodeInterface, codeRatio, double, 72);
FIELD(QL_GcodeInterface, decimals, unsigned int, 80);
FIELD(QL_GcodeInterface, checkPlate, bool, 84);
FIELD(QL_GcodeInterface, returnHome, bool, 85);
FIELD(QL_GcodeInterface, ignoreCompensation, bool, 86);
FIELD(QL_GcodeInterface, origin, Shx_Point, 88);
FIELD(QL_GcodeInterface, markOffset, Shx_Point, 120);
FIELD(QL_GcodeInterface, fileName, QString, 152);
FIELD(QL_GcodeInterface, backend, QString, 160);
FIELD(QL_GcodeInterface, sheet, Shx_Container *, 168);
FIELD(QL_GcodeInterface, sheetWidth, double, 176);
FIELD(QL_GcodeInterface, sheetHeight, double, 184);
FIELD(QL_GcodeInterface, thickness, double, 192);
FIELD(QL_GcodeInterface, speedCut, double, 200);
FIELD(QL_GcodeInterface, speedMove, double, 208);
FIELD(QL_GcodeInterface, speedMark, double, 216);
FIELD(QL_GcodeInterface, xcssParams, int[4], 224);
FIELD(QL_GcodeInterface, areaParams, double[3], 240);

// The cutting-machine interface has operations only.
static_assert(std::is_polymorphic_v<QL_GcodeXInterface> && !std::has_virtual_destructor_v<QL_GcodeXInterface>);
RECORD(QL_GcodeXInterface, 8, 8);

// Tasks: the table pointer at 0, a virtual destructor.
static_assert(std::has_virtual_destructor_v<QGX_Task>);
RECORD(QGX_Task, 8, 8);

RECORD(QGX_HoleTask, 88, 8);
FIELD(QGX_HoleTask, center, Shx_Point, 8);
FIELD(QGX_HoleTask, diameter, double, 40);
FIELD(QGX_HoleTask, tool, int, 48);
FIELD(QGX_HoleTask, paramA, double, 56);
FIELD(QGX_HoleTask, paramB, double, 64);
FIELD(QGX_HoleTask, depthOffset, double, 72);
FIELD(QGX_HoleTask, points, QList<Shx_Point>, 80);

RECORD(QGX_ContourTask, 48, 8);
FIELD(QGX_ContourTask, leadIn, Shx_Container *, 8);
FIELD(QGX_ContourTask, tail, Shx_Container *, 16);
FIELD(QGX_ContourTask, path, Shx_Container *, 24);
FIELD(QGX_ContourTask, pathExtra, Shx_Container *, 32);
FIELD(QGX_ContourTask, areaClassed, bool, 40);
FIELD(QGX_ContourTask, kerfRight, bool, 41);

RECORD(QGX_SingleContourTask, 16, 8);
FIELD(QGX_SingleContourTask, moves, Shx_Container *, 8);
// Laid out like the single-container contour it derives from.
RECORD(QGX_SeparatingCutTask, 16, 8);

RECORD(QGX_StripTask, 80, 8);
FIELD(QGX_StripTask, first, Shx_Point, 8);
FIELD(QGX_StripTask, second, Shx_Point, 40);
FIELD(QGX_StripTask, torch, int, 72);

RECORD(QGX_PartTask, 64, 8);
FIELD(QGX_PartTask, contours, QList<QGX_Task *>, 8);
FIELD(QGX_PartTask, markPaths, QList<QGX_SingleContourTask *>, 16);
FIELD(QGX_PartTask, texts, QList<QGX_TextRecord>, 24);
FIELD(QGX_PartTask, holes, QList<QGX_HoleTask *>, 32);
FIELD(QGX_PartTask, name, QString, 40);
FIELD(QGX_PartTask, reserved, qint64, 48);
FIELD(QGX_PartTask, weight, double, 56);
