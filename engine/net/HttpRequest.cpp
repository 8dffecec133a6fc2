#include "engine/net/HttpRequest.h"

#include "engine/net/HttpClient.h"

namespace engine {

HttpRequest::HttpRequest(std::string url) : url_(std::move(url)) {}

HttpRequest::~HttpRequest() {
    // Only reached for a running transfer when the client itself shuts down.
    if (transfer_ && transfer_->file) std::fclose(transfer_->file);
}

void HttpRequest::Cancel() {
    if (done_) return;
    done_ = true;
    status_ = 0;
    error_ = "Cancelled";
    body_.clear();
    onComplete = nullptr;
    // Last: this may drop the client's reference to us.
    HttpClient::Get().Abort(*this);
}

}  // namespace engine
