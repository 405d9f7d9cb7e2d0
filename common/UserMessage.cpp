/*
 * Routes each message to the first available of three outputs: an installed sink, a modal box in a
 * widget application, or a line on standard error. The sink lives in a function-local static that
 * setSink replaces. The convenience forms only add a fixed, translated title.
 */
#include "UserMessage.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace common {

namespace UserMessage {
namespace {

Sink &installedSink()
{
    static Sink sink;
    return sink;
}

bool screenAvailable()
{
    if (qEnvironmentVariable("QUORLEX_MESSAGES") == QLatin1String("stderr"))
        return false;
    // A core-only application has no QApplication instance, so the cast yields null and messages
    // go to stderr.
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

QMessageBox::Icon boxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void show(Icon icon, const QString &title, const QString &text)
{
    if (installedSink()) {
        installedSink()(icon, title, text);
        return;
    }
    if (screenAvailable()) {
        QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok);
        box.exec();
        return;
    }
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
    // Flushed at once so the line is not held back in a buffer if the process ends soon after.
    std::fflush(stderr);
}

void error(const QString &text)
{
    show(Icon::Critical, QObject::tr("Error"), text);
}

void warning(const QString &text)
{
    show(Icon::Warning, QObject::tr("Warning"), text);
}

void fileError(const QString &text)
{
    show(Icon::Critical, QObject::tr("File Error"), text);
}

void setSink(Sink sink)
{
    installedSink() = std::move(sink);
}

} // namespace UserMessage

} // namespace common
