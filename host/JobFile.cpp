#include "JobFile.h"

#include "JobReaders.h"

namespace {

QList<ContourRecord *> pointers(const std::vector<std::unique_ptr<ContourRecord>> &records)
{
    QList<ContourRecord *> list;
    list.reserve(int(records.size()));
    for (const auto &record : records)
        list.append(record.get());
    return list;
}

} // namespace

QList<ContourRecord *> Job::markList() const
{
    return pointers(marks);
}

QList<ContourRecord *> Job::partList() const
{
    return pointers(parts);
}

// A large job streams in; a file the stream reader does not take (a fault,
// or rarer JSON) is read again whole, which also names what is at fault.
bool loadJob(const QString &path, int dialectCount, Job &job, QString &error)
{
    if (readJobStream(path, dialectCount, job))
        return true;
    job = Job();
    return readJobDocument(path, dialectCount, job, error);
}
