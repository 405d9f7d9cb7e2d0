#include "ReaderText.h"

#include <QFile>

#include <charconv>

namespace kerfgen {

ReaderFile::ReaderFile(const QString &path, const char *mode)
    : m_file(std::fopen(QFile::encodeName(path).constData(), mode))
{
}

ReaderFile::~ReaderFile()
{
    if (m_file)
        std::fclose(m_file);
}

bool ReaderFile::readLine(char *buffer, int size)
{
    // Only this reader uses the stream: no need to lock it per line.
    return m_file && fgets_unlocked(buffer, size, m_file) != nullptr;
}

double longNumber(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Only digits and a point reach here: from_chars would also take the
    // words "inf" and "nan", and a sign of its own.
    if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.'))
        return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}

} // namespace kerfgen
