#pragma once

#include <QString>

#include <functional>

namespace common {

// The one way a user-visible message leaves the system: a modal box when a
// widget application runs, a line on standard error otherwise (a command-line
// host has no screen), or a sink that tests install to capture messages.
// Setting QUORLEX_MESSAGES=stderr in the environment forces the stderr form,
// so a program under test never blocks on a modal box.
namespace UserMessage {

enum class Icon { Critical, Warning, Information };

using Sink = std::function<void(Icon icon, const QString &title, const QString &text)>;

void show(Icon icon, const QString &title, const QString &text);

// Convenience forms with the system's fixed titles.
void error(const QString &text);      // "Error"
void warning(const QString &text);    // "Warning"
void fileError(const QString &text);  // "File Error"

// Installs a sink that receives every message instead of the screen; an
// empty sink restores the normal behaviour.
void setSink(Sink sink);

} // namespace UserMessage

} // namespace common
