/*
 * Records a drawing and writes it only in save. Each entity helper wraps one dxflib write call in
 * a Write closure and passes it to add, while layer and block just store their data. save then
 * replays everything in DXF section order: the header with $INSUNITS, the layer table, the blocks
 * with their own closures, the entities and the objects. Because of this, the recording calls may
 * come in any order before save.
 */
#include "DxfFixture.h"

#include <QFile>

DL_Attributes DxfFixture::on(const std::string &layer)
{
    // Colour 256 is DXF's "by layer", so each entity takes the colour of the layer it is put on.
    return DL_Attributes(layer, 256, -1, "BYLAYER", 1.0);
}

void DxfFixture::layer(const std::string &name, bool frozen, bool off)
{
    m_layers.push_back({name, frozen, off});
}

void DxfFixture::block(const std::string &name, double baseX, double baseY, const std::vector<Write> &entities)
{
    m_blocks.push_back({name, baseX, baseY, entities});
}

void DxfFixture::line(double x1, double y1, double x2, double y2, const std::string &layer)
{
    // The values are captured by copy, so the closure still holds the coordinates and layer when
    // save runs it later.
    add([=](DL_Dxf &dxf, DL_WriterA &dw) { dxf.writeLine(dw, DL_LineData(x1, y1, 0, x2, y2, 0), on(layer)); });
}

void DxfFixture::circle(double x, double y, double r, const std::string &layer)
{
    add([=](DL_Dxf &dxf, DL_WriterA &dw) { dxf.writeCircle(dw, DL_CircleData(x, y, 0, r), on(layer)); });
}

void DxfFixture::arc(double x, double y, double r, double a1, double a2, const std::string &layer)
{
    add([=](DL_Dxf &dxf, DL_WriterA &dw) { dxf.writeArc(dw, DL_ArcData(x, y, 0, r, a1, a2), on(layer)); });
}

void DxfFixture::polyline(const std::vector<std::vector<double>> &vertices, bool closed, const std::string &layer)
{
    add([=](DL_Dxf &dxf, DL_WriterA &dw) {
        dxf.writePolyline(dw, DL_PolylineData(int(vertices.size()), 0, 0, closed ? 1 : 0), on(layer));
        for (const auto &v : vertices)
            dxf.writeVertex(dw, DL_VertexData(v[0], v[1], 0, v.size() > 2 ? v[2] : 0));
        dxf.writePolylineEnd(dw);
    });
}

void DxfFixture::rectangle(double x, double y, double w, double h, const std::string &layer)
{
    polyline({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, true, layer);
}

bool DxfFixture::save(const QString &path) const
{
    DL_Dxf dxf;
    // out returns null when the file can't be opened, and save then returns false before writing
    // anything.
    DL_WriterA *dw = dxf.out(QFile::encodeName(path).constData(), DL_Codes::AC1015);
    if (!dw)
        return false;
    dxf.writeHeader(*dw);
    dw->dxfString(9, "$INSUNITS");
    // In DXF's unit codes, 4 is millimetres and 1 is inches.
    dw->dxfInt(70, m_insUnits);
    dw->sectionEnd();

    dw->sectionTables();
    // The count covers layer "0", which is written first, plus each recorded layer.
    dw->tableLayers(int(m_layers.size()) + 1);
    dxf.writeLayer(*dw, DL_LayerData("0", 0), on("0"));
    // dxflib's layer writer keeps colours positive; an off layer is one
    // whose colour is negative, so its record is written by hand.
    for (const Layer &l : m_layers) {
        dw->dxfString(0, "LAYER");
        dw->handle();
        dw->dxfString(100, "AcDbSymbolTableRecord");
        dw->dxfString(100, "AcDbLayerTableRecord");
        dw->dxfString(2, l.name);
        dw->dxfInt(70, l.frozen ? 1 : 0);
        // Colour 7 marks the layer on and is negated for an off layer. Flag 1 in group 70 freezes
        // the layer.
        dw->dxfInt(62, l.off ? -7 : 7);
        dw->dxfString(6, "CONTINUOUS");
    }
    dw->tableEnd();
    dw->sectionEnd();

    dw->sectionBlocks();
    for (const Block &b : m_blocks) {
        dxf.writeBlock(*dw, DL_BlockData(b.name, 0, b.x, b.y, 0));
        for (const Write &w : b.entities)
            w(dxf, *dw);
        dxf.writeEndBlock(*dw, b.name);
    }
    dw->sectionEnd();

    dw->sectionEntities();
    for (const Write &w : m_entities)
        w(dxf, *dw);
    dw->sectionEnd();
    dxf.writeObjects(*dw);
    dxf.writeObjectsEnd(*dw);
    dw->dxfEOF();
    dw->close();
    // The writer came from dxf.out and is deleted here, after close.
    delete dw;
    return true;
}
