#include "MoveStrokes.h"

#include "Shx_Arc.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The move kinds a program reader puts on its entities.
constexpr int kRapidKind = 1;
constexpr int kMarkingKind = 2;
constexpr int kTextMarkKind = 5;
constexpr int kDrillKind = 6;

constexpr double kHalfTurn = 3.14159265358979323846;
constexpr double kRadiansToDegrees = 180.0 / kHalfTurn;
// Closer than this (pixels), a move's start continues the path drawn.
constexpr double kJoined = 1e-3;

double distance(const QPointF &a, const QPointF &b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// One run of moves being stroked: a polyline with arcs, drawn and started
// afresh every `movesPerPath` moves. Merged moves leave the point they end
// at pending; it is drawn when the next move goes further, a move starts
// elsewhere, or the run ends, so the path never strays more than the merge
// distance from the moves.
class RunPath {
public:
    RunPath(QPainter &painter, const PictureFrame &frame, const StrokeOptions &options)
        : m_painter(painter), m_frame(frame), m_options(options)
    {
    }

    void add(const Shx_Entity *entity)
    {
        if (entity->isCircle()) {
            drawPending();
            const QPointF centre = m_frame.map(entity->centerPoint());
            const double r = entity->radius() * m_frame.scale;
            m_path.addEllipse(centre, r, r);
            m_open = false;
        } else {
            const QPointF start = m_frame.map(entity->startPoint());
            if (!m_open || distance(start, m_pending) > kJoined) {
                drawPending();
                m_path.moveTo(start);
                m_last = m_pending = start;
                m_open = true;
            }
            if (entity->isArc() && strayFromChord(static_cast<const Shx_Arc *>(entity)) >= m_options.mergeBelow)
                addArc(static_cast<const Shx_Arc *>(entity));
            else
                addStraight(m_frame.map(entity->endPoint()));
        }
        if (m_options.movesPerPath > 0 && ++m_moves >= m_options.movesPerPath)
            stroke();
    }

    // Draws what is left of the run.
    void finish()
    {
        drawPending();
        stroke();
        m_open = false;
    }

    int merged() const { return m_merged; }

private:
    // How far, in pixels, an arc strays from its chord at most.
    double strayFromChord(const Shx_Arc *arc) const
    {
        const double sweep = arc->sweepAngle();
        const double r = arc->radius() * m_frame.scale;
        return sweep >= kHalfTurn ? 2 * r : r * (1 - std::cos(sweep / 2));
    }

    void addStraight(const QPointF &end)
    {
        if (distance(end, m_last) < m_options.mergeBelow) {
            m_pending = end;
            ++m_merged;
            return;
        }
        m_path.lineTo(end);
        m_last = m_pending = end;
    }

    void addArc(const Shx_Arc *arc)
    {
        drawPending();
        const QPointF centre = m_frame.map(arc->centerPoint());
        const double r = arc->radius() * m_frame.scale;
        const double sweep = arc->sweepAngle() * kRadiansToDegrees;
        m_path.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), arc->startAngle() * kRadiansToDegrees,
                     arc->isClockwise() ? -sweep : sweep);
        m_last = m_pending = m_path.currentPosition();
    }

    void drawPending()
    {
        if (m_open && m_pending != m_last) {
            m_path.lineTo(m_pending);
            m_last = m_pending;
        }
    }

    // Strokes the path so far; the run goes on from where it stands.
    void stroke()
    {
        if (!m_path.isEmpty())
            m_painter.drawPath(m_path);
        m_path = QPainterPath();
        if (m_open)
            m_path.moveTo(m_last);
        m_moves = 0;
    }

    QPainter &m_painter;
    const PictureFrame &m_frame;
    const StrokeOptions m_options;
    QPainterPath m_path;
    int m_moves = 0;      // moves in m_path
    bool m_open = false;  // the path stands at the end of the last move
    QPointF m_last;       // the last point drawn
    QPointF m_pending;    // where the last move ended
    int m_merged = 0;
};

} // namespace

MoveStyle moveStyle(const Shx_Entity *entity)
{
    switch (entity->moveKind()) {
    case kRapidKind:
        return MoveStyle::Rapid;
    case kMarkingKind:
        return MoveStyle::Marking;
    case kTextMarkKind:
        return MoveStyle::TextMark;
    case kDrillKind:
        return entity->isCircle() ? MoveStyle::Hole : MoveStyle::Cut;
    default:
        return MoveStyle::Cut;
    }
}

int strokeRuns(QPainter &painter, const Shx_Container &program, MoveStyle style, const PictureFrame &frame,
               const StrokeOptions &options)
{
    RunPath run(painter, frame, options);
    for (const Shx_Entity *entity : program.children) {
        if (moveStyle(entity) == style)
            run.add(entity);
        else
            run.finish();
    }
    run.finish();
    return run.merged();
}
