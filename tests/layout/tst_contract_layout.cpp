// The order of the virtual operations a host calls by slot number. Each
// table below lists a class's operations in the host's slot order, written
// out by hand; the test reads the slot the compiler gave every operation
// and the number of slots the class has, so a swapped, inserted or removed
// operation fails here even though every other test, compiled from the same
// headers, still passes.
#include "QGX_Task.h"
#include "QL_GcodeInterface.h"
#include "QL_GcodeXInterface.h"
#include "Shx_Arc.h"
#include "Shx_Circle.h"
#include "Shx_Container.h"
#include "Shx_Line.h"
#include "XMLNode.h"

#include <QtTest>

#include <cstddef>
#include <cstring>

namespace {

// The vtable slot of a virtual operation. In the Itanium C++ ABI (GCC and
// Clang on x86-64) a pointer to a virtual member function holds 1 + the
// byte offset of its slot in the table.
template <typename MemberFunction>
int slotOf(MemberFunction function)
{
    static_assert(sizeof(MemberFunction) == 2 * sizeof(std::ptrdiff_t), "not an Itanium member-function pointer");
    std::ptrdiff_t words[2];
    std::memcpy(words, &function, sizeof words);
    if ((words[0] & 1) == 0)
        return -1; // not virtual
    return int((words[0] - 1) / std::ptrdiff_t(sizeof(void *)));
}

struct Operation {
    const char *name;
    int slot;
};

#define OP(Class, name) (Operation{#name, slotOf(&Class::name)})

// A class that adds one operation after all of Base's: its slot is the
// number of slots Base has.
template <typename Base>
struct After : Base {
    virtual void appended() = 0;
};

template <typename Class>
int slotCount()
{
    return slotOf(&After<Class>::appended);
}

// The virtual destructor takes the first two slots (complete and deleting).
constexpr int kDestructorSlots = 2;

} // namespace

Q_DECLARE_METATYPE(QList<Operation>)

class TestContractLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void slotOrder_data();
    void slotOrder();
};

// One operation per line, in slot order.
// clang-format off
void TestContractLayout::slotOrder_data()
{
    QTest::addColumn<QList<Operation>>("operations");
    QTest::addColumn<int>("firstSlot");
    QTest::addColumn<int>("slotTotal");

    const QList<Operation> entity = {
        OP(Shx_Entity, isArc),
        OP(Shx_Entity, isLine),
        OP(Shx_Entity, isCircle),
        OP(Shx_Entity, isOtherKind),
        OP(Shx_Entity, startPoint),
        OP(Shx_Entity, endPoint),
        OP(Shx_Entity, centerPoint),
        OP(Shx_Entity, radius),
        OP(Shx_Entity, startAngle),
        OP(Shx_Entity, endAngle),
        OP(Shx_Entity, bulge),
        OP(Shx_Entity, length),
        OP(Shx_Entity, moveKind),
        OP(Shx_Entity, setMoveKind),
        OP(Shx_Entity, isClockwise),
        OP(Shx_Entity, updateBounds),
        OP(Shx_Entity, translate),
        OP(Shx_Entity, spareHook),
        OP(Shx_Entity, reverse),
    };
    const int entitySlots = kDestructorSlots + entity.size();
    QTest::newRow("Shx_Entity") << entity << kDestructorSlots << slotCount<Shx_Entity>();
    // The kinds of entity override, and add nothing but the container's own three.
    QTest::newRow("Shx_Line") << QList<Operation>{} << entitySlots << slotCount<Shx_Line>();
    QTest::newRow("Shx_Arc") << QList<Operation>{} << entitySlots << slotCount<Shx_Arc>();
    QTest::newRow("Shx_Circle") << QList<Operation>{} << entitySlots << slotCount<Shx_Circle>();
    const QList<Operation> container = {
        OP(Shx_Container, isContainer),
        OP(Shx_Container, count),
        OP(Shx_Container, isEmpty),
    };
    QTest::newRow("Shx_Container") << container << entitySlots << slotCount<Shx_Container>();

    const QList<Operation> node = {
        OP(XMLNode, firstAttributeName),
        OP(XMLNode, attribute),
        OP(XMLNode, name),
        OP(XMLNode, value),
        OP(XMLNode, valueText),
        OP(XMLNode, setAttribute),
        OP(XMLNode, setName),
        OP(XMLNode, setValue),
        OP(XMLNode, write),
        OP(XMLNode, read),
    };
    QTest::newRow("XMLNode") << node << 0 << slotCount<XMLNode>();

    const QList<Operation> gcode = {
        OP(QL_GcodeInterface, setMachineType),
        OP(QL_GcodeInterface, setFileName),
        OP(QL_GcodeInterface, setSheet),
        OP(QL_GcodeInterface, setOrigin),
        OP(QL_GcodeInterface, machineTypeNames),
        OP(QL_GcodeInterface, machineTypeName),
        OP(QL_GcodeInterface, defaultCodeRatio),
        OP(QL_GcodeInterface, machineFamily),
        OP(QL_GcodeInterface, machineType),
        OP(QL_GcodeInterface, cutLength),
        OP(QL_GcodeInterface, rapidLength),
        OP(QL_GcodeInterface, markLength),
        OP(QL_GcodeInterface, pierceCount),
        OP(QL_GcodeInterface, lineCount),
        OP(QL_GcodeInterface, showSettingDialog),
        OP(QL_GcodeInterface, setParameters),
        OP(QL_GcodeInterface, writeProgram),
        OP(QL_GcodeInterface, readProgram),
    };
    QTest::newRow("QL_GcodeInterface") << gcode << 0 << slotCount<QL_GcodeInterface>();

    const QList<Operation> gcodeX = {
        OP(QL_GcodeXInterface, machineList),
        OP(QL_GcodeXInterface, setMachineType),
        OP(QL_GcodeXInterface, machineType),
        OP(QL_GcodeXInterface, machineName),
        OP(QL_GcodeXInterface, setGeometry),
        OP(QL_GcodeXInterface, setOrigin),
        OP(QL_GcodeXInterface, execSettingsDialog),
        OP(QL_GcodeXInterface, setExtraMap),
        OP(QL_GcodeXInterface, setNozzleMap),
        OP(QL_GcodeXInterface, nozzleMap),
        OP(QL_GcodeXInterface, setParameters),
        OP(QL_GcodeXInterface, setParameter),
        OP(QL_GcodeXInterface, parameter),
        OP(QL_GcodeXInterface, interfaceVersion),
        OP(QL_GcodeXInterface, pluginKind),
        OP(QL_GcodeXInterface, writeProgram),
        OP(QL_GcodeXInterface, readProgram),
        OP(QL_GcodeXInterface, setHostData),
        OP(QL_GcodeXInterface, hostData),
    };
    QTest::newRow("QL_GcodeXInterface") << gcodeX << 0 << slotCount<QL_GcodeXInterface>();

    const QList<Operation> task = {
        OP(QGX_Task, kind),
        OP(QGX_Task, position),
        OP(QGX_Task, position2),
        OP(QGX_Task, cutLength),
        OP(QGX_Task, markLength),
    };
    const int taskSlots = kDestructorSlots + task.size();
    QTest::newRow("QGX_Task") << task << kDestructorSlots << slotCount<QGX_Task>();
    // The task kinds override, and add nothing.
    QTest::newRow("QGX_HoleTask") << QList<Operation>{} << taskSlots << slotCount<QGX_HoleTask>();
    QTest::newRow("QGX_ContourTask") << QList<Operation>{} << taskSlots << slotCount<QGX_ContourTask>();
    QTest::newRow("QGX_SingleContourTask") << QList<Operation>{} << taskSlots << slotCount<QGX_SingleContourTask>();
    QTest::newRow("QGX_SeparatingCutTask") << QList<Operation>{} << taskSlots << slotCount<QGX_SeparatingCutTask>();
    QTest::newRow("QGX_StripTask") << QList<Operation>{} << taskSlots << slotCount<QGX_StripTask>();
    QTest::newRow("QGX_PartTask") << QList<Operation>{} << taskSlots << slotCount<QGX_PartTask>();
}

// clang-format on

// Row by row: each operation sits in the slot its place in the table gives
// it, and the class has no slot beyond the table's last.
void TestContractLayout::slotOrder()
{
    QFETCH(QList<Operation>, operations);
    QFETCH(int, firstSlot);
    QFETCH(int, slotTotal);
    for (int i = 0; i < operations.size(); ++i) {
        const Operation &op = operations.at(i);
        QVERIFY2(op.slot == firstSlot + i, qPrintable(QStringLiteral("%1 is in slot %2; the host calls it in slot %3")
                                                          .arg(QLatin1String(op.name))
                                                          .arg(op.slot)
                                                          .arg(firstSlot + i)));
    }
    QCOMPARE(slotTotal, firstSlot + operations.size());
}

QTEST_APPLESS_MAIN(TestContractLayout)
#include "tst_contract_layout.moc"
