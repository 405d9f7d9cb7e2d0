/*
 * Deep-copies a job so that each written program gets entities of its own. The sheet and every
 * section of every record are rebuilt, and the copied records point at sections owned by the new
 * job's sections list.
 */
#include "JobFile.h"

#include "Shx_Arc.h"
#include "Shx_Circle.h"
#include "Shx_Line.h"

namespace {

// Entities of the kinds a job holds, copied with their bounds and move kind.
Shx_Entity *copyEntity(const Shx_Entity *entity)
{
    // The job readers build only lines, arcs and circles, so anything that is neither a line nor
    // an arc is copied as a circle.
    if (entity->isLine())
        return new Shx_Line(*static_cast<const Shx_Line *>(entity));
    if (entity->isArc())
        return new Shx_Arc(*static_cast<const Shx_Arc *>(entity));
    return new Shx_Circle(*static_cast<const Shx_Circle *>(entity));
}

std::unique_ptr<Shx_Container> copyContainer(const Shx_Container &container)
{
    auto copy = std::make_unique<Shx_Container>();
    // Bounds and move kind are copied as they stand, not recomputed from the children.
    copy->boundsMin = container.boundsMin;
    copy->boundsMax = container.boundsMax;
    copy->m_moveKind = container.m_moveKind;
    copy->children.reserve(container.children.size());
    for (const Shx_Entity *child : container.children)
        copy->children.append(copyEntity(child));
    return copy;
}

Shx_Container *copySection(Job &job, const Shx_Container *section)
{
    if (!section)
        return nullptr;
    job.sections.push_back(copyContainer(*section));
    return job.sections.back().get();
}

void copyRecords(Job &job, const std::vector<std::unique_ptr<ContourRecord>> &from,
                 std::vector<std::unique_ptr<ContourRecord>> &to)
{
    to.reserve(from.size());
    for (const auto &record : from) {
        // The record's copy constructor carries over its flags but still points at the source
        // job's sections. Each pointer is therefore replaced by one into the new job, and a null
        // pointer stays null.
        auto copy = std::make_unique<ContourRecord>(*record);
        copy->leadIn = copySection(job, record->leadIn);
        copy->tail = copySection(job, record->tail);
        copy->path = copySection(job, record->path);
        copy->pathExtra = copySection(job, record->pathExtra);
        to.push_back(std::move(copy));
    }
}

} // namespace

Job copyJob(const Job &job)
{
    Job copy;
    copy.dialect = job.dialect;
    copy.settings = job.settings;
    if (job.sheet)
        copy.sheet = copyContainer(*job.sheet);
    copy.hasOrigin = job.hasOrigin;
    copy.origin = job.origin;
    copy.sections.reserve(job.sections.size());
    copyRecords(copy, job.marks, copy.marks);
    copyRecords(copy, job.parts, copy.parts);
    return copy;
}
