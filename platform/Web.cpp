#include "platform/Web.h"

namespace eng {
namespace {
class OfflineClient : public IWebClient {
public:
    WebRequestPtr Get(const std::string& url, size_t) override {
        auto r = std::make_shared<WebRequest>();
        r->url = url;
        r->isDone = true;
        r->error = "offline";
        return r;
    }
    void Poll() override {}
};
}  // namespace

std::unique_ptr<IWebClient> MakeWebClient() { return std::make_unique<OfflineClient>(); }

}  // namespace eng
