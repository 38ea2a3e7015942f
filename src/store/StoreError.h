#pragma once

#include <QString>

#include <stdexcept>

// A store operation that was refused or failed. The message is written for the owner.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A start the owner ended while it waited (for a backup still being copied in to be
// whole): nothing was opened or written, and there is nothing more to tell.
class StoreOpeningStopped : public StoreError {
public:
    using StoreError::StoreError;
};

// The sentence that ends a refusal which left an existing store file as it was.
inline QString storeLeftUntouched()
{
    return QStringLiteral("The file has been left untouched.");
}

// The sentence that tells where the log of the file another program replaced went.
inline QString logOfReplacedFileSetAside(const QString& setAsidePath)
{
    return QStringLiteral("The write-ahead log that was beside it, written for the file that was there before, is set "
                          "aside as “%1”; it is never applied to another file.")
        .arg(setAsidePath);
}
