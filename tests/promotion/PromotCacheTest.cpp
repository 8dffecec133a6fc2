/*
 * Runs the promotion cache and its download queue against a local server and checks loader states,
 * the files on disk and the server's hit counts. The naming, saving and trimming cases call
 * PromotCache directly. The download cases build a record, pass it to the manager's
 * GetResourceLoader and step frames until the running list is empty. Apart from the expired-link
 * case they start from Queue(), which has the server switch promotion off so that no list traffic
 * mixes in. Routes and altered record fields must be in place before the loader that needs them is
 * requested.
 */
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "tests/promotion/PromotManagerFixture.h"

using namespace PromotSystem;
using namespace promotion_test;
using Type = PromotResourceType;
using LState = PromotResourceInfoLoaderState;

namespace {

class PromotCacheTest : public PromotManagerTest {
protected:
    // Parses the JSON form of a resource, so a test can change single fields such as url or md5
    // before a loader sees the record.
    std::shared_ptr<PromotResponseBodyResourceInfo> Record(const Json& j) {
        auto r = std::make_shared<PromotResponseBodyResourceInfo>();
        from_json(j, *r);
        return r;
    }
    std::filesystem::path Folder() { return PromotCache::CachesDir(); }
    // A started manager with promotion off, so only the queue works.
    PromotSystemManagers* Queue(const std::function<void(PromotSystemManagers&)>& setUp = {}) {
        // Replaces the fixture's default answer, which has the flag on, and so must come before
        // the first frame, when the manager starts.
        Answer("/game/promote/enable", Ok({{"enable_promote_other", false}}));
        auto* m = MakeManager(setUp);
        Frames(1);
        // EXPECT and not ASSERT, because gtest's ASSERT macros need a function returning void.
        EXPECT_TRUE(Settle());
        return m;
    }
    // Binary mode keeps the bytes as they are. A file that can't be opened reads as an empty
    // string.
    static std::string Slurp(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(PromotCacheTest, NamesComeOnlyFromTypeIdAndExtension) {
    struct Row {
        int type;
        std::string id, name, expected;
    };
    // The name lends only its last extension: type 2, id 57 and banner.png give 2_57.png, and
    // clip.final.mp4 gives .mp4. An id of 64 characters passes and one of 65 fails, as does a
    // nine-letter extension. An empty result is the refusal.
    for (const auto& row : {Row{2, "57", "banner.png", "2_57.png"}, Row{4, "v-1_a", "clip.final.mp4", "4_v-1_a.mp4"},
                            Row{0, "../x", "a.png", ""}, Row{0, "a/b", "a.png", ""},
                            Row{0, "r1", "x.png/../../y", ""}, Row{0, std::string(65, 'a'), "a.png", ""},
                            Row{0, std::string(64, 'a'), "a.png", "0_" + std::string(64, 'a') + ".png"},
                            Row{5, "r1", "a.png", ""}, Row{-1, "r1", "a.png", ""}, Row{0, "", "a.png", ""},
                            Row{0, "r1", "a.abcdefghi", ""}, Row{0, "r1", "a.p g", ""},
                            // A name without a dot is used whole, within the same characters.
                            Row{2, "57", "banner", "2_57banner"}, Row{0, "r1", "", "0_r1"},
                            Row{0, "r1", "a b", ""}, Row{0, "r1", std::string(65, 'b'), ""}}) {
        PromotResponseBodyResourceInfo info;
        // The cast checks no range, so 5 and -1 reach CacheFileName and have to be turned away
        // there.
        info.resource_type = static_cast<Type>(row.type);
        info.resource_id = row.id;
        info.name = row.name;
        EXPECT_EQ(PromotCache::CacheFileName(info), row.expected) << row.id << " " << row.name;
    }
    // Ready-made names are held to the same pattern: path parts, a leading dot, type 9, an empty
    // id and a bare trailing dot all give an empty path.
    for (const char* bad : {"../0_a.png", "0_a.png/..", ".0_a.png.part-1-1", "notes.txt", "9_a.png", "0_", "0_a."})
        EXPECT_EQ(PromotCache::GetCacheFullPath(bad), "") << bad;
    // CacheFileName produces this dotless form, so the lookup has to accept it, or the two checks
    // would disagree on a valid name.
    EXPECT_NE(PromotCache::GetCacheFullPath("2_57banner"), "");
}

TEST_F(PromotCacheTest, FolderIsPrivateAndFilesAreWrittenWhole) {
    EXPECT_EQ(Folder(), root / "cache" / "cachePromot/");
    struct stat st {};
    ASSERT_EQ(::stat(Folder().c_str(), &st), 0);
    // The mask drops the file type bits; 0700 leaves access to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::vector<std::uint8_t> a{1, 2, 3}, b{9};
    // The last argument allows overwriting. With false the old bytes 1, 2, 3 stay and the path is
    // still returned; with true they become the single byte 9.
    std::string path = PromotCache::SaveFileToCachesDir("1_x.jpg", a, false);
    EXPECT_EQ(path, Folder().string() + "1_x.jpg");
    EXPECT_EQ(PromotCache::SaveFileToCachesDir("1_x.jpg", b, false), path) << "kept as it was";
    EXPECT_EQ(Slurp(path), std::string("\1\2\3"));
    EXPECT_EQ(PromotCache::SaveFileToCachesDir("1_x.jpg", b, true), path);
    EXPECT_EQ(Slurp(path), std::string("\x09"));
    EXPECT_EQ(PromotCache::SaveFileToCachesDir("../1_x.jpg", b, true), "");
    // The iterator lists dot files too, so a leftover partial file under a hidden name would show
    // up.
    for (auto& e : std::filesystem::directory_iterator(Folder()))
        EXPECT_EQ(e.path().filename(), "1_x.jpg") << "no temporary file is left";
}

TEST_F(PromotCacheTest, TrimKeepsTheNewestOfEachKindAndOnlyTouchesCacheFiles) {
    auto write = [&](const std::string& name, int age) {
        // The temporary stream closes at the end of this statement, so the write can't disturb the
        // time set next.
        std::ofstream(Folder() / name) << "x";
        std::filesystem::last_write_time(Folder() / name,
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(age));
    };
    // Age grows with the number: v0 is the newest and v11, eleven hours old, the oldest.
    for (int i = 0; i < 12; ++i) write("4_v" + std::to_string(i) + ".mp4", i);
    for (int i = 0; i < 3; ++i) write("0_i" + std::to_string(i) + ".png", i);
    // These two are older than everything above, so only their names can spare them: one lacks the
    // pattern, the other has type 9.
    write("notes.txt", 100);
    write("9_old.png", 100);
    // The first bound applies to the 4_ files and the second to the 0_ files: of twelve clips v10
    // and v11 go, of three pictures i2 goes.
    PromotCache::ClaimCachesDirFiles(10, 2);
    EXPECT_FALSE(std::filesystem::exists(Folder() / "4_v10.mp4"));
    EXPECT_FALSE(std::filesystem::exists(Folder() / "4_v11.mp4"));
    EXPECT_TRUE(std::filesystem::exists(Folder() / "4_v9.mp4"));
    EXPECT_FALSE(std::filesystem::exists(Folder() / "0_i2.png"));
    EXPECT_TRUE(std::filesystem::exists(Folder() / "0_i1.png"));
    EXPECT_TRUE(std::filesystem::exists(Folder() / "notes.txt"));
    EXPECT_TRUE(std::filesystem::exists(Folder() / "9_old.png"));
    PromotCache::ClaimCachesDirFiles(0, 0);  // 0 keeps all
    EXPECT_TRUE(std::filesystem::exists(Folder() / "0_i1.png"));
}

TEST_F(PromotCacheTest, DownloadIsCheckedCachedAndReusedAfterARestart) {
    // Not the default 4 by 4, so the sprite width of 8 below shows that these very bytes were
    // decoded.
    std::string png = Png(8, 6);
    auto record = Record(Resource("r1", Type::Icon, png));
    auto* m = Queue();
    auto loader = m->GetResourceLoader(true, record);
    ASSERT_TRUE(loader);
    EXPECT_EQ(m->GetResourceLoader(true, record), loader) << "one loader per id";
    // This waits only until no download is running and says nothing of success, so the state is
    // checked separately.
    ASSERT_TRUE(SettleDownloads(m));
    ASSERT_EQ(loader->state, LState::Success);
    // The record is named file.png, yet the cached file takes its name from type, id and
    // extension.
    EXPECT_EQ(Slurp(Folder() / "0_r1.png"), png);
    EXPECT_EQ(loader->GetFilePath(), Folder().string() + "0_r1.png");
    ASSERT_TRUE(loader->GetSprite());
    EXPECT_EQ(loader->GetSprite()->rect().width, 8);
    EXPECT_EQ(std::vector<PromotResourceType>{Type::Icon}, m->requireAutoFreshResourceTypes);

    // A new run: the file is read back from disk, nothing is asked of the network.
    m->Init(true);
    auto again = m->GetResourceLoader(true, record);
    ASSERT_TRUE(SettleDownloads(m));
    EXPECT_EQ(again->state, LState::Success);
    EXPECT_EQ(FileHits("r1.png"), 1);
}

TEST_F(PromotCacheTest, DigestMismatchFailsAndAChangedCacheFileIsFetchedAgain) {
    std::string png = Png();
    auto wrong = Record(Resource("r2", Type::Icon, png));
    // The served bytes are intact and only the expected digest differs, so the transfer works and
    // the check after it has to fail.
    wrong->md5 = Md5("something else");
    auto noMd5 = Record(Resource("r3", Type::Icon, png));
    // A record without a digest fails as well, since its bytes can't be verified.
    noMd5->md5.clear();
    auto* m = Queue();
    auto a = m->GetResourceLoader(true, wrong);
    auto b = m->GetResourceLoader(true, noMd5);
    ASSERT_TRUE(SettleDownloads(m));
    EXPECT_EQ(a->state, LState::Failed);
    EXPECT_EQ(b->state, LState::Failed);
    EXPECT_FALSE(std::filesystem::exists(Folder() / "0_r2.png"));
    EXPECT_EQ(a->GetSprite(), nullptr);

    // A cached file that no longer matches is replaced by a fresh download.
    auto good = Record(Resource("r4", Type::Icon, png));
    // Written before the loader is requested, so the lookup finds a file with the wrong digest;
    // the single hit below shows that it was not used.
    std::ofstream(Folder() / "0_r4.png") << "stale bytes";
    auto c = m->GetResourceLoader(true, good);
    ASSERT_TRUE(SettleDownloads(m));
    EXPECT_EQ(c->state, LState::Success);
    EXPECT_EQ(FileHits("r4.png"), 1);
    EXPECT_EQ(Slurp(Folder() / "0_r4.png"), png);
}

TEST_F(PromotCacheTest, AFailedCacheWriteLeavesTheLoaderFailed) {
    auto* m = Queue();
    auto record = Record(Resource("w1", Type::Icon, Png()));
    std::filesystem::create_directory(Folder() / "0_w1.png");  // the name is taken by something else
    auto loader = m->GetResourceLoader(true, record);
    ASSERT_TRUE(SettleDownloads(m));
    EXPECT_EQ(loader->state, LState::Failed);
    // The downloaded bytes are dropped with the failed write, so a Failed loader offers neither
    // data nor a path.
    EXPECT_FALSE(loader->data);
    EXPECT_EQ(loader->GetFilePath(), "");
    // Permission to overwrite doesn't help against a directory: the save reports the failure by an
    // empty path and doesn't throw.
    EXPECT_EQ(PromotCache::SaveFileToCachesDir("0_w1.png", std::vector<std::uint8_t>{1}, true), "");
}

TEST_F(PromotCacheTest, QueueRunsAtMostTheBoundAndStartsWaitingOnesInOrder) {
    std::atomic<bool> release{false};
    auto* m = Queue([](PromotSystemManagers& m) { m.maxResourceLoading = 2; });
    std::vector<PromotResourceInfoLoader::Ptr> loaders;
    for (int i = 0; i < 4; ++i) {
        std::string id = "q" + std::to_string(i);
        std::string png = Png(2 + i, 2);
        auto record = Record(Resource(id, Type::RectangleHouseAd, png));
        // The reply is held back until release is set, which keeps the first two downloads running
        // while the lists are counted. png is captured by value because the loop's variable is
        // gone when a server thread runs this.
        RouteFile(id + ".png", [&release, png](const httplib::Request&, httplib::Response& res) {
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            res.set_content(png, "image/png");
        });
        loaders.push_back(m->GetResourceLoader(true, record));
    }
    // No frame was stepped since the requests, so the split into two running and two waiting is
    // made inside GetResourceLoader.
    EXPECT_EQ(m->inRequestingInfoLoaderList.size(), 2u);
    EXPECT_EQ(m->waitingInfoLoaderList.size(), 2u);
    EXPECT_EQ(loaders[2]->state, LState::DelayInRequesting);
    EXPECT_EQ(m->waitingInfoLoaderList[0], loaders[2]);
    release = true;
    // Waits for the loaders themselves, because the waiting ones must still be started and
    // finished.
    ASSERT_TRUE(RunUntil([&] {
        return std::all_of(loaders.begin(), loaders.end(), [](auto& l) { return l->state == LState::Success; });
    }));
    EXPECT_TRUE(m->waitingInfoLoaderList.empty());
}

TEST_F(PromotCacheTest, RefusedLinksSizesAndPicturesFailTheirLoader) {
    std::string big(4000, 'x');
    // 4000 bytes against the 3000 allowed below; the digest is right, so the size alone makes it
    // fail.
    auto tooLarge = Record(Resource("big", Type::ShortVideo, big, ".mp4"));
    auto fileLink = Record(Resource("f1", Type::Icon, Png()));
    fileLink->url = "file:///etc/passwd";
    auto ftpLink = Record(Resource("f2", Type::Icon, Png()));
    ftpLink->url = "ftp://127.0.0.1/x.png";
    auto huge = Record(Resource("huge", Type::Icon, Png(4097, 1)));
    auto hop = Record(Resource("hop", Type::Icon, Png()));
    // The first link is allowed and only its redirect changes the scheme, so the check has to be
    // repeated after a redirect.
    RouteFile("hop.png", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("ftp://127.0.0.1/x"); });
    auto* m = Queue([](PromotSystemManagers& m) { m.maxResourceBytes = 3000; });
    std::vector<PromotResourceInfoLoader::Ptr> failed;
    for (auto& r : {tooLarge, fileLink, ftpLink, hop}) failed.push_back(m->GetResourceLoader(true, r));
    auto picture = m->GetResourceLoader(true, huge);
    ASSERT_TRUE(SettleDownloads(m));
    for (auto& l : failed) {
        EXPECT_EQ(l->state, LState::Failed) << l->ToString();
    }
    EXPECT_FALSE(std::filesystem::exists(Folder() / "4_big.mp4"));
    // The download leaves Success because the digest matches. GetSprite then decodes, fails on the
    // 4097 pixel width and turns the state to Failed, hence the checks before and after it.
    ASSERT_EQ(picture->state, LState::Success) << "the bytes are good";
    EXPECT_EQ(picture->GetSprite(), nullptr) << "but too big to decode";
    EXPECT_EQ(picture->state, LState::Failed);
}

TEST_F(PromotCacheTest, DownloadsGoOnlyToHttpsAndFollowOnlySameOriginRedirects) {
    // A plain-HTTP peer on the loopback that serves the same picture.
    std::string png = Png();
    httplib::Server plain;
    std::atomic<int> plainHits{0};
    plain.Get(R"(/.*)", [&](const httplib::Request&, httplib::Response& res) {
        ++plainHits;
        res.set_content(png, "image/png");
    });
    // Binding first yields the port for the links; the wait below makes sure that zero hits can't
    // come from a server not yet up.
    const int plainPort = plain.bind_to_any_port("127.0.0.1");
    std::thread plainThread([&] { plain.listen_after_bind(); });
    while (!plain.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string plainUrl = "http://127.0.0.1:" + std::to_string(plainPort) + "/files/p.png";
    // The same machine and port under another host name, which counts as a different origin.
    const std::string otherHost = "https://localhost:" + std::to_string(server.port()) + "/files/p.png";

    auto plainLink = Record(Resource("p1", Type::Icon, png));
    plainLink->url = plainUrl;
    auto toPlain = Record(Resource("p2", Type::Icon, png));
    RouteFile("p2.png", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(plainUrl); });
    auto toOtherHost = Record(Resource("p3", Type::Icon, png));
    RouteFile("p3.png", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(otherHost); });
    auto moved = Record(Resource("p4", Type::Icon, png));
    ServeFile("p.png", png);
    RouteFile("p4.png", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(server.url("/files/p.png")); });
    auto dotless = Record(Resource("p5", Type::RectangleHouseAd, png));
    dotless->name = "banner";

    auto* m = Queue();
    std::vector<PromotResourceInfoLoader::Ptr> refused;
    for (auto& r : {plainLink, toPlain, toOtherHost}) refused.push_back(m->GetResourceLoader(true, r));
    auto sameOrigin = m->GetResourceLoader(true, moved);
    auto whole = m->GetResourceLoader(true, dotless);
    ASSERT_TRUE(SettleDownloads(m));
    for (auto& l : refused) EXPECT_EQ(l->state, LState::Failed) << l->ToString();
    for (const char* name : {"0_p1.png", "0_p2.png", "0_p3.png"})
        EXPECT_FALSE(std::filesystem::exists(Folder() / name)) << name;
    EXPECT_EQ(plainHits, 0) << "nothing went out over plain http";
    EXPECT_EQ(sameOrigin->state, LState::Success);
    EXPECT_EQ(Slurp(Folder() / "0_p4.png"), png);
    ASSERT_EQ(whole->state, LState::Success) << "a name without a dot is used whole";
    EXPECT_EQ(Slurp(Folder() / "2_p5banner"), png);
    EXPECT_EQ(whole->GetFilePath(), Folder().string() + "2_p5banner");
    // stop() makes listen_after_bind return; a join without it would block for good.
    plain.stop();
    plainThread.join();
}

TEST_F(PromotCacheTest, FailedLoaderRetriesAfterGrowingDelaysWithoutHoldingASlot) {
    auto record = Record(Resource("gone", Type::Icon, Png()));
    RouteFile("gone.png", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    // With a single slot, a failed loader that kept it while waiting would block the download of
    // "ok" below.
    auto* m = Queue([](PromotSystemManagers& m) { m.maxResourceLoading = 1; });
    auto loader = m->GetResourceLoader(true, record);
    ASSERT_TRUE(SettleDownloads(m));
    ASSERT_EQ(loader->state, LState::Failed);
    EXPECT_EQ(FileHits("gone.png"), 1);
    m->GetResourceLoader(true, record);  // asked again at once: waits out its delay
    // Both requests fall into the same wait, so the hit count later goes from 1 to 2 and not to 3.
    m->StartReLoadFailResourceDatas(loader);
    EXPECT_EQ(loader->state, LState::DelayInRequesting);
    EXPECT_TRUE(m->inRequestingInfoLoaderList.empty()) << "the slot stays free";
    auto other = m->GetResourceLoader(true, Record(Resource("ok", Type::Icon, Png())));
    ASSERT_TRUE(SettleDownloads(m));
    EXPECT_EQ(other->state, LState::Success);
    // Nine seconds are too few for the first retry, and one and a half more are enough.
    Seconds(9);
    EXPECT_EQ(FileHits("gone.png"), 1);
    Seconds(1.5);
    ASSERT_TRUE(SettleDownloads(m));
    EXPECT_EQ(FileHits("gone.png"), 2);
    m->StartReLoadFailResourceDatas(loader);
    // The second wait outlasts 15 seconds and ends within the next 6.
    Seconds(15);
    EXPECT_EQ(FileHits("gone.png"), 2) << "the second delay is longer";
    Seconds(6);
    ASSERT_TRUE(SettleDownloads(m));
    EXPECT_EQ(FileHits("gone.png"), 3);
}

TEST_F(PromotCacheTest, ExpiredLinkFetchesTheListsAgainAtMostOncePerMinute) {
    std::string png = Png();
    Answer("/game/promote/active/list",
           Ok({{"inner_games", {Game("a", {Resource("old", Type::Icon, png)})}}}));
    // This reply, a 403 whose body names an expiry, makes the manager fetch the lists again and
    // not merely fail the loader.
    RouteFile("old.png", [](const httplib::Request&, httplib::Response& res) {
        res.status = 403;
        res.set_content("<Error><Code>AccessDenied</Code><Expires>2020</Expires></Error>", "application/xml");
    });
    auto* m = MakeManager();
    Frames(1);
    // Waits for the refetch itself, as Settle sees only work that is already running.
    ASSERT_TRUE(RunUntil([&] { return Requests("/game/promote/active/list").size() >= 2; }));
    ASSERT_TRUE(Settle());
    // Leaves room for a third list request, which the limit must hold back.
    Frames(60);
    EXPECT_GE(FileHits("old.png"), 2) << "the fresh list's link expired too";
    EXPECT_EQ(Requests("/game/promote/active/list").size(), 2u) << "the second expiry comes within the minute";
    EXPECT_TRUE(m->enablePromot()) << "Init(false) keeps the flag";
    EXPECT_EQ(Requests("/game/promote/enable").size(), 1u);
}

}  // namespace
