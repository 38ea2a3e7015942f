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

// The sentence that ends a refusal which left an existing store file as it was.
inline QString storeLeftUntouched()
{
    return QStringLiteral("The file has been left untouched.");
}
