#include "panels/page_loader.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace teshhd::gui {

PageLoader::PageLoader(QObject* parent) : QObject(parent) {}

PageLoader::~PageLoader() {
    stop();
}

void PageLoader::navigate(const QUrl& url) {
    stop();
    url_ = url;
    body_.clear();
    error_.clear();
    complete_ = false;
    QNetworkRequest request(url);
    // The site may move the page (to https, to another host); follow it as a browser does.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    reply_ = manager_.get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &PageLoader::readArrived);
    connect(reply_, &QNetworkReply::finished, this, &PageLoader::finished);
}

void PageLoader::stop() {
    if (!reply_) return;
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    // abort() emits finished() at once: nothing of it must reach this loader any more.
    reply->disconnect(this);
    body_ += reply->readAll();
    reply->abort();
    reply->deleteLater();
}

void PageLoader::readArrived() {
    if (reply_) body_ += reply_->readAll();
}

void PageLoader::finished() {
    if (!reply_) return;
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    body_ += reply->readAll();
    if (reply->error() != QNetworkReply::NoError) error_ = reply->errorString();
    complete_ = true;
    reply->deleteLater();
    emit completed();
}

} // namespace teshhd::gui
