/*
 * Turns a DXF file into a Drawing through a fixed order of checks. readDxf supplies the pieces and
 * counts, and these are copied into the report first, so a failing import still reports units and
 * counts. Pieces with non-finite or huge coordinates stop the import. The remaining pieces are
 * split by layer into cutting and marking, and each group is chained. Cutting needs at least one
 * closed contour and no self-intersection. Parts are classified and the drawing written only when
 * every check passes; on failure the drawing is left as it was.
 */
#include "DxfImport.h"

#include "Chaining.h"
#include "Classification.h"
#include "DxfReader.h"
#include "SegmentGeometry.h"

#include <cmath>

namespace cam {

namespace {

// Beyond this no plate lies; such numbers are a unit or export fault.
constexpr double kLargestCoordinate = 1e7;

QString where(const QString &layer, const QString &handle)
{
    QString text = QStringLiteral("layer \"%1\"").arg(layer);
    if (!handle.isEmpty())
        text += QStringLiteral(", handle %1").arg(handle);
    return text;
}

QString position(Point p)
{
    return QStringLiteral("(%1, %2)").arg(p.x, 0, 'f', 3).arg(p.y, 0, 'f', 3);
}

bool sane(Point p)
{
    // NaN and infinity fail isfinite, so they are rejected along with anything beyond the limit.
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kLargestCoordinate
           && std::fabs(p.y) <= kLargestCoordinate;
}

QString absurdPiece(const std::vector<DxfPiece> &pieces)
{
    for (const DxfPiece &piece : pieces) {
        for (const Segment &s : piece.segments) {
            if (!std::isfinite(s.bulge) || !sane(s.start) || !sane(s.end)) {
                // Reports the end that is out of range; when only the bulge is not finite, both
                // ends are sane and the end is shown.
                const Point p = sane(s.start) ? s.end : s.start;
                return QStringLiteral("a coordinate beyond 10^7 mm (%1, near %2)")
                    .arg(where(piece.layer, piece.handle),
                         QStringLiteral("%1, %2").arg(p.x, 0, 'g', 6).arg(p.y, 0, 'g', 6));
            }
        }
    }
    // An empty string means every piece passed.
    return {};
}

bool sameLayer(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

bool importDxf(const QString &path, const ImportOptions &options, Drawing &drawing, ImportReport &report,
               QString &error)
{
    DxfContent content;
    if (!readDxf(path, options.tolerance, content, error))
        return false;
    report.unitScale = content.unitScale;
    // With no $INSUNITS, or an unrecognised one, the reader leaves units empty and the scale at 1,
    // so the drawing is taken as millimetres.
    report.units = content.units.isEmpty() ? QStringLiteral("mm") : content.units;
    report.entities = int(content.pieces.size());
    report.skippedLayers = content.skippedLayers;
    report.unsupported = content.unsupported;

    const QString absurd = absurdPiece(content.pieces);
    if (!absurd.isEmpty()) {
        error = QStringLiteral("%1: %2").arg(path, absurd);
        return false;
    }

    std::vector<DxfPiece> cut, mark;
    // The mark layer wins over the cut layer, and with no cut layer set everything else is cut.
    // Example: with MARK and CUT set, a piece on "mark" is marking, one on "Cut" is cutting, and
    // one on "0" is skipped and counted.
    for (DxfPiece &piece : content.pieces) {
        if (!options.markLayer.isEmpty() && sameLayer(piece.layer, options.markLayer))
            mark.push_back(std::move(piece));
        else if (options.cutLayer.isEmpty() || sameLayer(piece.layer, options.cutLayer))
            cut.push_back(std::move(piece));
        else
            ++report.skippedLayers;
    }
    if (cut.empty()) {
        error = options.cutLayer.isEmpty() ? QStringLiteral("%1: the drawing holds nothing to cut").arg(path)
                                           : QStringLiteral("%1: nothing to cut on layer \"%2\"").arg(path, options.cutLayer);
        return false;
    }

    ChainResult chains = chainPieces(cut, options.tolerance);
    report.duplicates = chains.duplicates;
    report.zeroLength = chains.zeroLength;
    const ChainResult marks = chainPieces(mark, options.tolerance);
    report.zeroLength += marks.zeroLength;
    report.duplicates += marks.duplicates;

    // Open chains do not stop the import on their own; each becomes a note and is later kept in
    // the drawing.
    for (const Contour &chain : chains.open) {
        report.notes << QStringLiteral("open chain from %1 to %2 (%3)")
                            .arg(position(chain.segments.front().start), position(chain.segments.back().end),
                                 where(chain.layer, chain.handle));
    }
    if (chains.closed.empty()) {
        error = chains.open.empty()
                    ? QStringLiteral("%1: the drawing holds nothing to cut").arg(path)
                    : QStringLiteral("%1: no closed contour; %2 open chain(s), the first from %3 to %4 (%5)")
                          .arg(path)
                          .arg(chains.open.size())
                          .arg(position(chains.open.front().segments.front().start),
                               position(chains.open.front().segments.back().end),
                               where(chains.open.front().layer, chains.open.front().handle));
        return false;
    }
    // Checked only on closed contours; an empty string means none cross.
    const QString crossing = selfIntersection(chains.closed, options.tolerance);
    if (!crossing.isEmpty()) {
        error = QStringLiteral("%1: %2").arg(path, crossing);
        return false;
    }

    drawing.parts = classifyContours(std::move(chains.closed));
    drawing.openChains = std::move(chains.open);
    // Marking keeps closed and open chains alike, closed ones first.
    drawing.marks = marks.closed;
    drawing.marks.insert(drawing.marks.end(), marks.open.begin(), marks.open.end());
    return true;
}

} // namespace cam
