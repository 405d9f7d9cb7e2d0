#include "ReadPrograms.h"

#include <QFile>

#include <cstdio>

namespace {

constexpr int kMovesPerContour = 996; // + rapid, tool on, tool off, compensation off

// The i-th move of a contour: straight lines of varying length between
// quarter arcs that turn the tool around their centre, so the path stays
// on the sheet and every arc is consistent (end on the circle).
void eiaMove(std::FILE *f, int i)
{
    const double r = 5.0 + (i % 97) * 0.013;
    if (i % 2 == 0) {
        const double d = 10.0 + (i % 89) * 0.007;
        std::fprintf(f, "G01 X%.3f Y%.3f\n", (i % 4 == 0) ? d : -d, (i % 8 < 4) ? 1.5 : -1.5);
        return;
    }
    // Counter-clockwise quarter from the angle 90 * q to 90 * (q + 1).
    static const int dx[4] = {-1, -1, 1, 1}, dy[4] = {1, -1, -1, 1};
    static const int ci[4] = {-1, 0, 1, 0}, cj[4] = {0, -1, 0, 1};
    const int q = (i / 2) % 4;
    std::fprintf(f, "G03 X%.3f Y%.3f I%.3f J%.3f\n", dx[q] * r, dy[q] * r, ci[q] * r, cj[q] * r);
}

} // namespace

void writeEiaProgram(const QString &path)
{
    std::FILE *f = std::fopen(QFile::encodeName(path).constData(), "w");
    std::fputs("G92 X0 Y0\nG21\nG91 F1000\n", f);
    int lines = 3;
    for (int contour = 0; lines < kProgramLines - 1; ++contour) {
        std::fprintf(f, "G00 X%.3f Y%.3f\nM07\n", 25.0 + (contour % 7) * 0.125, (contour % 2) ? -12.5 : 12.5);
        lines += 2;
        for (int i = 0; i < kMovesPerContour && lines < kProgramLines - 3; ++i, ++lines)
            eiaMove(f, i);
        std::fputs("M08\nG40\n", f);
        lines += 2;
    }
    while (lines < kProgramLines - 1) {
        std::fputs("G01 X1.000 Y0.000\n", f);
        ++lines;
    }
    std::fputs("M02\n", f);
    std::fclose(f);
}

void writeEssiProgram(const QString &path)
{
    std::FILE *f = std::fopen(QFile::encodeName(path).constData(), "w");
    int lines = 0;
    for (int contour = 0; lines < kProgramLines - 1; ++contour) {
        std::fprintf(f, "5\n%+d%+d\n6\n29\n7\n", 250 + contour % 7, (contour % 2) ? -125 : 125);
        lines += 5;
        for (int i = 0; i < kMovesPerContour && lines < kProgramLines - 3; ++i, ++lines) {
            const int r = 50 + i % 97;
            if (i % 2 == 0) {
                const int d = 100 + i % 89;
                std::fprintf(f, "%+d%+d\n", (i % 4 == 0) ? d : -d, (i % 8 < 4) ? 15 : -15);
            } else {
                static const int dx[4] = {-1, -1, 1, 1}, dy[4] = {1, -1, -1, 1};
                static const int ci[4] = {-1, 0, 1, 0}, cj[4] = {0, -1, 0, 1};
                const int q = (i / 2) % 4;
                std::fprintf(f, "%+d%+d%+d%+d+\n", dx[q] * r, dy[q] * r, ci[q] * r, cj[q] * r);
            }
        }
        std::fputs("8\n38\n", f);
        lines += 2;
    }
    while (lines < kProgramLines) {
        std::fputs("5\n", f);
        ++lines;
    }
    std::fclose(f);
}
