/*
 * Lets tests build DXF input in code. The entity helpers and add queue dxflib write calls, while
 * layer and block record table and block data. save writes all of it in one pass, so a fixture may
 * be filled in any order, but only what was added before save reaches the file.
 */
#pragma once

#include <QString>

#include <dl_dxf.h>

#include <functional>
#include <string>
#include <vector>

// A drawing the tests write with dxflib's own writer: layers, blocks and
// entities, then saved as an ASCII DXF file.
class DxfFixture {
public:
    using Write = std::function<void(DL_Dxf &, DL_WriterA &)>;

    // The default 4 writes $INSUNITS as millimetres.
    explicit DxfFixture(int insUnits = 4) : m_insUnits(insUnits) {}

    void layer(const std::string &name, bool frozen = false, bool off = false);
    // The entity closures run between the block's begin and end records when save runs.
    void block(const std::string &name, double baseX, double baseY, const std::vector<Write> &entities);
    void add(const Write &entity) { m_entities.push_back(entity); }

    void line(double x1, double y1, double x2, double y2, const std::string &layer = "0");
    void circle(double x, double y, double r, const std::string &layer = "0");
    void arc(double x, double y, double r, double a1, double a2, const std::string &layer = "0");
    // A polyline through (x, y, bulge) vertices.
    void polyline(const std::vector<std::vector<double>> &vertices, bool closed, const std::string &layer = "0");
    void rectangle(double x, double y, double w, double h, const std::string &layer = "0");

    bool save(const QString &path) const;

    // Public so the tests' own closures can put entities on a layer the same way.
    static DL_Attributes on(const std::string &layer);

private:
    struct Layer {
        std::string name;
        bool frozen, off;
    };
    struct Block {
        std::string name;
        double x, y;
        std::vector<Write> entities;
    };
    int m_insUnits;
    std::vector<Layer> m_layers;
    std::vector<Block> m_blocks;
    std::vector<Write> m_entities;
};
