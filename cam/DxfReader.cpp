/*
 * Converts a text DXF into pieces of bulge segments through dxflib's callback interface. Collector
 * receives each entity, turns it into segments in its own frame, and stores it either in the block
 * being defined or in model space. Polylines and splines arrive as a header followed by vertex,
 * control, knot or fit callbacks, so they are held pending and completed by flush, which every
 * later entity, block end, section end and finish call first. finish expands model-space inserts
 * recursively through block definitions, then scales everything to millimetres. readDxf checks the
 * file's head, runs the parser, requires a SECTION and then calls finish.
 */
#include "DxfReader.h"

#include "CurveFit.h"
#include "SegmentGeometry.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <QFile>
#include <QHash>
#include <QSet>

#include <cmath>
#include <memory>

namespace cam {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Limits nested block expansion, so a block that inserts itself, directly or through others, stops
// instead of recursing without bound.
constexpr int kMaxBlockDepth = 16;

// p' = (a b; c d) p + (e, f).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Point apply(Point p) const { return {a * p.x + b * p.y + e, c * p.x + d * p.y + f}; }
    // A negative determinant reverses the turning direction, which is why transformed flips the
    // bulge sign when this is true.
    bool mirrors() const { return a * d - b * c < 0; }
    // Circles stay circles: the columns are square to each other and alike.
    bool keepsCircles() const
    {
        // n1 and n2 are the squared column lengths; they are compared, and the columns tested for
        // perpendicularity, relative to their size. scaling(2, 2) passes; scaling(2, 1) fails and
        // sends arcs to refitting.
        const double n1 = a * a + c * c, n2 = b * b + d * d;
        return std::fabs(n1 - n2) <= 1e-9 * std::max(n1, n2) && std::fabs(a * b + c * d) <= 1e-9 * std::max(n1, n2);
    }
    Affine then(const Affine &o) const // o after this
    {
        // The result applies this transform first. Example: moving(1, 0).then(scaling(2, 2)) takes
        // (0, 0) to (1, 0) and then to (2, 0), giving e = 2.
        return {o.a * a + o.b * c, o.a * b + o.b * d, o.c * a + o.d * c, o.c * b + o.d * d, o.a * e + o.b * f + o.e,
                o.c * e + o.d * f + o.f};
    }
};

Affine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
Affine turning(double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return {c, -s, s, c, 0, 0};
}
Affine moving(double x, double y) { return {1, 0, 0, 1, x, y}; }

// Object coordinates of a planar entity seen from below (extrusion -Z) are
// mirrored in X; any other tilted plane is not a plate drawing.
Affine objectToWorld(const DL_Extrusion *extrusion)
{
    if (extrusion && extrusion->getDirection()[2] < 0)
        return scaling(-1, 1);
    return {};
}

std::vector<Segment> transformed(const std::vector<Segment> &segments, const Affine &t, double tolerance)
{
    std::vector<Segment> out;
    out.reserve(segments.size());
    // Computed once per call, because whether arcs survive the transform as arcs decides between
    // copying endpoints and refitting.
    const bool exact = t.keepsCircles();
    for (const Segment &s : segments) {
        if (!isArc(s) || exact) {
            out.push_back({t.apply(s.start), t.apply(s.end), t.mirrors() ? -s.bulge : s.bulge});
            continue;
        }
        // An arc scaled unevenly is part of an ellipse: fit it again.
        std::vector<Point> samples;
        // 65 points, for k from 0 to 64 at even fractions of the arc, are mapped and then refitted
        // within the tolerance.
        const int count = 64;
        for (int k = 0; k <= count; ++k)
            samples.push_back(t.apply(pointAt(s, double(k) / count)));
        for (const Segment &piece : fitArcs(samples, tolerance))
            out.push_back(piece);
    }
    return out;
}

// An arc as pieces of at most a half turn: a bulge near a full turn has no
// usable chord.
void appendArc(std::vector<Segment> &out, Point center, double radius, double start, double sweep)
{
    // The 1e-9 keeps an exact half turn in one piece: a sweep of π gives 1 piece, 1.5π gives 2,
    // and a full circle of 2π gives 2.
    const int pieces = std::max(1, int(std::ceil(std::fabs(sweep) / kPi - 1e-9)));
    for (int k = 0; k < pieces; ++k)
        out.push_back(arcSegment(center, radius, start + sweep * k / pieces, sweep / pieces));
}

QString text(const std::string &s) { return QString::fromStdString(s); }

// An INSERT as read. Its transform is built only at expansion, while layer and handle are captured
// now, because by expansion time the attributes describe other entities.
struct Insert {
    QString block;
    DL_InsertData data;
    Affine objectToWorld;
    QString layer;
    QString handle;
};

// A block definition in its own coordinates; model space uses the same shape, in m_model, for
// entities outside any block.
struct Block {
    Point base;
    std::vector<DxfPiece> pieces;
    std::vector<Insert> inserts;
};

// Spline data gathered across callbacks until flush samples it; weights are kept as long as the
// controls.
struct PendingSpline {
    int degree = 0;
    bool closed = false;
    std::vector<double> knots;
    std::vector<Point> controls;
    std::vector<double> weights;
    std::vector<Point> fits;
};

class Collector : public DL_CreationAdapter {
public:
    explicit Collector(double tolerance) : m_tolerance(tolerance) {}

    DxfContent content;
    bool sawSection = false;

    void finish()
    {
        // The last polyline or spline in the file has no later entity to flush it.
        flush();
        const double scale = content.unitScale;
        // Expansion waits until here, when every block definition has been read. Inserted pieces
        // are appended to m_model.pieces before the loop below, so they are scaled with the rest.
        for (const Insert &insert : m_model.inserts)
            expand(insert, Affine{}, 0);
        for (DxfPiece &piece : m_model.pieces) {
            // Uniform scaling keeps circles, so arcs are only moved here, never refitted.
            if (scale != 1.0)
                piece.segments = transformed(piece.segments, scaling(scale, scale), m_tolerance);
            content.pieces.push_back(std::move(piece));
        }
    }

    void setVariableInt(const std::string &key, int value, int) override
    {
        // Only the drawing units matter. A code missing from the table leaves the scale at 1 and
        // the name empty.
        if (key != "$INSUNITS")
            return;
        struct Unit {
            int code;
            double mm;
            const char *name;
        };
        static const Unit units[] = {{1, 25.4, "inch"}, {2, 304.8, "feet"}, {4, 1, "mm"}, {5, 10, "cm"},
                                     {6, 1000, "m"},    {8, 0.0000254, "microinch"}, {9, 0.0254, "mil"},
                                     {13, 0.001, "micron"}, {14, 100, "dm"}};
        for (const Unit &unit : units) {
            if (unit.code == value) {
                content.unitScale = unit.mm;
                content.units = QLatin1String(unit.name);
                return;
            }
        }
    }

    void processCodeValuePair(unsigned int code, const std::string &value) override
    {
        // Records that the file had a section, which readDxf requires before it accepts the
        // result.
        if (code == 0 && value == "SECTION")
            sawSection = true;
    }

    void addLayer(const DL_LayerData &data) override
    {
        // Frozen (flag bit 1), off, or with a negative colour, which DXF also uses for off. Names
        // are uppercased so lookups ignore case.
        if ((data.flags & 1) || data.off || getAttributes().getColor() < 0)
            m_hiddenLayers.insert(text(data.name).toUpper());
    }

    void addBlock(const DL_BlockData &data) override
    {
        // The pending polyline or spline belongs to whatever was open before this block, so it is
        // completed before m_block changes.
        flush();
        // Blocks are keyed by uppercased name, the same way inserts look them up.
        m_block = &m_blocks[text(data.name).toUpper()];
        m_block->base = {data.bpx, data.bpy};
    }

    void endBlock() override
    {
        flush();
        m_block = nullptr;
    }

    void endSection() override { flush(); }

    void addLine(const DL_LineData &data) override
    {
        flush();
        add({{{data.x1, data.y1}, {data.x2, data.y2}, 0}}, false, {});
    }

    void addArc(const DL_ArcData &data) override
    {
        flush();
        // DXF arcs run counter-clockwise from angle1 to angle2 in degrees, and the sweep is
        // brought into (0, 360]. Example: 350 to 10 gives fmod(-340, 360) = -340, plus 360 = 20;
        // equal angles give 360.
        double sweep = std::fmod(data.angle2 - data.angle1, 360.0);
        if (sweep <= 0)
            sweep += 360.0;
        std::vector<Segment> segments;
        appendArc(segments, {data.cx, data.cy}, data.radius, data.angle1 * kPi / 180, sweep * kPi / 180);
        add(segments, false, objectToWorld(getExtrusion()));
    }

    void addCircle(const DL_CircleData &data) override
    {
        flush();
        std::vector<Segment> segments;
        appendArc(segments, {data.cx, data.cy}, data.radius, 0, 2 * kPi);
        add(segments, true, objectToWorld(getExtrusion()));
    }

    void addEllipse(const DL_EllipseData &data) override
    {
        flush();
        // Here the extrusion only reverses the sampling direction; no frame is applied to the
        // fitted segments.
        const bool clockwise = getExtrusion() && getExtrusion()->getDirection()[2] < 0;
        double t1 = data.angle2;
        // The ellipse is full when its end differs from its start by a whole number of turns,
        // including equal angles; the end is then set one turn past the start so the sampling
        // closes.
        const bool full = std::fabs(std::remainder(data.angle2 - data.angle1, 2 * kPi)) < 1e-9;
        if (full)
            t1 = data.angle1 + 2 * kPi;
        const std::vector<Point> samples =
            ellipseSamples({data.cx, data.cy}, {data.mx, data.my}, data.ratio, data.angle1, t1, clockwise);
        add(fitArcs(samples, m_tolerance), full, {});
    }

    void addPolyline(const DL_PolylineData &data) override
    {
        flush();
        // 3D polylines and meshes are no plate outlines.
        if (data.flags & (8 | 16 | 64)) {
            ++content.unsupported;
            return;
        }
        // Vertices arrive later through addVertex. Layer, handle and frame are saved now because,
        // by the time flush runs, the attributes describe later entities.
        m_polyline = std::make_unique<std::vector<DL_VertexData>>();
        m_polylineClosed = data.flags & 1;
        m_polylineHandle = handle();
        m_polylineLayer = layer();
        m_polylineFrame = objectToWorld(getExtrusion());
    }

    void addVertex(const DL_VertexData &data) override
    {
        if (m_polyline)
            m_polyline->push_back(data);
    }

    void addSpline(const DL_SplineData &data) override
    {
        flush();
        m_spline = std::make_unique<PendingSpline>();
        m_spline->degree = int(data.degree);
        m_spline->closed = data.flags & 1;
        m_splineHandle = handle();
        m_splineLayer = layer();
    }

    void addControlPoint(const DL_ControlPointData &data) override
    {
        if (!m_spline)
            return;
        m_spline->controls.push_back({data.x, data.y});
        // A missing or non-positive weight becomes 1, so weights always pair one to one with
        // controls.
        m_spline->weights.push_back(data.w > 0 ? data.w : 1.0);
    }

    void addKnot(const DL_KnotData &data) override
    {
        if (m_spline)
            m_spline->knots.push_back(data.k);
    }

    void addFitPoint(const DL_FitPointData &data) override
    {
        if (m_spline)
            m_spline->fits.push_back({data.x, data.y});
    }

    void addInsert(const DL_InsertData &data) override
    {
        flush();
        // Outside blocks, hidden layers are judged here; inside a block only paper space is
        // skipped.
        if (skipped())
            return;
        // The block name is uppercased to match m_blocks; inserts inside a block are kept for
        // nested expansion.
        Insert insert{text(data.name).toUpper(), data, objectToWorld(getExtrusion()), layer(), handle()};
        (m_block ? m_block->inserts : m_model.inserts).push_back(insert);
    }

    // Drawable but not cuttable: counted so that the user hears of them.
    void addPoint(const DL_PointData &) override { unsupported(); }
    void addText(const DL_TextData &) override { unsupported(); }
    void addMText(const DL_MTextData &) override { unsupported(); }
    void addHatch(const DL_HatchData &) override { unsupported(); }
    void addSolid(const DL_SolidData &) override { unsupported(); }
    void addTrace(const DL_TraceData &) override { unsupported(); }
    void add3dFace(const DL_3dFaceData &) override { unsupported(); }
    void addXLine(const DL_XLineData &) override { unsupported(); }
    void addRay(const DL_RayData &) override { unsupported(); }
    void addImage(const DL_ImageData &) override { unsupported(); }
    void addLeader(const DL_LeaderData &) override { unsupported(); }

private:
    QString layer() { return text(getAttributes().getLayer()); }

    QString handle()
    {
        const int h = getAttributes().getHandle();
        // Handles are written as uppercase hexadecimal; a negative handle means none and gives an
        // empty string.
        return h >= 0 ? QString::number(h, 16).toUpper() : QString();
    }

    bool hidden(const QString &layerName) const { return m_hiddenLayers.contains(layerName.toUpper()); }

    // Paper space and hidden layers are not drawn; block contents are judged
    // by the layer they end up on, when inserted.
    bool skipped()
    {
        // Counts the skip itself, so callers must not count it again.
        if (getAttributes().isInPaperSpace() || (!m_block && hidden(layer()))) {
            ++content.skippedLayers;
            return true;
        }
        return false;
    }

    void unsupported()
    {
        flush();
        // Skipped entities were already counted in skipped().
        if (!skipped())
            ++content.unsupported;
    }

    void add(const std::vector<Segment> &segments, bool closed, const Affine &frame)
    {
        if (skipped())
            return;
        addPiece(segments, closed, frame, layer(), handle());
    }

    void addPiece(const std::vector<Segment> &segments, bool closed, const Affine &frame, const QString &layerName,
                  const QString &handleText)
    {
        // The entity's own frame (a mirror for a -Z extrusion) is applied before storing; block
        // pieces otherwise stay in block coordinates.
        DxfPiece piece{transformed(segments, frame, m_tolerance), closed, layerName, handleText};
        (m_block ? m_block->pieces : m_model.pieces).push_back(std::move(piece));
    }

    void flush()
    {
        if (m_polyline) {
            const std::unique_ptr<std::vector<DL_VertexData>> vertices = std::move(m_polyline);
            // Fewer than two vertices make no segment, and such a polyline is dropped without
            // being counted.
            if (!(!m_block && hidden(m_polylineLayer)) && vertices->size() >= 2) {
                std::vector<Segment> segments;
                const size_t n = vertices->size();
                // A closed polyline gets one more segment, from the last vertex back to the first.
                // Example: 4 vertices give 4 segments, the last wrapping by (k + 1) % n, while an
                // open polyline gives 3. Each vertex's bulge shapes the segment that leaves it.
                const size_t count = m_polylineClosed ? n : n - 1;
                for (size_t k = 0; k < count; ++k) {
                    const DL_VertexData &a = (*vertices)[k];
                    const DL_VertexData &b = (*vertices)[(k + 1) % n];
                    segments.push_back({{a.x, a.y}, {b.x, b.y}, a.bulge});
                }
                addPiece(segments, m_polylineClosed, m_polylineFrame, m_polylineLayer, m_polylineHandle);
            } else if (!m_block && hidden(m_polylineLayer)) {
                ++content.skippedLayers;
            }
        }
        if (m_spline) {
            const std::unique_ptr<PendingSpline> spline = std::move(m_spline);
            // A hidden spline ends the flush here; the polyline part above has already run.
            if (!m_block && hidden(m_splineLayer)) {
                ++content.skippedLayers;
                return;
            }
            // With no control points the spline is drawn only through its fit points; otherwise
            // knots, controls and weights define it.
            std::vector<Point> samples = spline->controls.empty()
                                             ? throughPointsSamples(spline->fits, spline->closed)
                                             : splineSamples(spline->degree, spline->knots, spline->controls,
                                                             spline->weights);
            // Too few samples, as when the knots do not fit the controls, counts the spline as
            // unsupported.
            if (samples.size() >= 2)
                addPiece(fitArcs(samples, m_tolerance), spline->closed, {}, m_splineLayer, m_splineHandle);
            else
                ++content.unsupported;
        }
    }

    void expand(const Insert &insert, const Affine &outer, int depth)
    {
        auto found = m_blocks.find(insert.block);
        // An insert of an unknown block adds nothing.
        if (found == m_blocks.end() || depth > kMaxBlockDepth)
            return;
        const Block &block = found.value();
        const DL_InsertData &d = insert.data;
        // Zero or negative counts mean a single copy.
        const int cols = std::max(1, d.cols), rows = std::max(1, d.rows);
        // Example: with base (10, 0), scale 2, no turn and insertion point (100, 0), the block
        // point (10, 0) goes to (0, 0), stays there through the scale and the first cell's zero
        // step, and lands on (100, 0).
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < cols; ++col) {
                // Block to insert: base point to zero, scale, array step,
                // turn, move to the insertion point, then the outer frames.
                const Affine t = moving(-block.base.x, -block.base.y)
                                     .then(scaling(d.sx, d.sy))
                                     .then(moving(col * d.colSp, row * d.rowSp))
                                     .then(turning(d.angle * kPi / 180))
                                     .then(moving(d.ipx, d.ipy))
                                     .then(insert.objectToWorld)
                                     .then(outer);
                for (const DxfPiece &piece : block.pieces) {
                    // Entities on layer 0 take the layer of their insert.
                    const QString layerName = piece.layer == QLatin1String("0") ? insert.layer : piece.layer;
                    // Visibility is judged on the final layer, after layer 0 inheritance, and
                    // hidden pieces are counted as skipped.
                    if (hidden(layerName)) {
                        ++content.skippedLayers;
                        continue;
                    }
                    // Pieces without a handle take the insert's, so messages can still point at an
                    // entity.
                    m_model.pieces.push_back({transformed(piece.segments, t, m_tolerance), piece.closed, layerName,
                                              piece.handle.isEmpty() ? insert.handle : piece.handle});
                }
                // Each inner insert is copied, so layer 0 inheritance can change it without
                // altering the block; its transform is composed onto this cell's, one level
                // deeper.
                for (Insert inner : block.inserts) {
                    if (inner.layer == QLatin1String("0"))
                        inner.layer = insert.layer;
                    expand(inner, inner.objectToWorld.then(t), depth + 1);
                }
            }
        }
    }

    double m_tolerance;
    QSet<QString> m_hiddenLayers;
    QHash<QString, Block> m_blocks;
    Block m_model;
    // The block being defined, or null in model space; while it is set, every stored piece and
    // insert goes to it.
    Block *m_block = nullptr;

    // The polyline waiting for its vertices; it is non-null only between a POLYLINE and the next
    // flush.
    std::unique_ptr<std::vector<DL_VertexData>> m_polyline;
    bool m_polylineClosed = false;
    QString m_polylineHandle, m_polylineLayer;
    Affine m_polylineFrame;

    std::unique_ptr<PendingSpline> m_spline;
    QString m_splineHandle, m_splineLayer;
};

// dxflib reads only the text form; say so instead of reading nothing.
bool checkTextDxf(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: cannot be opened (%2)").arg(path, file.errorString());
        return false;
    }
    // Only the first 4096 bytes are read; the binary sentinel and the first group code both sit at
    // the start.
    const QByteArray head = file.read(4096);
    if (head.startsWith("AutoCAD Binary DXF")) {
        error = QStringLiteral("%1: a binary DXF file; save the drawing as an ASCII DXF").arg(path);
        return false;
    }
    // The first line of a DXF file is a group code: a whole number.
    QByteArray first = head.left(head.indexOf('\n')).trimmed();
    // A leading UTF-8 byte order mark would make the number test fail, so it is dropped.
    if (first.startsWith("\xEF\xBB\xBF"))
        first = first.mid(3);
    bool number = false;
    first.toInt(&number);
    if (!number) {
        error = QStringLiteral("%1: not a DXF file").arg(path);
        return false;
    }
    return true;
}

} // namespace

bool readDxf(const QString &path, double tolerance, DxfContent &content, QString &error)
{
    if (!checkTextDxf(path, error))
        return false;
    Collector collector(tolerance);
    DL_Dxf dxf;
    // The path is passed in the local 8-bit encoding through encodeName.
    if (!dxf.in(QFile::encodeName(path).toStdString(), &collector)) {
        error = QStringLiteral("%1: cannot be read").arg(path);
        return false;
    }
    // A file that passes the head check and parses but never opens a section is rejected.
    if (!collector.sawSection) {
        error = QStringLiteral("%1: not a DXF file (no section)").arg(path);
        return false;
    }
    collector.finish();
    content = std::move(collector.content);
    return true;
}

} // namespace cam
