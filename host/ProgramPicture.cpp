#include "ProgramPicture.h"

#include "Shx_Entity.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kWidth = 1600.0;
constexpr double kMaxDrawingHeight = 1200.0;
constexpr double kMargin = 48.0;
constexpr double kHeader = 96.0;
constexpr double kFooter = 72.0;
// From this many moves on a program is drawn as a long one: moves shorter
// than a pixel merged, one-pixel lines in the PNG.
constexpr int kMergeFrom = 20000;
// Moves per stroked path in the PNG picture.
constexpr int kMovesPerPath = 64;

const QColor kBackground(255, 255, 255);
const QColor kSheetFill(241, 244, 248);
const QColor kSheetEdge(148, 160, 176);
const QColor kRapid(120, 132, 150);
const QColor kCut(22, 54, 140);
const QColor kMarking(217, 119, 6);
const QColor kTextMark(147, 51, 234);
const QColor kDrill(13, 148, 136);
const QColor kPierce(210, 36, 36);
const QColor kStart(21, 128, 61);
const QColor kText(30, 36, 48);
const QColor kQuiet(96, 104, 118);

// The move kinds a program reader puts on its entities.
constexpr int kTextMarkKind = 5;
constexpr int kDrillKind = 6;

// Bevelled joins: a round join costs the stroker an arc at every vertex,
// and at these widths the two look alike.
QPen movePen(const QColor &colour, double width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(colour, width, style, Qt::RoundCap, Qt::BevelJoin);
    if (style == Qt::DashLine)
        pen.setDashPattern({6.0, 4.0});
    else if (style == Qt::DashDotLine)
        pen.setDashPattern({7.0, 3.0, 1.0, 3.0});
    return pen;
}

// A drilled hole: a filled disc with a diagonal cross, so it reads neither as
// a small cut contour nor as the start mark; tiny holes keep a visible size.
void paintHole(QPainter &painter, const QPointF &centre, double radius)
{
    const double r = std::max(radius, 4.0);
    painter.setPen(movePen(kDrill, 1.6));
    QColor tint = kDrill;
    tint.setAlpha(110);
    painter.setBrush(tint);
    painter.drawEllipse(centre, r, r);
    painter.setBrush(Qt::NoBrush);
    const double arm = r * 0.7071;
    painter.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
    painter.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
}

QRectF unite(const QRectF &a, const QRectF &b)
{
    if (a.isNull())
        return b;
    const double left = std::min(a.left(), b.left());
    const double top = std::min(a.top(), b.top());
    const double right = std::max(a.right(), b.right());
    const double bottom = std::max(a.bottom(), b.bottom());
    return QRectF(left, top, right - left, bottom - top);
}

// A round length (1, 2 or 5 times a power of ten) close to a target.
double roundLength(double target)
{
    const double power = std::pow(10.0, std::floor(std::log10(target)));
    for (double step : {5.0, 2.0, 1.0}) {
        if (step * power <= target)
            return step * power;
    }
    return power;
}

QString millimetres(double value)
{
    return QString::number(value, 'f', value < 10.0 ? 1 : 0) + QStringLiteral(" mm");
}

} // namespace

ProgramPicture::ProgramPicture(const Shx_Container &program, const ProgramSummary &summary,
                               const Shx_Container *sheet, const QString &title)
    : m_program(program), m_summary(summary), m_sheet(sheet), m_title(title)
{
    if (summary.hasBounds)
        m_world = summary.bounds;
    if (m_sheet && !m_sheet->isEmpty()) {
        const QRectF sheetBox(QPointF(m_sheet->boundsMin.x, m_sheet->boundsMin.y),
                              QPointF(m_sheet->boundsMax.x, m_sheet->boundsMax.y));
        m_world = unite(m_world, sheetBox.normalized());
    }
    // A program that is one point or one straight line still gets room.
    const double minimum = std::max({m_world.width(), m_world.height(), 1.0}) * 0.05;
    if (m_world.width() < minimum)
        m_world.adjust(-(minimum - m_world.width()) / 2, 0, (minimum - m_world.width()) / 2, 0);
    if (m_world.height() < minimum)
        m_world.adjust(0, -(minimum - m_world.height()) / 2, 0, (minimum - m_world.height()) / 2);

    // Some air around the sheet edge and the outermost moves.
    const double air = std::max(m_world.width(), m_world.height()) * 0.02;
    m_world.adjust(-air, -air, air, air);

    const double drawingWidth = kWidth - 2 * kMargin;
    m_scale = std::min(drawingWidth / m_world.width(), kMaxDrawingHeight / m_world.height());
    const QSizeF used(m_world.width() * m_scale, m_world.height() * m_scale);
    m_drawing = QRectF(QPointF(kMargin + (drawingWidth - used.width()) / 2, kHeader), used);
    m_size = QSize(int(kWidth), int(std::ceil(kHeader + used.height() + kFooter)));
}

QPointF ProgramPicture::toPicture(double x, double y) const
{
    return QPointF(m_drawing.left() + (x - m_world.left()) * m_scale,
                   m_drawing.bottom() - (y - m_world.top()) * m_scale);
}

StrokeOptions ProgramPicture::strokeOptions(bool shortPaths) const
{
    StrokeOptions options;
    // A long program has far more moves than the picture has pixels:
    // moves shorter than a pixel are merged (and the picture says so).
    const bool longProgram = m_program.count() >= kMergeFrom;
    if (longProgram)
        options.mergeBelow = 1.0;
    if (shortPaths)
        options.movesPerPath = kMovesPerPath;
    // A long program's picture in pixels is drawn with one-pixel lines: the
    // painter strokes them five times faster than wider ones, and its moves
    // lie too close for a wider line to show more.
    options.hairlines = longProgram && shortPaths;
    return options;
}

bool ProgramPicture::writePng(const QString &path) const
{
    QImage image(m_size, QImage::Format_ARGB32_Premultiplied);
    image.fill(kBackground);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paint(painter, strokeOptions(true));
    }
    return image.save(path, "PNG");
}

bool ProgramPicture::writeSvg(const QString &path) const
{
    QSvgGenerator generator;
    generator.setFileName(path);
    generator.setSize(m_size);
    generator.setViewBox(QRect(QPoint(0, 0), m_size));
    generator.setTitle(m_title);
    generator.setDescription(QStringLiteral("Program moves: rapids dashed, cuts solid, marking, pierce points"));
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    painter.fillRect(QRectF(QPointF(0, 0), m_size), kBackground);
    // One path per run of moves: the file stays small and each run can be
    // picked out on its own.
    paint(painter, strokeOptions(false));
    return painter.end();
}

void ProgramPicture::paint(QPainter &painter, const StrokeOptions &options) const
{
    paintSheet(painter);
    const int merged = paintMoves(painter, options);
    paintHeader(painter, merged);
    paintScale(painter);
}

void ProgramPicture::paintSheet(QPainter &painter) const
{
    if (!m_sheet || m_sheet->isEmpty())
        return;
    QPainterPath outline;
    for (const Shx_Entity *entity : m_sheet->children) {
        const Shx_Point start = entity->startPoint();
        const Shx_Point end = entity->endPoint();
        if (outline.elementCount() == 0)
            outline.moveTo(toPicture(start.x, start.y));
        outline.lineTo(toPicture(end.x, end.y));
    }
    painter.setPen(movePen(kSheetEdge, 1.5));
    painter.setBrush(kSheetFill);
    painter.drawPath(outline);
    painter.setBrush(Qt::NoBrush);
}

int ProgramPicture::paintMoves(QPainter &painter, const StrokeOptions &options) const
{
    const PictureFrame frame{m_world, m_drawing, m_scale};
    auto pen = [&options](const QColor &colour, double width, Qt::PenStyle style = Qt::SolidLine) {
        QPen p = movePen(colour, options.hairlines ? 1.0 : width, style);
        p.setCosmetic(options.hairlines);
        return p;
    };
    painter.setBrush(Qt::NoBrush);
    // Rapids underneath, cuts on top, as an operator reads a program.
    painter.setPen(pen(kRapid, 1.0, Qt::DashLine));
    int merged = strokeRuns(painter, m_program, MoveStyle::Rapid, frame, options);
    painter.setPen(pen(kMarking, 1.6));
    merged += strokeRuns(painter, m_program, MoveStyle::Marking, frame, options);
    painter.setPen(pen(kTextMark, 1.8, Qt::DashDotLine));
    merged += strokeRuns(painter, m_program, MoveStyle::TextMark, frame, options);
    painter.setPen(pen(kCut, 1.8));
    merged += strokeRuns(painter, m_program, MoveStyle::Cut, frame, options);

    QVector<QPointF> pierces;
    const Shx_Entity *previous = nullptr;
    for (const Shx_Entity *entity : m_program.children) {
        if (moveStyle(entity) == MoveStyle::Hole)
            paintHole(painter, frame.map(entity->centerPoint()), entity->radius() * m_scale);
        if (isCut(entity) && !isCut(previous))
            pierces << frame.map(entity->isCircle() ? entity->centerPoint() : entity->startPoint());
        previous = entity;
    }
    painter.setPen(movePen(kPierce, 1.6));
    painter.setBrush(Qt::white);
    for (const QPointF &point : pierces)
        painter.drawEllipse(point, 3.5, 3.5);
    painter.setBrush(Qt::NoBrush);

    // Where the program starts: the tool's position before its first move.
    if (!m_program.isEmpty()) {
        const Shx_Entity *first = m_program.children.first();
        const Shx_Point start = first->isCircle() ? first->centerPoint() : first->startPoint();
        paintStart(painter, toPicture(start.x, start.y));
    }
    return merged;
}

void ProgramPicture::paintStart(QPainter &painter, const QPointF &at) const
{
    painter.setPen(movePen(kStart, 2.0));
    painter.drawLine(at + QPointF(-9, 0), at + QPointF(9, 0));
    painter.drawLine(at + QPointF(0, -9), at + QPointF(0, 9));
    painter.drawEllipse(at, 5.0, 5.0);
}

void ProgramPicture::paintHeader(QPainter &painter, int merged) const
{
    QFont titleFont(QStringLiteral("Sans Serif"));
    titleFont.setPixelSize(22);
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(kText);
    painter.drawText(QPointF(kMargin, 40), m_title);

    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(15);
    painter.setFont(font);
    painter.setPen(kQuiet);
    QString figures = QStringLiteral("cut %1   rapid %2   marking %3   %4 pierces   %5 moves")
                          .arg(millimetres(m_summary.cutLength), millimetres(m_summary.rapidLength),
                               millimetres(m_summary.markLength))
                          .arg(m_summary.pierces)
                          .arg(m_program.children.size());
    // Text marks and drilled holes only appear in some machines' programs.
    double textMarkLength = 0.0;
    int holes = 0;
    for (const Shx_Entity *entity : m_program.children) {
        if (entity->moveKind() == kTextMarkKind)
            textMarkLength += entity->length();
        else if (entity->moveKind() == kDrillKind)
            ++holes;
    }
    if (textMarkLength > 0.0)
        figures += QStringLiteral("   text marks %1").arg(millimetres(textMarkLength));
    if (holes > 0)
        figures += QStringLiteral("   %1 drilled holes").arg(holes);
    if (merged > 0)
        figures += QStringLiteral("   (%1 moves shorter than a pixel drawn merged)").arg(merged);
    painter.drawText(QPointF(kMargin, 68), figures);

    // Legend, right-aligned: a sample of each kind of move and its name;
    // the kinds only some programs hold are listed when this one has them.
    enum Sample { Stroke, Ring, Hole, Start };
    struct Item {
        QString label;
        QPen pen;
        Sample sample;
        bool shown;
    };
    const Item items[] = {
        {QStringLiteral("cut"), movePen(kCut, 2.4), Stroke, true},
        {QStringLiteral("rapid"), movePen(kRapid, 1.4, Qt::DashLine), Stroke, true},
        {QStringLiteral("marking"), movePen(kMarking, 2.2), Stroke, m_summary.markings > 0},
        {QStringLiteral("text mark"), movePen(kTextMark, 2.2, Qt::DashDotLine), Stroke, textMarkLength > 0.0},
        {QStringLiteral("drilled hole"), movePen(kDrill, 1.6), Hole, holes > 0},
        {QStringLiteral("pierce"), movePen(kPierce, 1.6), Ring, true},
        {QStringLiteral("start"), movePen(kStart, 2.0), Start, true},
    };
    const QFontMetricsF metrics(font);
    double x = kWidth - kMargin;
    for (int i = int(std::size(items)) - 1; i >= 0; --i) {
        const Item &item = items[i];
        if (!item.shown)
            continue;
        x -= metrics.horizontalAdvance(item.label);
        painter.setPen(kText);
        painter.drawText(QPointF(x, 40), item.label);
        x -= 8;
        painter.setPen(item.pen);
        if (item.sample == Ring) {
            painter.setBrush(Qt::white);
            painter.drawEllipse(QPointF(x - 8, 35), 3.5, 3.5);
            painter.setBrush(Qt::NoBrush);
            x -= 16;
        } else if (item.sample == Hole) {
            paintHole(painter, QPointF(x - 10, 35), 5.0);
            x -= 20;
        } else if (item.sample == Start) {
            paintStart(painter, QPointF(x - 10, 35));
            x -= 20;
        } else {
            painter.drawLine(QPointF(x - 34, 35), QPointF(x, 35));
            x -= 34;
        }
        x -= 22;
    }
}

void ProgramPicture::paintScale(QPainter &painter) const
{
    const double length = roundLength(m_drawing.width() / 5 / m_scale);
    const double pixels = length * m_scale;
    const double y = m_size.height() - kFooter / 2;
    const QPointF left(kMargin, y);
    const QPointF right(kMargin + pixels, y);
    painter.setPen(QPen(kText, 2.0, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(left, right);
    painter.drawLine(left + QPointF(0, -6), left + QPointF(0, 6));
    painter.drawLine(right + QPointF(0, -6), right + QPointF(0, 6));
    painter.drawLine(QPointF(left.x() + pixels / 2, y - 4), QPointF(left.x() + pixels / 2, y + 4));
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(kText);
    painter.drawText(QPointF(right.x() + 12, y + 5), millimetres(length));
    if (m_summary.hasBounds) {
        const QRectF &b = m_summary.bounds;
        painter.setPen(kQuiet);
        const QString extent = QStringLiteral("moves span x %1 to %2, y %3 to %4 (mm)")
                                   .arg(b.left(), 0, 'f', 1).arg(b.right(), 0, 'f', 1)
                                   .arg(b.top(), 0, 'f', 1).arg(b.bottom(), 0, 'f', 1);
        const QFontMetricsF metrics(font);
        painter.drawText(QPointF(kWidth - kMargin - metrics.horizontalAdvance(extent), y + 5), extent);
    }
}
