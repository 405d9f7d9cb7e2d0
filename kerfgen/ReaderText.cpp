#include "ReaderText.h"

#include <QFile>

#include <charconv>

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
    return m_file && std::fgets(buffer, size, m_file) != nullptr;
}

double leadingNumber(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars takes no sign of its own here: "+-5" is no number.
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value,
                                        std::chars_format::fixed);
    if (result.ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}

std::string_view withoutLineBreak(std::string_view text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}
