#pragma once

// Takes the place of the desktop's handler for some URL schemes while it lives, so
// that tests see what would have been opened and nothing launches.

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

class UrlHandlerRecorder : public QObject {
    Q_OBJECT

public:
    explicit UrlHandlerRecorder(QStringList schemes) : m_schemes(std::move(schemes))
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlHandlerRecorder() override
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }

private:
    QStringList m_schemes;
};
