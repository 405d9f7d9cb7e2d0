#pragma once

#include <QString>

#include <cstdio>
#include <string_view>

// A program file opened for reading or writing by its path in the local
// 8-bit encoding; closed when it goes out of scope.
class ReaderFile {
public:
    ReaderFile(const QString &path, const char *mode);
    ~ReaderFile();
    ReaderFile(const ReaderFile &) = delete;
    ReaderFile &operator=(const ReaderFile &) = delete;

    std::FILE *get() const { return m_file; }
    explicit operator bool() const { return m_file != nullptr; }
    // Reads the next line, or the next piece of a line longer than the
    // buffer; false at end of file or on a read error.
    bool readLine(char *buffer, int size);

private:
    std::FILE *m_file;
};

// The decimal number at the start of text (optional sign, digits, at most
// one point), independent of the C locale. 0 when there is none, and for a
// value that does not fit a double, so that no infinite coordinate is ever
// produced.
double leadingNumber(std::string_view text);
