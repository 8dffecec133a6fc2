/*
 * Provides what the promotion tests share: a recorder for view calls, helpers for PNG data and
 * digests, and a fixture that runs a real manager against an HTTPS server in the same process.
 * SetUp clears static state, registers the handlers, starts the server and sets default answers. A
 * test then replaces answers or files, creates a manager and steps frames until a condition holds.
 * Handlers run on server threads, so the tables they share with the test are reached under one
 * mutex.
 */
#pragma once
// The promotion manager on a headless engine against a local promotion server
// that checks signatures, scripts its API answers per path and serves files.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/device/Application.h"
#include "engine/device/Device.h"
#include "engine/net/Http.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "promotion/cache/PromotCache.h"
#include "promotion/manager/PromotSystemManagers.h"
#include "promotion/platform/PromotPlatForm.h"
#include "tests/promotion/PromotionServerFixture.h"
#include "tests/support/EngineFixture.h"

namespace promotion_test {

// The views as the manager drives them, recorded.
class FakeViews : public PromotSystem::PromotViews {
public:
    std::vector<std::string> calls;
    // live says that a view exists and active that it is switched on. Hide clears only active and
    // Destroy only live, so IsActiveSelf needs both to keep a destroyed view from counting as
    // shown.
    std::map<PromotSystem::PromotViewKind, bool> live, active;
    // count() goes first because at() throws for a kind not yet touched, and operator[] is not
    // available in a const method.
    bool IsLive(PromotSystem::PromotViewKind k) const override { return live.count(k) && live.at(k); }
    bool IsActiveSelf(PromotSystem::PromotViewKind k) const override { return IsLive(k) && active.count(k) && active.at(k); }
    void Display(PromotSystem::PromotViewKind k) override { live[k] = active[k] = true, calls.push_back("Display" + Name(k)); }
    void CheckAndCreate(PromotSystem::PromotViewKind k) override { live[k] = active[k] = true, calls.push_back("Create" + Name(k)); }
    void Hide(PromotSystem::PromotViewKind k) override { active[k] = false, calls.push_back("Hide" + Name(k)); }
    void Destroy(PromotSystem::PromotViewKind k) override { live[k] = false, calls.push_back("Destroy" + Name(k)); }
    void LoadBanner(const PromotSystem::PromotBannerShowOptions& o) override {
        live[PromotSystem::PromotViewKind::Banner] = active[PromotSystem::PromotViewKind::Banner] = true;
        // The options become part of the entry, as in "LoadBanner Botton,SmartBanner", so a wrong
        // position or type fails the comparison.
        calls.push_back("LoadBanner " + PromotSystem::PromotSystemManagers::GetOptionsInfo(o));
    }
    // Leaves live and active alone: a new layout neither creates nor shows a view.
    void RelayoutBanner(const PromotSystem::PromotBannerShowOptions& o) override {
        calls.push_back("Relayout " + PromotSystem::PromotSystemManagers::GetOptionsInfo(o));
    }
    static std::string Name(PromotSystem::PromotViewKind k) {
        switch (k) {
            case PromotSystem::PromotViewKind::Banner: return "Banner";
            case PromotSystem::PromotViewKind::Interstitial: return "Interstitial";
            case PromotSystem::PromotViewKind::FullScreenInterstitial: return "FullScreen";
            case PromotSystem::PromotViewKind::MoreGames: return "MoreGames";
        }
        return "?";
    }
};

// A small PNG of the given size.
inline std::string Png(int w = 4, int h = 4) {
    engine::Texture2D t(w, h);
    t.SetPixel(0, 0, engine::Color(1, 0.5f, 0, 1));
    auto bytes = t.EncodeToPNG();
    // Copied by range, since PNG data contains zero bytes that would end a C string.
    return std::string(bytes.begin(), bytes.end());
}

// Uses the loader's own digest function, so a record's md5 matches what the loader computes for
// the same bytes.
inline std::string Md5(const std::string& s) {
    return PromotSystem::PromotResourceInfoLoader::Md5Hex(
        {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
}

class PromotManagerTest : public enginetest::EngineTest {
public:
    using Json = nlohmann::json;
    using Route = std::function<void(const httplib::Request&, httplib::Response&)>;

    void SetUp() override {
        EngineTest::SetUp();
        root = testsupport::MakeTempFolder("promot-manager");
        engine::Device::Reset();
        engine::Device::Configure({std::filesystem::path(GAME_SOURCE_DIR) / "data", root / "save", root / "cache"});
        engine::Device::SetInstalledApps({});
        // Statics outlive a test within the process, so the cache and the manager are reset here
        // and again in TearDown.
        PromotSystem::PromotCache::Reset();
        PromotSystem::PromotPlatForm::Reset();
        PromotSystem::PromotSystemManagers::ResetStatics();

        // Handlers are registered before the server starts. All API paths share ServeApi, which
        // looks up the answer for each request, so Answer still works while the server runs.
        for (const auto& path : AllPaths())
            server.http().Post(path, [this](const httplib::Request& req, httplib::Response& res) { ServeApi(req, res); });
        server.http().Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            // The route is copied under the lock and called after its release, because a test's
            // route may block for long and would otherwise stall everyone who needs the mutex.
            Route route;
            {
                std::lock_guard lock(mutex);
                // Counted before any lookup, so requests that end in a 404 or an error route are
                // hits too.
                ++fileHits[req.matches[1]];
                auto it = fileRoutes.find(req.matches[1]);
                if (it != fileRoutes.end()) route = it->second;
            }
            // A route wins over a file of the same name, which lets RouteFile override the bytes
            // that Resource has registered.
            if (route) return route(req, res);
            std::lock_guard lock(mutex);
            auto f = files.find(req.matches[1]);
            if (f == files.end()) {
                res.status = 404;
                return;
            }
            res.set_content(f->second, "application/octet-stream");
        });
        server.Start();
        engine::Http::SetCaFile(server.caFile().string());
        ASSERT_TRUE(PromotSystem::ServerConnector::Configure(server.base(), kAppKey, kSecret));
        PromotSystem::ServerConnector::SetInActioning(false);
        PromotSystem::ServerConnector::SetDeviceIdSource(nullptr);
        engine::HttpOptions options;
        options.timeoutSeconds = 20;
        // 1 << 20 is 1,048,576 bytes, which leaves room for the 200,000 byte page one of the flow
        // tests sends.
        options.maxResponseBytes = 1 << 20;
        PromotSystem::ServerConnector::SetHttpOptions(options);

        // Defaults with which the whole flow can run: promotion on and empty lists. Tests override
        // single paths.
        Answer("/game/promote/enable", Ok({{"enable_promote_other", true}, {"game_url", "https://play.google.com/store/apps/details?id=com.studio.drivinggame"}}));
        Answer("/game/promote/active/list", Ok({{"inner_games", Json::array()}, {"ext_games", Json::array()}}));
        Answer("/game/promote/inactive/list", Ok({{"games", Json::array()}}));
        Answer("/game/resource/list", Ok({{"results", Json::array()}}));
        for (auto p : {"/statistic/resource/show", "/statistic/resource/click", "/statistic/game/start"}) Answer(p, Ok({}));
    }
    void TearDown() override {
        // The loop is reset before the server stops, so no component runs on against a closed
        // port. The folder goes only after the cache and device that point into it are reset.
        engine::GameLoop::ResetAll();
        server.Stop();
        engine::Http::SetCaFile("");
        PromotSystem::ServerConnector::SetInActioning(false);
        PromotSystem::PromotSystemManagers::ResetStatics();
        PromotSystem::PromotCache::Reset();
        engine::Device::Reset();
        engine::Application::Reset();
        std::filesystem::remove_all(root);
        EngineTest::TearDown();
    }

    static Route Ok(Json extra) {
        // With Ok({}) extra is a JSON null, which operator[] turns into an object, giving a bare
        // success reply.
        extra["code"] = "0000";
        extra["msg"] = "ok";
        std::string body = extra.dump();
        return [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); };
    }
    // The HTTP status stays 200 here; the failure is told by the code in the body alone.
    static Route Code(const std::string& code) {
        std::string body = Json{{"code", code}, {"msg", "no"}}.dump();
        return [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); };
    }
    // Takes effect from the next request on; one being handled keeps the route it has copied.
    void Answer(const std::string& path, Route route) {
        std::lock_guard lock(mutex);
        routes[path] = std::move(route);
    }
    void ServeFile(const std::string& name, std::string bytes) {
        std::lock_guard lock(mutex);
        files[name] = std::move(bytes);
    }
    void RouteFile(const std::string& name, Route route) {
        std::lock_guard lock(mutex);
        fileRoutes[name] = std::move(route);
    }
    int FileHits(const std::string& name) {
        std::lock_guard lock(mutex);
        // operator[] adds a zero for a name not asked for yet, so it reads as 0.
        return fileHits[name];
    }
    std::vector<Received> Requests(const std::string& path = "") {
        std::lock_guard lock(mutex);
        // Returns copies in order of arrival, so the caller can read them while the server adds
        // more. Requests refused for their signature are included.
        std::vector<Received> out;
        for (auto& r : received)
            if (path.empty() || r.path == path) out.push_back(r);
        return out;
    }

    // A resource record served at /files/<id><ext>.
    Json Resource(const std::string& id, PromotSystem::PromotResourceType type, const std::string& bytes,
                  const std::string& ext = ".png") {
        ServeFile(id + ext, bytes);
        return {{"resource_id", id}, {"resource_type", static_cast<int>(type)}, {"name", "file" + ext},
                {"md5", Md5(bytes)}, {"url", server.url("/files/" + id + ext)}};
    }
    static Json Game(const std::string& id, Json resources = Json::array(), bool interstitial = false) {
        // The link ends in com.pub.<id>, the package name to pass to SetInstalledApps: com.pub.b
        // makes game b count as installed.
        return {{"game_id", id}, {"name", "Game " + id}, {"url", "https://play.google.com/store/apps/details?id=com.pub." + id},
                {"interstitial", interstitial}, {"resources", std::move(resources)}};
    }

    // A manager on its own object; it starts with the next frame.
    PromotSystem::PromotSystemManagers* MakeManager(const std::function<void(PromotSystem::PromotSystemManagers&)>& setUp = {}) {
        auto* go = engine::GameObject::Create("manager");
        auto* m = go->AddComponent<PromotSystem::PromotSystemManagers>();
        views = std::make_shared<FakeViews>();
        m->views = views;
        // Runs after the views are set and before the first frame, so fields such as
        // maxResourceLoading hold from the start.
        if (setUp) setUp(*m);
        return m;
    }

    // Steps frames (and real time for the server) until the condition holds.
    bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
        // The deadline is in real time because the server answers in real time, however many
        // frames pass. A condition that already holds costs no frame.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Steps until every request under way has finished.
    bool Settle() {
        // Needs a frame after MakeManager, or a manager that has not started counts as settled.
        return RunUntil([] { return engine::Routines::RunningCount() == 0; });
    }
    bool SettleDownloads(PromotSystem::PromotSystemManagers* m) {
        // A loader waiting out its retry delay is not in this list and doesn't hold up the wait.
        return RunUntil([m] { return m->inRequestingInfoLoaderList.empty(); });
    }
    static std::vector<std::string> Ids(const PromotSystem::PromotGameList& list) {
        std::vector<std::string> ids;
        // A null entry becomes text, so it fails a comparison instead of crashing the test.
        for (auto& g : list) ids.push_back(g ? g->game_id : "null");
        return ids;
    }

    testsupport::TestHttpsServer server;
    std::filesystem::path root;
    std::shared_ptr<FakeViews> views;
    std::mutex mutex;

private:
    void ServeApi(const httplib::Request& req, httplib::Response& res) {
        Route route;
        {
            std::lock_guard lock(mutex);
            // Recorded ahead of the signature check, so a refused request shows up in Requests()
            // too.
            received.push_back({req.path, req.body, ""});
            route = routes[req.path];
        }
        // Computed from the timestamp parameter and the body as received, so a body that differs
        // from the signed one gets a 401.
        if (req.get_param_value("sign") != ServerSign(req.get_param_value("timestamp"), req.body)) {
            res.status = 401;
            return;
        }
        if (route) route(req, res);
    }
    std::map<std::string, Route> routes, fileRoutes;
    std::map<std::string, std::string> files;
    std::map<std::string, int> fileHits;
    std::vector<Received> received;
};

}  // namespace promotion_test
