// The hidden page loader of the Internet update: loads one page at a time without blocking the
// window and keeps what has arrived, so that a load stopped at its time limit can still be read.
#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkReply;

namespace teshhd::gui {

class PageLoader : public QObject {
    Q_OBJECT
  public:
    explicit PageLoader(QObject* parent = nullptr);
    ~PageLoader() override;

    // Requests the page (any load in progress is stopped first) and returns at once.
    void navigate(const QUrl& url);
    // Ends the load in progress; what has arrived stays. Emits nothing.
    void stop();

    // The load has ended by itself (ready state "complete"), successfully or not.
    bool complete() const { return complete_; }
    // Something has been loaded: the page holds a document to read.
    bool hasDocument() const { return !body_.isEmpty() || (complete_ && error_.isEmpty()); }
    // The bytes that have arrived so far.
    const QByteArray& document() const { return body_; }
    // Why the load failed ("Connection refused", "... server replied: Forbidden"); empty when
    // it did not fail (or has not ended).
    const QString& errorText() const { return error_; }
    const QUrl& url() const { return url_; }

  signals:
    // The load ended by itself (not by stop()).
    void completed();

  private:
    void readArrived();
    void finished();

    QNetworkAccessManager manager_;
    QPointer<QNetworkReply> reply_;
    QUrl url_;
    QByteArray body_;
    QString error_;
    bool complete_ = false;
};

} // namespace teshhd::gui
