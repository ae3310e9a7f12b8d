#pragma once

#include <QString>

// A failure that ends the running command. The command layer catches it and shows the error box;
// nothing is rolled back.
class CommandError
{
public:
    explicit CommandError(QString text);
    virtual ~CommandError() = default;

    const QString& text() const { return m_text; }
    // The text as the error box shows it: a full stop is added when it does not end in one.
    QString boxText() const;

    static CommandError invalidInteger(const QString& text);
    static CommandError listIndexOutOfBounds(int index);

private:
    QString m_text;
};

// A failed file operation, with the runtime's texts for the common failures.
class IoError : public CommandError
{
public:
    explicit IoError(int code);

    int code() const { return m_code; }

    static constexpr int FileNotFound = 2;
    static constexpr int PathNotFound = 3;
    static constexpr int AccessDenied = 5;
    static constexpr int ReadBeyondEnd = 100;
    static constexpr int DiskFull = 101;

    static IoError fromErrno(int error);

private:
    int m_code;
};

// A file the user chose (a PDF, a signed PDF, a spreadsheet) that could not be saved: "Não foi
// possível gravar %1: %2.", the reason in Portuguese. The boxes of the bid's own files keep the
// platform's texts.
CommandError saveFailed(const QString& path, const CommandError& error);
