#pragma once

#include <QString>

class Shx_Container;

// Draws a program read back from its file, on the sheet's outline, as `read`
// does: <base>.svg and <base>.png, titled with the file's name and the
// machine. Takes the program; false with `error` set when a picture was not
// written.
bool drawReadBack(Shx_Container *result, const Shx_Container *sheet, const QString &program, const QString &machine,
                  const QString &base, QString &error);
