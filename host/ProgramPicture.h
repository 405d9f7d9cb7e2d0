#pragma once

#include "MoveStrokes.h"
#include "ProgramSummary.h"
#include "Shx_Container.h"

#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;
class QPointF;

// The picture an operator checks before a program goes to the machine:
// rapids dashed, cuts solid, marking in its own colour, pierce points
// ringed, the start marked, the sheet outline when there is one, a legend
// and a scale bar.
// The same drawing goes to PNG and SVG.
class ProgramPicture {
public:
    ProgramPicture(const Shx_Container &program, const ProgramSummary &summary, const Shx_Container *sheet,
                   const QString &title);

    QSize size() const { return m_size; }
    bool writePng(const QString &path) const;
    bool writeSvg(const QString &path) const;

private:
    StrokeOptions strokeOptions(bool shortPaths) const;
    void paint(QPainter &painter, const StrokeOptions &options) const;
    void paintSheet(QPainter &painter) const;
    // Answers how many moves were merged.
    int paintMoves(QPainter &painter, const StrokeOptions &options) const;
    void paintStart(QPainter &painter, const QPointF &at) const;
    void paintHeader(QPainter &painter, int merged) const;
    void paintScale(QPainter &painter) const;
    QPointF toPicture(double x, double y) const;

    const Shx_Container &m_program;
    const ProgramSummary &m_summary;
    const Shx_Container *m_sheet;
    QString m_title;
    QRectF m_world;    // millimetres shown, y up
    double m_scale;    // pixels per millimetre
    QRectF m_drawing;  // where the world lands in the picture
    QSize m_size;
};
