#include "NumberFormat.h"

QString formatNumber(double value, double ratio, unsigned decimals, bool withSign)
{
    QString text = QString::number(value * ratio, 'f', int(decimals));
    if (withSign && !text.startsWith(QLatin1Char('-')) && !text.startsWith(QLatin1Char('+')))
        text.prepend(QLatin1Char('+'));
    return text;
}

double roundAsPrinted(double value, double ratio, unsigned decimals)
{
    return QString::number(value * ratio, 'f', int(decimals)).toDouble() / ratio;
}
