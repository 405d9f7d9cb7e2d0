#include "ProgramName.h"

#include <algorithm>

namespace kerfgen {

namespace {

// How a dialect dresses the base name; dialects not listed end it with a
// line end and nothing else.
struct NameForm {
    int dialects[3];
    const char *prefix;
    const char *ending;
};

const NameForm kNameForms[] = {
    {{7, 8, 45}, "O", ";\n"},
    {{13, 43, 76}, "P", "\n"},
    {{63}, "O", "\n"},
    {{58, 69}, "", ""},
};

const NameForm kPlainName = {{}, "", "\n"};

const NameForm &nameForm(int dialect)
{
    // The unused slots of a row hold 0, which is no dialect.
    if (dialect <= 0)
        return kPlainName;
    for (const NameForm &form : kNameForms)
        if (std::find(std::begin(form.dialects), std::end(form.dialects), dialect) != std::end(form.dialects))
            return form;
    return kPlainName;
}

} // namespace

QString programBaseName(const QString &path)
{
    const int start = 1 + std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot - start < 0 ? path.mid(start) : path.mid(start, dot - start);
}

QByteArray programName(int dialect, const QString &path)
{
    const NameForm &form = nameForm(dialect);
    return QByteArray(form.prefix) + programBaseName(path).toUtf8() + form.ending;
}

} // namespace kerfgen
