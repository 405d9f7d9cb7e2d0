#pragma once

#include "SheetPlan.h"

#include <QJsonObject>
#include <QVariantMap>

// Step three: a sheet plan as the job files the host loads (see the README:
// kerfgen jobs and kerfgenx jobs), so that a user can inspect or edit it.
namespace cam {

// A kerfgen job: dialect, settings, the sheet outline (its corner is the
// program zero), marks and parts (each cut a record: leadIn, path, tail).
QJsonObject kerfgenJob(const SheetPlan &plan, int dialect, const QVariantMap &settings, const Sheet &sheet);

// A kerfgenx job: family, parameters, sheet and one part task per part with
// its contours in cutting order and its marking paths.
QJsonObject kerfgenxJob(const SheetPlan &plan, int family, const QVariantMap &parameters, const Sheet &sheet);

} // namespace cam
